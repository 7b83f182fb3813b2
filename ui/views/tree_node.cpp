/*
 * Models the template tree with tri-state check boxes. Nodes own their children and point to their
 * parent, and only the root holds the change hook, which Notify reaches by walking up.
 * SetIsSelected pushes a checked or unchecked state down to every descendant, then recomputes the
 * ancestors. RestoreChecked rebuilds the states bottom-up from saved identifiers without
 * notifying. Sort orders each level with folders first, then by NameLess.
 */
#include "ui/views/tree_node.h"

#include "core/text.h"
#include "ui/views/name_order.h"

#include <algorithm>
#include <cctype>

namespace xol::ui {

TreeNode::TreeNode(Record record) : record_(std::move(record)) {}

std::unique_ptr<TreeNode> TreeNode::FromLibrary(const xol::LibraryTreeNode& node) {
    auto out = std::make_unique<TreeNode>(node.record);
    // AddChild points each child at this node and drops any hook it carried, so the whole built
    // tree answers to the root's hook.
    for (const auto& child : node.children) out->AddChild(FromLibrary(child));
    out->Sort();
    return out;
}

void TreeNode::SetRecord(Record record) { record_ = std::move(record); }

const std::string& TreeNode::GetXolId() const {
    // All three record kinds have xolId and name, so one generic visitor serves every alternative.
    return std::visit([](const auto& r) -> const std::string& { return r.xolId; }, record_);
}

const std::u16string& TreeNode::Name() const {
    return std::visit([](const auto& r) -> const std::u16string& { return r.name; }, record_);
}

std::uint8_t TreeNode::FormatNumber() const {
    if (const auto* image = std::get_if<XolImage>(&record_)) return static_cast<std::uint8_t>(image->imageFormat);
    return 0;
}

std::u16string TreeNode::GetImageSizeSms() const {
    if (const auto* image = std::get_if<XolImage>(&record_))
        return xol::FromUtf8(std::to_string(image->width()) + " \u00D7 " + std::to_string(image->height()));
    return u"- \u00D7 -";
}

std::u16string TreeNode::GetImageFormatSms() const {
    const std::uint8_t format = FormatNumber();
    // Only format numbers 1 to 9 get a name. Anything else gives empty text, including the 0 that
    // FormatNumber returns for groups and folders.
    if (format < 1 || format > 9) return {};
    std::string name(xol::FormatName(static_cast<xol::ImageFormat>(format)));
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return xol::FromUtf8(name);
}

TreeNode::Contents TreeNode::CountInside() const {
    Contents total;
    for (const auto& child : children_) {
        // A group child counts as neither, but its subtree is still counted.
        if (child->IsFolder()) ++total.folders;
        else if (child->IsImage()) ++total.templates;
        const Contents below = child->CountInside();
        total.folders += below.folders;
        total.templates += below.templates;
    }
    return total;
}

const char* TreeNode::FitKey() const {
    const auto* image = std::get_if<XolImage>(&record_);
    if (!image) return "";
    // With resizeMode off, the outside mode is not consulted.
    if (!image->resizeMode) return "resizeOff";
    return image->outSideMode ? "fitPad" : "fitCrop";
}

const TreeNode::ChangeHook* TreeNode::Hook() const {
    const TreeNode* n = this;
    while (n->parent_) n = n->parent_;
    // A node whose top ancestor has no hook gets null.
    return n->hook_ ? n->hook_.get() : nullptr;
}

void TreeNode::Notify() {
    // Skips both a missing hook and a hook holding an empty function.
    if (const ChangeHook* hook = Hook(); hook && *hook) (*hook)(*this);
}

void TreeNode::SetChangeHook(ChangeHook hook) { hook_ = std::make_shared<ChangeHook>(std::move(hook)); }

void TreeNode::SetDown(CheckState state) {
    for (auto& child : children_) {
        // Only nodes whose state changes notify. The walk still goes below an unchanged child,
        // because its descendants may differ from it.
        if (child->state_ != state) {
            child->state_ = state;
            child->Notify();
        }
        child->SetDown(state);
    }
}

void TreeNode::RecomputeUp() {
    TreeNode* parent = parent_;
    while (parent) {
        // Starts from the first child's state and turns to Partial at the first sibling that
        // differs: Checked, Checked, Unchecked gives Partial. The parent has at least one child,
        // since this node is one.
        CheckState next = parent->children_.front()->state_;
        for (const auto& child : parent->children_)
            if (child->state_ != next) {
                next = CheckState::Partial;
                break;
            }
        if (parent->state_ == next) break; // nothing above changes either
        parent->state_ = next;
        parent->Notify();
        parent = parent->parent_;
    }
}

void TreeNode::SetIsSelected(CheckState state) {
    const bool changed = state_ != state;
    state_ = state;
    if (changed) Notify();
    // Partial stays on this node alone: it does not flow down and the parents are not recomputed.
    if (state != CheckState::Partial) {
        SetDown(state);
        RecomputeUp();
    }
}

TreeNode& TreeNode::AddChild(std::unique_ptr<TreeNode> child) {
    child->parent_ = this;
    // Only the root's hook counts, so a subtree's own hook is dropped when it is attached.
    child->hook_.reset();
    children_.push_back(std::move(child));
    return *children_.back();
}

bool TreeNode::RemoveDescendant(const std::string& xolId) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if ((*it)->GetXolId() == xolId) {
            children_.erase(it);
            // A remaining sibling recomputes the parent chain from what is left. When no child is
            // left, the parent keeps its previous state.
            if (!children_.empty()) children_.front()->RecomputeUp();
            return true;
        }
        // Depth-first search, which stops at the first match.
        if ((*it)->RemoveDescendant(xolId)) return true;
    }
    return false;
}

