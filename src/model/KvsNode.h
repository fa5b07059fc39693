#pragma once

#include <memory>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

class KvsNode;

/// An ordered list of nodes that owns them: the top level of a bank, or the children of a node.
///
/// Appending, counting and stepping to a neighbour take constant time; inserting and removing move the nodes behind.
/// Like a pointer, a const list does not make its nodes const.
class KvsTree {
public:
    /// The nodes get `owner` as their parent; top-level nodes have none.
    explicit KvsTree(KvsNode* owner = nullptr);
    KvsTree(const KvsTree&) = delete;
    KvsTree& operator=(const KvsTree&) = delete;
    ~KvsTree();

    template <class Node>
    Node& AddNode(std::unique_ptr<Node> node) {
        return InsertNode(NodeCount(), std::move(node));
    }

    template <class Node>
    Node& InsertNode(int position, std::unique_ptr<Node> node) {
        Node& inserted = *node;
        Insert(position, std::move(node));
        return inserted;
    }

    /// Null past either end.
    KvsNode* GetNode(int position) const;
    int NodeCount() const { return static_cast<int>(nodes_.size()); }

    /// The nodes as references to `Node`, which all of them must be.
    template <class Node = KvsNode>
    auto Nodes() const {
        return nodes_ | std::views::transform([](const auto& node) -> Node& { return static_cast<Node&>(*node); });
    }

    /// The first node that `matches`, or null.
    template <class Node = KvsNode, class Predicate>
    Node* Find(Predicate matches) const {
        for (Node& node : Nodes<Node>()) {
            if (matches(node)) return &node;
        }
        return nullptr;
    }

    /// Empties the list and hands its nodes over, in order.
    std::vector<std::unique_ptr<KvsNode>> TakeAll();
    void Clear();

private:
    friend class KvsNode;

    void Insert(int position, std::unique_ptr<KvsNode> node);
    std::unique_ptr<KvsNode> Take(int position);
    void Renumber(int first);

    KvsNode* owner_;
    std::vector<std::unique_ptr<KvsNode>> nodes_;
};

/// A named node of an ordered tree, which owns its children: the base of programs, zones, folders and samples.
///
/// Nothing in the model is locked: one thread at a time builds, regroups or reads a bank.
class KvsNode {
public:
    explicit KvsNode(std::string_view name = {}) : name_(name) {}
    KvsNode(const KvsNode&) = delete;
    KvsNode& operator=(const KvsNode&) = delete;
    virtual ~KvsNode() = default;

    void SetName(std::string_view name) { name_ = name; }
    /// Empty for an unnamed node.
    const std::string& GetName() const { return name_; }
    /// The name cut to at most `length` bytes.
    std::string GetName(int length) const;
    /// Case counts, and an unnamed node matches nothing.
    bool MatchName(std::string_view text) const { return !name_.empty() && name_ == text; }

    // Each of these is null when there is no such node.
    KvsNode* GetNext() const;
    KvsNode* GetPrev() const;
    KvsNode* GetParent() const;
    KvsNode* GetChild(int position = 0) const { return children_.GetNode(position); }
    KvsNode* GetChild(std::string_view name) const;

    int ChildCount() const { return children_.NodeCount(); }

    template <class Node>
    Node& AddChild(std::unique_ptr<Node> node) {
        return children_.AddNode(std::move(node));
    }

    template <class Node>
    Node& AddFirstChild(std::unique_ptr<Node> node) {
        return children_.InsertNode(0, std::move(node));
    }

    // These three are for a node that has a parent or stands in a tree.
    template <class Node>
    Node& InsertAfter(std::unique_ptr<Node> node) {
        return siblings_->InsertNode(position_ + 1, std::move(node));
    }

    template <class Node>
    Node& InsertBefore(std::unique_ptr<Node> node) {
        return siblings_->InsertNode(position_, std::move(node));
    }

    /// Takes this node out from between its siblings. Dropping the result deletes it.
    std::unique_ptr<KvsNode> Detach() { return siblings_->Take(position_); }

    /// Walks the leaves depth first: null gives the first, the last gives null. A childless node is its own only leaf.
    KvsNode* GetNextLeaf(const KvsNode* leaf) const;

    /// The number of siblings before this node. At the top level of a tree, positions count from 1.
    int GetPosition() const;

protected:
    KvsTree& ChildList() { return children_; }
    const KvsTree& ChildList() const { return children_; }

    /// The first node after `node` and its descendants, depth first, that is still below this one; else null.
    KvsNode* GetNextBranch(const KvsNode& node) const;

private:
    friend class KvsTree;

    std::string name_;
    KvsTree children_{this};
    KvsTree* siblings_ = nullptr;
    int position_ = 0;
};

}  // namespace vorlane
