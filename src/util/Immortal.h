#pragma once

namespace vorlane {

/// A function-local static that is never destroyed, for what the destructors of global objects may still use.
template <typename T>
class Immortal {
public:
    Immortal() : value_() {}
    ~Immortal() {}

    T& operator*() { return value_; }

private:
    union {
        T value_;
    };
};

}  // namespace vorlane
