#pragma once

namespace vorlane::test {

/// Counts the heap allocations that the calling thread makes from now on.
class AllocationCounter {
public:
    AllocationCounter();
    long Count() const;

private:
    long start_;
};

}  // namespace vorlane::test
