/*
 * Checks the tree of named nodes: sibling links through inserts and removals, the walk over
 * leaves, and names cut to a length. Parents take their children as unique_ptr, and the tests keep
 * plain references to nodes that they look at later.
 */
#include <gtest/gtest.h>

#include "model/KvsNode.h"

namespace vorlane {
namespace {

std::unique_ptr<KvsNode> Node(std::string_view name) {
    return std::make_unique<KvsNode>(name);
}

/// The children's names, checked against the links in both directions.
std::string ChildNames(const KvsNode& parent) {
    // The expectations do not stop the loop, so a broken link is reported and the names are still
    // collected for the caller to compare.
    std::string names;
    const KvsNode* previous = nullptr;
    for (const KvsNode* child = parent.GetChild(); child; previous = child, child = child->GetNext()) {
        EXPECT_EQ(child->GetPrev(), previous);
        EXPECT_EQ(child->GetParent(), &parent);
        EXPECT_EQ(parent.GetChild(child->GetPosition()), child);
        names += child->GetName();
    }
    return names;
}

TEST(KvsNode, KeepsSiblingsLinkedThroughInsertsAndRemovals) {
    KvsNode parent;
    KvsNode& c = parent.AddChild(Node("c"));
    // AddFirstChild returns the new node, so "a" goes before "b" and not before "c".
    parent.AddFirstChild(Node("b")).InsertBefore(Node("a"));
    parent.AddChild(Node("e"));
    c.InsertAfter(Node("d"));
    EXPECT_EQ(ChildNames(parent), "abcde");
    EXPECT_EQ(parent.GetChild("c"), &c);
    EXPECT_EQ(parent.GetChild("C"), nullptr);
    EXPECT_EQ(parent.GetChild(5), nullptr);

    // One removal is from the middle and the next from the head, where the parent's own link to
    // its first child has to change too.
    const auto detached = c.Detach();
    parent.GetChild()->Detach();
    EXPECT_EQ(ChildNames(parent), "bde");
    EXPECT_EQ(detached->GetNext(), nullptr);
    EXPECT_EQ(detached->GetParent(), nullptr);
}

TEST(KvsNode, WalksTheLeavesBelowItAndNoOthers) {
    KvsTree tree;
    KvsNode& top = tree.AddNode(Node("top"));
    KvsNode& lone = tree.AddNode(Node("lone"));
    tree.AddNode(Node("last"));
    KvsNode& a = top.AddChild(Node("A"));
    a.AddChild(Node("1"));
    a.AddChild(Node("2"));
    top.AddChild(Node("B")).AddChild(Node("C")).AddChild(Node("3"));

    // The walk must stay below its starting node: from A it ends after 2 and does not go on to 3.
    // A node without children is its own single leaf, and its sibling "last" is not visited.
    for (const auto& [node, expected] : {std::pair{&top, "123"}, {&a, "12"}, {&lone, "lone"}}) {
        std::string leaves;
        for (auto* leaf = node->GetNextLeaf(nullptr); leaf; leaf = node->GetNextLeaf(leaf)) leaves += leaf->GetName();
        EXPECT_EQ(leaves, expected);
    }
    EXPECT_EQ(top.GetParent(), nullptr);
    EXPECT_EQ(top.GetNext(), &lone);
    EXPECT_EQ(top.GetPosition(), 1);
}

TEST(KvsNode, CutsItsNameBetweenCharacters) {
    // The length counts bytes, and "ö" takes two in UTF-8. A cut at 3 would fall inside it, so the
    // whole character goes.
    EXPECT_EQ(KvsNode("Flöte").GetName(3), "Fl");
    EXPECT_EQ(KvsNode("Flöte").GetName(4), "Flö");
    EXPECT_FALSE(KvsNode().MatchName(""));
}

}  // namespace
}  // namespace vorlane
