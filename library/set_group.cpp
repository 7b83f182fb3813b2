/*
 * Converts between an icon set and the records of a library group. RecordsFromSet builds a group,
 * one folder per distinct folder path and one image per entry, each with fresh xolId and
 * xolVersion values and parent links by xolId. AddGroupRecords adds them to the model in that
 * order and deletes the group on any failure. SetFromTree walks a loaded tree back into a set,
 * listing images by row id with their folder path.
 */
#include "library/set_group.h"

#include "core/random_id.h"
#include "library/library_model.h"

#include <algorithm>
#include <map>

namespace xol {

GroupRecords RecordsFromSet(const IconSet& set, const std::u16string& groupName, RandomGenerator& random) {
    GroupRecords records;
    XolGroup& group = records.group;
    group.name = groupName.empty() ? set.name : groupName;
    group.description = set.description;
    group.xolId = random.NewNodeId();
    group.xolVersion = random.NewNodeId();
    group.options = WriteGroupOptions(StoredGroupOptions{}, set.group);

    std::map<std::vector<std::u16string>, std::string> folderIds; // folder path → xolId
    for (const auto& entry : set.entries) {
        std::vector<std::u16string> path;
        std::string parent; // xolId of the folder above, empty at the group
        for (const auto& part : entry.folders) {
            path.push_back(part);
            // The key is the whole path up to this part, so folders with the same name under
            // different parents stay distinct; entries under {A,B} and {A,C} create A once, then B
            // and C both below A.
            auto [it, added] = folderIds.try_emplace(path);
            if (added) {
                XolFolder folder;
                folder.name = part;
                folder.xolId = random.NewNodeId();
                folder.xolVersion = random.NewNodeId();
                (parent.empty() ? folder.groupId : folder.folderId) = parent.empty() ? group.xolId : parent;
                it->second = folder.xolId;
                records.folders.push_back(std::move(folder));
            }
            // parent becomes this folder's xolId, whether the folder was just created or already
            // existed.
            parent = it->second;
        }
        XolImage image;
        image.name = entry.name;
        image.xolId = random.NewNodeId();
        image.xolVersion = random.NewNodeId();
        (parent.empty() ? image.groupId : image.folderId) = parent.empty() ? group.xolId : parent;
        image.resizeMode = entry.resizeMode;
        image.outSideMode = entry.outSideMode;
        image.size = {entry.width, entry.height};
        image.imageFormat = ImageFormatFromStored(entry.imageFormat);
        image.options = WriteOptions(StoredOptions{}, entry.options);
        records.images.push_back(std::move(image));
    }
    return records;
}

bool AddGroupRecords(LibraryModel& model, GroupRecords& records) {
    if (!model.AddXolGroup(records.group)) return false;
    // The delete result is ignored; returning false lets each failing add return undo() directly.
    const auto undo = [&] {
        (void)model.DeleteXolGroup(records.group.xolId);
        return false;
    };
    for (auto& folder : records.folders)
        if (!model.AddXolFolder(folder)) return undo();
    for (auto& image : records.images)
        if (!model.AddXolImage(image)) return undo();
    (void)model.UpdateGroupChildrensCount(records.group.xolId);
    return true;
}

namespace {

struct Placed {
    const XolImage* image;
    std::vector<std::u16string> folders;
};

// Depth-first walk: each image is recorded with a copy of the current folder path, and each folder
// pushes its name, recurses and pops, so path is back to its starting state afterwards. Children
// that are neither images nor folders are skipped.
void Collect(const LibraryTreeNode& node, std::vector<std::u16string>& path, std::vector<Placed>& out) {
    for (const auto& child : node.children) {
        if (const auto* image = std::get_if<XolImage>(&child.record)) {
            out.push_back({image, path});
        } else if (child.kind() == NodeKind::Folder) {
            path.push_back(child.name());
            Collect(child, path, out);
            path.pop_back();
        }
    }
}

} // namespace

IconSet SetFromTree(const LibraryTreeNode& root) {
    IconSet set;
    if (const auto* group = std::get_if<XolGroup>(&root.record)) {
        set.name = group->name;
        set.description = group->description;
        set.group = ReadGroupOptions(group->options).values;
    }
    std::vector<Placed> placed;
    std::vector<std::u16string> path;
    Collect(root, path, placed);
    // Sorting by row id gives the order the images were added; stable_sort keeps walk order for
    // equal ids.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.image->id < b.image->id; });
    for (const auto& [image, folders] : placed) {
        IconSetEntry entry;
        entry.name = image->name;
        entry.imageFormat = static_cast<std::uint8_t>(image->imageFormat);
        entry.width = image->width();
        entry.height = image->height();
        entry.resizeMode = image->resizeMode;
        entry.outSideMode = image->outSideMode;
        entry.folders = folders;
        entry.options = ReadOptions(image->options).values;
        set.entries.push_back(std::move(entry));
    }
    return set;
}

} // namespace xol
