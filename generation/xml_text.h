// XML text for the companion files, written through libxml2's text writer so every name and
// value is escaped the way XML (and HTML attributes) need. The only file that includes libxml2
// on the writing side. Build a document with Open/Attribute/Text/Close, then take it with Finish.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xol {

class XmlText {
public:
    // `declaration`: start with <?xml version="1.0" encoding="utf-8"?>; elements are indented.
    explicit XmlText(bool declaration = true);
    ~XmlText();
    XmlText(const XmlText&) = delete;
    XmlText& operator=(const XmlText&) = delete;

    void Open(std::string_view element);
    void Attribute(std::string_view name, std::string_view value);
    void Text(std::string_view text);
    void Close();
    // Closes what is still open and gives the UTF-8 text; nullopt when the writer failed.
    [[nodiscard]] std::optional<std::string> Finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// One empty element on its own, for HTML head lines: <link rel="icon" href="a&amp;b.png"/>.
[[nodiscard]] std::string XmlEmptyElement(std::string_view element,
                                          const std::vector<std::pair<std::string, std::string>>& attributes);

} // namespace xol
