#pragma once

#include <cstdint>

namespace vorlane {

/// A window's frame on the screen, as the preferences keep it. Right and bottom lie just outside the frame.
struct XPos {
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
    std::uint8_t flag = 0;
    std::uint8_t reserved = 0;

    bool IsValid() const { return left < right && top < bottom; }
};

static_assert(sizeof(XPos) == 10, "stored as it lies in memory");

}  // namespace vorlane
