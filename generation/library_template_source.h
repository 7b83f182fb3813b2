// The desktop program's template source: the main view's selected group and its ticked
// templates (depth first), each with its folder chain from the library database. The chains
// are read under one counted use of the database, on the thread that starts the job.
#pragma once

#include "generation/template_source.h"
#include "library/library_tree.h"
#include "library/records.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace xol {
class LibraryDatabase;

struct LibrarySelection {
    std::optional<XolGroup> group; // none: no group selected
    std::vector<XolImage> ticked;  // ticked templates in depth-first order
};

class LibraryTemplateSource final : public TemplateSource {
public:
    LibraryTemplateSource(std::shared_ptr<LibraryDatabase> database, std::function<LibrarySelection()> selection)
        : database_(std::move(database)), selection_(std::move(selection)) {}
    [[nodiscard]] TemplateList Collect() override;

private:
    std::shared_ptr<LibraryDatabase> database_;
    std::function<LibrarySelection()> selection_;
};

// A template and its chain of names (top folder first, the template's own name last) as an item.
// An empty chain (no such template, or the query failed) gives an item without a name, which
// the job refuses.
[[nodiscard]] GenerationItem ItemFromTemplate(const XolImage& image, const std::vector<std::u16string>& chain);

// Every template of a loaded group tree, depth first, parent before children (a whole group ticked).
[[nodiscard]] std::vector<XolImage> TemplatesOf(const LibraryTreeNode& root);

} // namespace xol
