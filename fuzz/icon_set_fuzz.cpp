// Fuzz target: the set-file parser (JSON text in, checked entries out).
// Every accepted entry must satisfy what the parser promises: a known format, a non-empty name
// without a leading dot or a character names never hold, folders within the depth limit, and
// options that stay far below the options bound once written.
#include "core/clean_name.h"
#include "library/editor_rules.h"
#include "library/icon_set.h"
#include "library/image_format.h"
#include "library/options_column.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void CheckName(const std::u16string& name) {
    if (name.empty() || name.front() == u'.') std::abort();
    for (const char16_t unit : name)
        if (unit < 0xD800 || unit > 0xDFFF)
            if (xol::IsDroppedFromNames(unit)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto set = xol::ParseIconSet(text, "fuzz");
    if (!set.error.empty() && !set.entries.empty()) std::abort();
    if (!set.name.empty()) CheckName(set.name);
    if (xol::WriteGroupOptions({}, set.group).size() > xol::kOptionsLimit) std::abort();
    for (const auto& entry : set.entries) {
        CheckName(entry.name);
        if (!xol::IsKnownFormat(entry.imageFormat) || entry.folders.size() > xol::kMaxFolderDepth) std::abort();
        for (const auto& folder : entry.folders) CheckName(folder);
        if (xol::WriteOptions({}, entry.options).size() > xol::kOptionsLimit) std::abort();
    }
    return 0;
}
