// Where a generation job takes its work: the group folder to create below the output folder
// and the items to generate, in order. The desktop program binds the library-backed source
// (library_template_source.h); the command line and the tests bind an ItemListSource. The
// group's options choose the companion files (generation/companion_files.h).
#pragma once

#include "generation/generation_item.h"
#include "library/group_options.h"

#include <optional>
#include <string>
#include <vector>

namespace xol {

struct TemplateList {
    bool available = true;                   // false: nothing selected to generate from
    std::optional<std::u16string> groupName; // set: outputs go below "{output folder}/{group}/"
    std::vector<GenerationItem> items;       // in generation order
    GroupOptions groupOptions;               // the companion files written after the outputs
};

class TemplateSource {
public:
    virtual ~TemplateSource() = default;
    // Called by GenerationJob::Start on the thread that starts the job.
    [[nodiscard]] virtual TemplateList Collect() = 0;
};

// A fixed list of items, optionally below a group folder (icon sets read from a file, tests).
class ItemListSource final : public TemplateSource {
public:
    explicit ItemListSource(std::vector<GenerationItem> items, std::optional<std::u16string> groupName = std::nullopt,
                            GroupOptions groupOptions = {})
        : list_{true, std::move(groupName), std::move(items), std::move(groupOptions)} {}
    [[nodiscard]] TemplateList Collect() override { return list_; }

private:
    TemplateList list_;
};

} // namespace xol
