// The collection order of ticked templates: depth first, parent before children, every node
// descended into; unticked and undetermined image nodes contribute nothing.
#include "generation/tree_walk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct Node {
    std::string name;
    bool isImage = false;
    std::optional<bool> selected; // tri-state check box: nullopt is undetermined
    std::vector<Node> children;
};

std::vector<std::string> Ticked(const Node& root) {
    return xol::CollectDepthFirst(
        root, [](const Node& n) -> const std::vector<Node>& { return n.children; },
        [](const Node& n) -> std::optional<std::string> {
            if (n.isImage && n.selected == true) return n.name;
            return std::nullopt;
        });
}

TEST(TreeWalk, ParentBeforeChildrenInOrder) {
    Node root{"App", false, std::nullopt,
              {Node{"Windows", false, false,
                    {Node{"Large", false, true, {Node{"icon", true, true, {}}, Node{"skip", true, false, {}}}},
                     Node{"tile", true, true, {}}}},
               Node{"logo", true, true, {}}, Node{"maybe", true, std::nullopt, {}}}};
    EXPECT_EQ(Ticked(root), (std::vector<std::string>{"icon", "tile", "logo"}));
}

TEST(TreeWalk, DescendsIntoUntickedFoldersAndImages) {
    // A folder left unticked still hands on its ticked children, and the walk goes on below
    // an image node as well.
    Node root{"G", false, false,
              {Node{"F", false, false, {Node{"a", true, true, {}}}}, Node{"b", true, false, {Node{"c", true, true, {}}}}}};
    EXPECT_EQ(Ticked(root), (std::vector<std::string>{"a", "c"}));
}

TEST(TreeWalk, ChildrenThroughPointers) {
    struct PNode {
        int value;
        std::vector<std::shared_ptr<PNode>> children;
    };
    auto leaf = std::make_shared<PNode>(PNode{3, {}});
    auto mid = std::make_shared<PNode>(PNode{2, {leaf}});
    PNode root{1, {mid, std::make_shared<PNode>(PNode{4, {}})}};
    const auto values = xol::CollectDepthFirst(
        root, [](const PNode& n) -> const auto& { return n.children; },
        [](const PNode& n) { return std::optional<int>(n.value); });
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 4}));
}

} // namespace