TreeNode* TreeNode::Find(const std::string& xolId) {
    if (GetXolId() == xolId) return this;
    for (auto& child : children_)
        if (auto* found = child->Find(xolId)) return found;
    return nullptr;
}

bool TreeLess(const TreeNode& a, const TreeNode& b) {
    const bool aFolder = !a.IsImage(), bFolder = !b.IsImage();
    // A group counts as a folder here: anything that is not an image sorts before images.
    if (aFolder != bFolder) return aFolder;
    return NameLess(a.Name(), b.Name());
}

void TreeNode::Sort() {
    // The stable sort keeps siblings that compare equal in the order they were added.
    std::stable_sort(children_.begin(), children_.end(),
                     [](const auto& a, const auto& b) { return TreeLess(*a, *b); });
    for (auto& child : children_) child->Sort();
}

std::vector<XolImage> TreeNode::CheckedTemplates() const {
    std::vector<XolImage> out;
    auto walk = [&out](const TreeNode& node, auto& self) -> void {
        // The lambda receives itself as self so it can recurse without a std::function.
        if (node.IsImage() && node.state_ == CheckState::Checked) out.push_back(std::get<XolImage>(node.record_));
        for (const auto& child : node.children_) self(*child, self);
    };
    walk(*this, walk);
    return out;
}

std::set<std::string> TreeNode::CheckedIds() const {
    std::set<std::string> out;
    auto walk = [&out](const TreeNode& node, auto& self) -> void {
        if (node.state_ == CheckState::Checked) out.insert(node.GetXolId());
        for (const auto& child : node.children_) self(*child, self);
    };
    walk(*this, walk);
    return out;
}

void TreeNode::RestoreChecked(const std::set<std::string>& checked) {
    if (children_.empty()) {
        // Any node without children is a leaf here, so an empty folder is ticked only when it is
        // listed.
        state_ = checked.contains(GetXolId()) ? CheckState::Checked : CheckState::Unchecked;
        return;
    }
    for (auto& child : children_) child->RestoreChecked(checked);
    // Same rule as RecomputeUp: all children alike give that state, otherwise Partial. No hook is
    // called.
    state_ = children_.front()->state_;
    for (const auto& child : children_)
        if (child->state_ != state_) {
            state_ = CheckState::Partial;
            break;
        }
}

} // namespace xol::ui
