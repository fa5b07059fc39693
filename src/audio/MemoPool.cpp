#include "audio/MemoPool.h"

#include <algorithm>

namespace vorlane {

bool MemoPool::SetSize(std::size_t bytes) {
    if (bytes <= size_) return pool_ != nullptr;

    // calloc reports failure as a result, and its pages cost nothing until they are used.
    auto* memory = static_cast<std::byte*>(std::calloc(bytes, 1));
    if (!memory) return false;
    pool_.reset(memory);
    size_ = bytes;
    return true;
}

std::size_t MemoPool::CreateBlocs(int count) {
    if (count > 0) blocSize_ = size_ / static_cast<std::size_t>(count);
    return blocSize_;
}

void MemoPool::ClearBloc(int index) {
    std::fill_n(GetBloc(index), blocSize_, std::byte{0});
}

void MemoPool::ClearPool() {
    std::fill_n(GetPool(), size_, std::byte{0});
}

}  // namespace vorlane
