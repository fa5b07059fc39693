#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Window.h"
#include "toolkit/XColor.h"
#include "toolkit/XPic.h"
#include "toolkit/XRect.h"
#include "toolkit/XRegn.h"

namespace vorlane {

enum class XFont {
    kNormal = 0,  ///< 11 pixels
    kSmall = 1,   ///< 9 pixels
    kBold = 2,    ///< 11 pixels
    kLarge = 3,   ///< 14 pixels
};

enum class XJustify { kLeft = -1, kCenter = 0, kRight = 1 };

/// Everything that a control can draw. Each window has one, and hands it to its controls' OnDraw.
///
/// Coordinates are whole pixels from the top left of the draw rect, which is the control being drawn. Lines include
/// both of their ends. Text and fills share one colour, so select the text colour after the last fill. Text is UTF-8,
/// or else shown as Mac Roman. UI thread only.
class XDrawLib {
public:
    /// The distance between the lines of wrapped text.
    static constexpr int kLineHeight = 16;

    // A drawing pass; the window's business.

    /// Binds the window to draw in, or none.
    void Init(platform::Window* window);
    /// Starts a pass, unless no window is bound. Passes nest.
    [[nodiscard]] bool Open();
    /// Ends a pass and returns how many are still open.
    int Close();
    void Flush();

    // Origin and clip.

    /// Makes a rectangle of the window the origin and the clip, and centres text.
    void SetDrawRect(XRect rect);
    /// Replaces the clip. The colours go back to black, the font to kNormal, and smoothing goes off.
    void SetClipping(XRect rect);
    /// While set, the clip stays as it is. Returns the previous setting.
    bool IgnoreClipping(bool ignore);
    /// Scrolls what is drawn from now on up by y more pixels. Nothing scrolls sideways.
    void SetOffset(int x, int y);

    // Lines.

    void SetPenColor(XColor color);
    void SetSmoothing(bool smooth) { smooth_ = smooth; }
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    /// Selects the pen colour and joins the points: `DrawLines({{0, 0}, {9, 0}, {9, 9}}, kWhite)`.
    void DrawLines(std::initializer_list<XPoint> points, XColor color);

    // Rectangles.

    /// Fills, unless the colour is transparent, and raises the edge by a number of bevel rings.
    void FillSolidRect(XRect rect, XColor color, int rings = 0);
    void DrawRect(XRect rect, XColor color);
    /// A sunken line just inside the rectangle.
    void DrawShadow(XRect rect, XColor color);
    /// An outline with cut corners.
    void DrawInRect(XRect rect, XColor topLeft, XColor bottomRight);
    /// A black outline with a bevel inside it and, if asked for, a groove around it.
    void DrawFrame(XRect rect, XColor color, bool outer);
    /// A raised horizontal band.
    void Fill3dRect(XRect rect, XColor color);
    /// A vertical gradient that leaves out the last row and column. Equal colours draw nothing.
    void FillGradRect(XRect rect, XColor top, XColor bottom);
    /// A glossy button face.
    void FillAquaRect(XRect rect, XColor color);
    /// A flat button face.
    void DrawButton(XRect rect, XColor color, bool pressed);

    // Shapes and pictures.

    /// Always opaque.
    void FillRegn(const XRegn& region, XColor color);
    /// Anti-aliased.
    void DrawRegn(const XRegn& region, XColor color);
    /// A dot, six pixels across, around the point.
    void DrawSpot(int x, int y, XColor color);
    /// A green check mark with its top left at the point.
    void DrawCheck(int x, int y);
    void DrawPic(const XPic& pic, int x, int y);

    // Text.

    void SetTextColor(XColor color);
    void SetTextFont(XFont font);
    void SetTextJustify(XJustify justify) { justify_ = justify; }
    /// (0, 0, advance, ascent) of the text in the current font.
    XRect DrawTextSize(std::string_view text) const;
    /// Draws with the top left of the line at the point.
    void DrawText(std::string_view text, int x, int y);
    /// Draws justified, and centred vertically.
    void DrawText(std::string_view text, XRect rect);
    /// Draws from the top left, wrapped at blanks.
    void DrawTextBox(std::string_view text, XRect rect);
    /// Breaks the text at blanks into lines narrower than the limit. A longer word, such as a path, is cut.
    std::vector<std::string> WrapText(std::string_view text, int limit) const;

    // The outline that follows the mouse in a drag. It floats above the content, and needs no pass.

    /// Both rectangles are in window coordinates.
    void ShowOutline(XRect outline, XRect clip, std::string_view text = {});
    void HideOutline();

private:
    void ResetState();
    void Fill(XRect rect);
    void DrawBevel(XRect rect, XColor color);
    std::size_t GetFittingLength(std::string_view text, int limit) const;
    void DrawOnBaseline(std::string_view text, int x, int baseline);
    XPoint ToWindow(int x, int y) const { return {x + origin_.x, y + origin_.y}; }
    XRegn ToWindow(XRegn region) const;

    platform::Window* window_ = nullptr;
    platform::Canvas* canvas_ = nullptr;  ///< Null outside a pass.
    int depth_ = 0;

    XPoint origin_;
    XPoint pen_;  ///< In window coordinates.
    platform::Color penColor_;
    platform::Color fillColor_;
    XFont font_ = XFont::kNormal;
    XJustify justify_ = XJustify::kCenter;
    bool smooth_ = false;
    bool ignoreClipping_ = false;
};

}  // namespace vorlane
