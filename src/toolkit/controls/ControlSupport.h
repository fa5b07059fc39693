#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "toolkit/XControl.h"

// Small things that several controls need.

namespace vorlane {

/// Drops the fraction like a cast, but stops at the limits of an int and makes 0 of what is not a number.
int Truncate(double value);

/// Where a value lies between two others, from 0 to 1. 0 when the range is empty.
float FractionOfRange(double value, double minimum, double maximum);

/// The nearest index of a list; 0 when the list is empty.
inline int NearestIndex(int index, std::size_t count) {
    return std::max(0, std::min(index, static_cast<int>(count) - 1));
}

/// The index of the last tab that has the command, or -1.
template <class Tab>
int FindLastWithCommand(const std::vector<Tab>& tabs, int command) {
    const auto found = std::ranges::find(tabs.rbegin(), tabs.rend(), command, &Tab::command);
    return static_cast<int>(tabs.rend() - found) - 1;
}

/// Makes a rectangle of a control look sunken, in a shade that suits its back colour. Only framed controls get it.
void DrawSunkenEdge(XDrawLib& lib, const XControl& control, XRect rect);
bool HasSolidFrame(const XControl& control);

inline constexpr XColor kShadowGrey{180, 180, 180};

/// The look of value and edit boxes, unless the application registers another.
inline constexpr XColor kFieldBackColor{0, 0, 80};
inline constexpr XColor kFieldTextColor{100, 255, 100};

inline constexpr XColor kTabColor{230, 230, 230};
inline constexpr XColor kCurrentTabColor{160, 180, 250};
inline constexpr XColor kTabSeparatorLight{160, 160, 160};

}  // namespace vorlane
