#pragma once

#include "platform/Window.h"
#include "util/FourCC.h"

namespace vorlane {

/// The keys that OnKeyDown gets by name, and those without a text, which come as their character codes. Any other
/// key comes as its Mac Roman character in a signed byte, so that everything beyond ASCII is negative.
enum XKey : int {
    kKeyHome = 1,
    kKeyEnd = 4,
    kKeyPageUp = 11,
    kKeyPageDown = 12,
    kKeyFunction = 16,  ///< every function key

    kKeyEnter = FourCC("kEnt"),
    kKeyTab = FourCC("kTab"),
    kKeyEscape = FourCC("kEsc"),
    kKeyLeft = FourCC("kArL"),
    kKeyRight = FourCC("kArR"),
    kKeyUp = FourCC("kArU"),
    kKeyDown = FourCC("kArD"),
    kKeyBackspace = FourCC("kBck"),
    kKeyDelete = FourCC("kDel"),
};

/// The bits of a `modifiers` argument. With a key, Ctrl serves as the command key too and sets both bits.
enum XModifier : int {
    kModifierShift = 1,
    kModifierControl = 2,
    kModifierCommand = 4,
};

/// The values of a `button` argument.
enum XMouseButton : int {
    kButtonNone = 0,  ///< The click was made with Enter or Escape.
    kButtonLeft = 1,
    kButtonRight = 2,
    kButtonMiddle = 3,
};

/// kArrow, kWait, kIBeam, kCross or kPlus.
using XCursor = platform::Cursor;

}  // namespace vorlane
