#include "support/AllocationCounter.h"

#include <cstddef>

namespace {

thread_local long allocations = 0;

}  // namespace

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

/// A sanitizer owns the heap, and reports each allocation here.
extern "C" void __sanitizer_malloc_hook(const volatile void*, std::size_t) {
    ++allocations;
}

#else

extern "C" {

void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);

void* malloc(std::size_t size) {
    ++allocations;
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    ++allocations;
    return __libc_calloc(count, size);
}

void* realloc(void* memory, std::size_t size) {
    ++allocations;
    return __libc_realloc(memory, size);
}
}

#endif

namespace vorlane::test {

AllocationCounter::AllocationCounter() : start_(allocations) {}

long AllocationCounter::Count() const {
    return allocations - start_;
}

}  // namespace vorlane::test
