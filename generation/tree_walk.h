// The order in which a generation collects the ticked templates of a tree: depth first,
// parent before children, children in their order; every node is descended into, whether
// or not it contributes. Works on any node type (the main view's tree nodes, test trees).
#pragma once

#include <optional>
#include <type_traits>
#include <vector>

namespace xol {

// `pick(node)` returns std::optional<T>: a value for a node that contributes (an image node
// whose check box is ticked), nothing for the others. `childrenOf(node)` returns an iterable
// of the node's children, held by value or through pointers.
template <class Node, class ChildrenOf, class Pick>
[[nodiscard]] auto CollectDepthFirst(const Node& root, ChildrenOf&& childrenOf, Pick&& pick) {
    using Value = typename std::invoke_result_t<Pick&, const Node&>::value_type;
    std::vector<Value> out;
    auto walk = [&](const Node& node, auto& self) -> void {
        if (auto value = pick(node)) out.push_back(std::move(*value));
        for (const auto& child : childrenOf(node)) {
            if constexpr (std::is_same_v<std::decay_t<decltype(child)>, Node>) self(child, self);
            else self(*child, self); // children held through pointers
        }
    };
    walk(root, walk);
    return out;
}

} // namespace xol
