// Fuzz target: the export file reader and the import's checks. An input whose first byte is even is
// a whole export file: the footer is read and checked, every listed record is read and decoded by
// its tag, and the records are planned as an import plans them (library/import_plan.h): against an
// empty library, or, when the first byte has bit 2 set, against a library made of the first half
// of the records (so the second half can move folders of the library: cycles, depth). Whatever is
// planned must keep the promises of the import: ids that are UTF-8, options within their bound, one
// parent that exists, every folder reaching a group within the depth limit. An odd first byte makes
// the rest one record's archive text (already inflated), decoded as footer, group, folder and
// image, so mutations reach the archive reader directly.
#include "library/editor_rules.h"
#include "library/export_file.h"
#include "library/import_plan.h"
#include "library/options_column.h"
#include "library/records.h"
#include "core/text.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace {

template <class T>
void DecodeText(const std::string& text) {
    try {
        T value;
        xol::FromArchiveText(text, value);
    } catch (...) {
    }
}

void Check(bool promise) {
    if (!promise) std::abort();
}

// The library the first half of the records make, as if an earlier import had written them.
xol::LibraryIndex IndexOf(const xol::FileRecords& records) {
    xol::LibraryIndex index;
    std::uint32_t row = 0;
    for (const auto& g : records.groups) index.groups.insert_or_assign(g.xolId, xol::LocalRecord{++row, g.xolVersion, {}, {}});
    for (const auto& f : records.folders)
        index.folders.insert_or_assign(f.xolId, xol::LocalRecord{++row, f.xolVersion, f.groupId, f.folderId});
    for (const auto& i : records.images)
        index.images.insert_or_assign(i.xolId, xol::LocalRecord{++row, i.xolVersion, i.groupId, i.folderId});
    return index;
}

// What the planned writes promise, checked on the library as it would be after them.
void CheckPlan(const xol::LibraryIndex& library, const std::vector<xol::PlannedWrite>& writes) {
    std::unordered_set<std::string> groups;
    std::unordered_map<std::string, std::pair<std::string, std::string>> folders; // xolId → group, parent
    for (const auto& [id, record] : library.groups) groups.insert(id);
    for (const auto& [id, record] : library.folders) folders[id] = {record.groupId, record.folderId};
    const auto sound = [](const xol::XolBase& node) {
        Check(xol::IsValidUtf8(node.xolId) && xol::IsValidUtf8(node.xolVersion) && !node.name.empty());
        Check(xol::ReadOptionsColumn(node.options).state != xol::OptionsColumnState::TooLarge);
    };
    for (const auto& write : writes) {
        if (const auto* g = std::get_if<xol::XolGroup>(&write.record)) {
            sound(*g);
            groups.insert(g->xolId);
        } else if (const auto* f = std::get_if<xol::XolFolder>(&write.record)) {
            sound(*f);
            Check(f->groupId.empty() != f->folderId.empty());
            folders[f->xolId] = {f->groupId, f->folderId};
        }
    }
    // Every planned folder reaches a group within the depth limit.
    const auto reaches = [&](const std::string& start) {
        std::string current = start;
        for (std::size_t depth = 1; depth <= xol::kMaxFolderDepth; ++depth) {
            const auto link = folders.find(current);
            if (link == folders.end()) return false;
            if (link->second.second.empty()) return groups.contains(link->second.first);
            current = link->second.second;
        }
        return false;
    };
    for (const auto& write : writes) {
        if (const auto* f = std::get_if<xol::XolFolder>(&write.record)) Check(reaches(f->xolId));
        if (const auto* i = std::get_if<xol::XolImage>(&write.record)) {
            sound(*i);
            Check(i->groupId.empty() != i->folderId.empty());
            Check(i->folderId.empty() ? groups.contains(i->groupId) : reaches(i->folderId));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        DecodeText<xol::FileExportFooter>(bytes);
        DecodeText<xol::XolGroup>(bytes);
        DecodeText<xol::XolFolder>(bytes);
        DecodeText<xol::XolImage>(bytes);
        return 0;
    }
    std::istringstream in(bytes, std::ios::binary);
    xol::ExportFileReader reader(in, bytes.size());
    xol::FileExportFooter footer;
    if (reader.ReadFooter(footer) != xol::FooterState::Read) return 0;
    const bool split = (data[0] & 2) != 0;
    const std::size_t half = split ? footer.fragments.items.size() / 2 : 0;
    xol::FileRecords before, records;
    for (std::size_t n = 0; n < footer.fragments.items.size(); ++n) {
        const auto& fragment = footer.fragments.items[n];
        const auto blob = reader.ReadBlob(fragment);
        if (!blob) continue;
        xol::FileRecords& into = n < half ? before : records;
        if (fragment.tag == xol::kGroupTag) {
            xol::XolGroup group;
            if (xol::DecodeBlob(*blob, group)) into.groups.push_back(std::move(group));
        } else if (fragment.tag == xol::kFolderTag) {
            xol::XolFolder folder;
            if (xol::DecodeBlob(*blob, folder)) into.folders.push_back(std::move(folder));
        } else if (fragment.tag == xol::kImageTag) {
            xol::XolImage image;
            if (xol::DecodeBlob(*blob, image)) into.images.push_back(std::move(image));
        }
    }
    // A file that lists a record twice is refused before anything is planned.
    if (!xol::DuplicateIds(records).empty()) return 0;
    const xol::LibraryIndex library = IndexOf(before);
    xol::ImportReport report;
    const auto writes = xol::PlanImport(records, library, report);
    CheckPlan(library, writes);
    return 0;
}
