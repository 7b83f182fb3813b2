/*
 * Builds a job's template list from the main view's selection. Collect reads the selected group's
 * name and options, then turns each ticked template into a GenerationItem through
 * ItemFromTemplate, using the template's folder chain read from the library database under a
 * single DatabaseUse. TemplatesOf flattens a loaded group tree into its templates for a whole
 * group that is ticked.
 */
#include "library_template_source.h"

#include "core/logger.h"
#include "core/text.h"
#include "generation/tree_walk.h"
#include "library/library_database.h"
#include "library/library_queries.h"

namespace xol {

GenerationItem ItemFromTemplate(const XolImage& image, const std::vector<std::u16string>& chain) {
    GenerationItem item;
    if (!chain.empty()) {
        // With n names, the first n-1 are folders and the last is the template's name. Example:
        // {"Icons", "App", "logo"} gives the folders {"Icons", "App"} and the name "logo".
        item.folders.assign(chain.begin(), chain.end() - 1);
        item.name = chain.back();
    }
    item.imageFormat = static_cast<std::uint8_t>(image.imageFormat);
    item.width = image.size[0];
    item.height = image.size[1];
    item.resizeMode = image.resizeMode;
    item.outSideMode = image.outSideMode;
    // Only the option values are kept from what ReadOptions returns.
    item.options = ReadOptions(image.options).values;
    return item;
}

std::vector<XolImage> TemplatesOf(const LibraryTreeNode& root) {
    return CollectDepthFirst(
        root, [](const LibraryTreeNode& node) -> const std::vector<LibraryTreeNode>& { return node.children; },
        [](const LibraryTreeNode& node) -> std::optional<XolImage> {
            // Only nodes whose record holds an XolImage are collected; other nodes contribute
            // nothing but their children are still walked.
            if (const auto* image = std::get_if<XolImage>(&node.record)) return *image;
            return std::nullopt;
        });
}

TemplateList LibraryTemplateSource::Collect() {
    TemplateList list;
    // Without a selection callback the selection is empty, so the list is marked unavailable.
    LibrarySelection selection = selection_ ? selection_() : LibrarySelection{};
    if (!selection.group || !database_) {
        list.available = false;
        return list;
    }
    list.groupName = selection.group->name;
    list.groupOptions = ReadGroupOptions(selection.group->options).values;
    // A selected group with nothing ticked gives an available list that has the group's name and
    // options but no items.
    if (selection.ticked.empty()) return list;
    DatabaseUse use(*database_); // one open for every chain of this job
    list.items.reserve(selection.ticked.size());
    for (const auto& image : selection.ticked) {
        const auto chain = FolderChain(*database_, image.xolId);
        // A template without a chain is only logged, and it still gets an item, so every ticked
        // template keeps a place in the list.
        if (!chain || chain->empty())
            WriteLog(LogLevel::Warning, "GenerationJob : no folder chain for the template " + image.xolId);
        list.items.push_back(ItemFromTemplate(image, chain ? *chain : std::vector<std::u16string>{}));
    }
    return list;
}

} // namespace xol
