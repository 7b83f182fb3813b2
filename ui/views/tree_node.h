// TreeNode: one node of the main view's template tree (the group root, a folder
// or an image template) with its tri-state check box and its propagation rules, the badge
// texts, and the tree order (folders first, then names case-insensitively). Plain C++; the
// widget tree mirrors it through the change hook.
#pragma once

#include "library/library_tree.h"
#include "library/records.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace xol::ui {

// The check box: 0 not selected, 1 selected, 2 partly selected.
enum class CheckState : std::uint8_t { Unchecked = 0, Checked = 1, Partial = 2 };

class TreeNode {
public:
    using Record = std::variant<xol::XolGroup, xol::XolFolder, xol::XolImage>;
    // Called for every node whose IsSelected changed ("IsSelected" notification).
    using ChangeHook = std::function<void(TreeNode&)>;

    explicit TreeNode(Record record);
    // The whole loaded tree, sorted.
    [[nodiscard]] static std::unique_ptr<TreeNode> FromLibrary(const xol::LibraryTreeNode& node);

    [[nodiscard]] const Record& record() const { return record_; }
    // Replaces the record (an edit) and the Name.
    void SetRecord(Record record);
    [[nodiscard]] xol::NodeKind Kind() const { return static_cast<xol::NodeKind>(record_.index()); }
    [[nodiscard]] bool IsGroup() const { return Kind() == xol::NodeKind::Group; }
    [[nodiscard]] bool IsFolder() const { return Kind() == xol::NodeKind::Folder; }
    [[nodiscard]] bool IsImage() const { return Kind() == xol::NodeKind::Image; }
    [[nodiscard]] const std::string& GetXolId() const;
    [[nodiscard]] const std::u16string& Name() const;
    // "{w} × {h}" for a template, "- × -" otherwise.
    [[nodiscard]] std::u16string GetImageSizeSms() const;
    // "PNG" … for formats 1..10 of a template, empty otherwise.
    [[nodiscard]] std::u16string GetImageFormatSms() const;
    [[nodiscard]] std::uint8_t FormatNumber() const;
    // How a template fits its size, as a message key: "fitPad" or "fitCrop", or "resizeOff" when
    // it is not resized at all; empty for a group or folder.
    [[nodiscard]] const char* FitKey() const;

    [[nodiscard]] CheckState IsSelected() const { return state_; }
    // Sets the state with the propagation rules: 0 and 1 flow down to every descendant; the
    // parents are recomputed up to the root (all children alike: that state, else partial).
    void SetIsSelected(CheckState state);

    [[nodiscard]] TreeNode* Parent() const { return parent_; }
    [[nodiscard]] const std::vector<std::unique_ptr<TreeNode>>& Children() const { return children_; }
    TreeNode& AddChild(std::unique_ptr<TreeNode> child);
    // Removes the node with that identifier and its subtree from below this node.
    bool RemoveDescendant(const std::string& xolId);
    [[nodiscard]] TreeNode* Find(const std::string& xolId);
    // SortTreeView: every level, folders before templates, then NameLess.
    void Sort();
    // Set on the root; reached by every node of the tree.
    void SetChangeHook(ChangeHook hook);

    // The folders and templates below this node, at any depth.
    struct Contents {
        std::uint32_t folders = 0;
        std::uint32_t templates = 0;
    };
    [[nodiscard]] Contents CountInside() const;

    // The image-template records in state 1, depth first in tree order.
    [[nodiscard]] std::vector<xol::XolImage> CheckedTemplates() const;
    // Every node in state 1 (templates, folders, empty ones too), by identifier.
    [[nodiscard]] std::set<std::string> CheckedIds() const;
    // Gives a whole tree the ticks of `checked` (CheckedIds of an earlier tree): a node without
    // children is ticked when it is listed, any other takes its children's state (partly
    // ticked when they differ). Nodes gone since are ignored, new ones start unticked. No change
    // hook runs: meant for a tree just loaded.
    void RestoreChecked(const std::set<std::string>& checked);

    // Recomputes the parents of this node up to the root (after an add or a removal).
    void RecomputeUp();

private:
    void SetDown(CheckState state);
    void Notify();
    [[nodiscard]] const ChangeHook* Hook() const;

    Record record_;
    CheckState state_ = CheckState::Unchecked;
    TreeNode* parent_ = nullptr;
    std::vector<std::unique_ptr<TreeNode>> children_;
    std::shared_ptr<ChangeHook> hook_; // root only
};

// Tree order of two nodes.
[[nodiscard]] bool TreeLess(const TreeNode& a, const TreeNode& b);

} // namespace xol::ui
