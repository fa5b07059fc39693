/*
 * Keeps an owning tree of nodes linked and walks it depth first. A node stores only the list it
 * stands in and its position there, and its neighbours and parent are looked up through these two.
 * Insert and Take must therefore renumber the nodes behind the changed place, or stepping to a
 * neighbour would go wrong. A node that stands in no list has neither parent nor neighbours.
 */
#include "model/KvsNode.h"

#include <utility>

#include "util/Text.h"

namespace vorlane {
namespace {

KvsNode* FirstLeaf(const KvsNode& top) {
    auto* node = const_cast<KvsNode*>(&top);
    while (KvsNode* child = node->GetChild()) node = child;
    return node;
}

}  // namespace

KvsTree::KvsTree(KvsNode* owner) : owner_(owner) {}

KvsTree::~KvsTree() = default;

KvsNode* KvsTree::GetNode(int position) const {
    return position >= 0 && position < NodeCount() ? nodes_[position].get() : nullptr;
}

std::vector<std::unique_ptr<KvsNode>> KvsTree::TakeAll() {
    // The nodes may outlive this list, so their links back to it are cut before they are handed
    // over.
    for (const auto& node : nodes_) node->siblings_ = nullptr;
    return std::exchange(nodes_, {});
}

void KvsTree::Clear() {
    nodes_.clear();
}

void KvsTree::Insert(int position, std::unique_ptr<KvsNode> node) {
    node->siblings_ = this;
    nodes_.insert(nodes_.begin() + position, std::move(node));
    Renumber(position);
}

std::unique_ptr<KvsNode> KvsTree::Take(int position) {
    std::unique_ptr<KvsNode> node = std::move(nodes_[position]);
    nodes_.erase(nodes_.begin() + position);
    // The nodes behind have moved down by one: after Take(1) on four nodes, the new positions 1
    // and 2 are rewritten.
    Renumber(position);
    node->siblings_ = nullptr;
    return node;
}

void KvsTree::Renumber(int first) {
    for (int position = first; position < NodeCount(); ++position) nodes_[position]->position_ = position;
}

std::string KvsNode::GetName(int length) const {
    return CutText(name_, length);
}

KvsNode* KvsNode::GetNext() const {
    return siblings_ ? siblings_->GetNode(position_ + 1) : nullptr;
}

KvsNode* KvsNode::GetPrev() const {
    return siblings_ ? siblings_->GetNode(position_ - 1) : nullptr;
}

KvsNode* KvsNode::GetParent() const {
    return siblings_ ? siblings_->owner_ : nullptr;
}

KvsNode* KvsNode::GetChild(std::string_view name) const {
    return children_.Find([name](const KvsNode& child) { return child.MatchName(name); });
}

KvsNode* KvsNode::GetNextLeaf(const KvsNode* leaf) const {
    const KvsNode* branch = leaf ? GetNextBranch(*leaf) : this;
    return branch ? FirstLeaf(*branch) : nullptr;
}

int KvsNode::GetPosition() const {
    if (!siblings_) return 0;
    return GetParent() ? position_ : position_ + 1;
}

KvsNode* KvsNode::GetNextBranch(const KvsNode& node) const {
    // Climbs until some level has a next sibling. Stopping at this node keeps the walk from
    // running on into its own siblings.
    for (const KvsNode* above = &node; above && above != this; above = above->GetParent()) {
        if (KvsNode* next = above->GetNext()) return next;
    }
    return nullptr;
}

}  // namespace vorlane
