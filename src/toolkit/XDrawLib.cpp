/*
 * Turns drawing calls in control coordinates into calls on the canvas of one platform window. The
 * outermost Open obtains the canvas and the matching Close drops it; in between, shapes are
 * shifted by the shared origin and use the shared pen colour, fill colour, font and smoothing. The
 * compound shapes are built from FillSolidRect and DrawLines, so they change the selected colours
 * as a side effect. Outside a pass the drawing calls may still change that state but paint
 * nothing, while measuring and wrapping text and the drag outline need no pass.
 */
#include "toolkit/XDrawLib.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/WindowSystem.h"
#include "util/Text.h"

namespace vorlane {
namespace {

struct FontMetrics {
    platform::Font font;
    // Added to the top of a line to get its baseline. DrawTextSize returns it as a bottom edge, so
    // the Height() of a kNormal text is 10, not 9.
    int ascent;
};

/// In the order of XFont.
constexpr std::array<FontMetrics, 4> kFonts{{
    {{11, false}, 9},
    {{9, false}, 7},
    {{11, true}, 9},
    {{14, false}, 12},
}};

constexpr int kTextMargin = 2;
constexpr float kBevelLight = 1.3f;
constexpr float kBevelDark = 0.7f;
/// The shades of a gradient that runs all the way from black to white.
constexpr float kGradientBands = 128.0f;

constexpr XColor kOutlineColor{255, 255, 255, 0.8f};
// From the outline's top left to the baseline of its label. With the kNormal ascent of 9, the text
// starts 2 pixels below the top edge.
constexpr XPoint kOutlineTextOffset{4, 11};

// The index is not checked here; SetTextFont keeps font_ within the table.
const FontMetrics& Metrics(XFont font) {
    return kFonts[static_cast<std::size_t>(font)];
}

platform::Color ToPlatform(XColor color) {
    // Clamps first, as shading factors above 1 can overshoot, then rounds to the nearest step: 0.5
    // becomes 128.
    const auto byte = [](float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f); };
    return {byte(color.Red()), byte(color.Green()), byte(color.Blue()), byte(color.Alpha())};
}

// Goes from inclusive edges to position and size: {0, 0, 9, 9} becomes 10 by 10. A rectangle with
// crossed edges becomes empty instead of getting a negative size.
platform::Rect ToPlatform(XRect rect) {
    return {rect.left, rect.top, std::max(rect.Width(), 0), std::max(rect.Height(), 0)};
}

}  // namespace

// Call this between passes only, because canvas_ and depth_ keep their values and Close still uses
// window_.
void XDrawLib::Init(platform::Window* window) {
    window_ = window;
}

bool XDrawLib::Open() {
    if (!window_) return false;
    // An inner pass inherits the origin, clip, colours and font of the outer one, and still needs
    // its own Close.
    if (depth_++ > 0) return true;

    canvas_ = &window_->BeginDrawing();
    origin_ = {};
    justify_ = XJustify::kCenter;
    ignoreClipping_ = false;
    ResetState();
    return true;
}

int XDrawLib::Close() {
    // A surplus Close changes nothing, since the depth never drops below 0.
    if (depth_ > 0 && --depth_ == 0) {
        canvas_ = nullptr;
        window_->EndDrawing();
    }
    return depth_;
}

void XDrawLib::Flush() {
    if (canvas_) window_->Flush();
}

void XDrawLib::ResetState() {
    penColor_ = fillColor_ = ToPlatform(kBlack);
    font_ = XFont::kNormal;
    smooth_ = false;
}

// The origin has to be set first, because SetClipping adds it back. {10, 20, 59, 39} gives the
// origin (10, 20) and the relative clip {0, 0, 49, 19}, which reaches the canvas as the original
// rectangle. While clipping is ignored, the origin and justification still change.
void XDrawLib::SetDrawRect(XRect rect) {
    origin_ = {rect.left, rect.top};
    justify_ = XJustify::kCenter;
    SetClipping(rect.Moved(-rect.left, -rect.top));
}

void XDrawLib::SetClipping(XRect rect) {
    // Leaving here also skips ResetState, so colours, font and smoothing survive while clipping is
    // ignored.
    if (ignoreClipping_ || !canvas_) return;
    ResetState();
    canvas_->SetClip(ToPlatform(rect.Moved(origin_.x, origin_.y)));
}

bool XDrawLib::IgnoreClipping(bool ignore) {
    return std::exchange(ignoreClipping_, ignore);
}

void XDrawLib::SetOffset(int /*x*/, int y) {
    // Adds up over calls until SetDrawRect sets a new origin. The clip stays where it is, and so
    // does pen_, which is already in window coordinates.
    origin_.y -= y;
}

XRegn XDrawLib::ToWindow(XRegn region) const {
    region.Offset(origin_.x, origin_.y);
    return region;
}

// Lines

void XDrawLib::SetPenColor(XColor color) {
    penColor_ = ToPlatform(color);
}

void XDrawLib::MoveTo(int x, int y) {
    pen_ = ToWindow(x, y);
}

void XDrawLib::LineTo(int x, int y) {
    // The start was converted when the pen got there, so a change of origin in between does not
    // move it.
    const std::array line{pen_, ToWindow(x, y)};
    pen_ = line.back();
    if (canvas_) canvas_->DrawLines(line, penColor_, smooth_);
}

void XDrawLib::DrawLines(std::initializer_list<XPoint> points, XColor color) {
    SetPenColor(color);
    for (const XPoint& point : points) {
        // Compares addresses, not coordinates: a closed outline repeats its first point, and that
        // last point must still get its line.
        if (&point == points.begin()) {
            MoveTo(point.x, point.y);
        } else {
            LineTo(point.x, point.y);
        }
    }
}

// Rectangles

void XDrawLib::Fill(XRect rect) {
    if (canvas_) canvas_->FillRect(ToPlatform(rect.Moved(origin_.x, origin_.y)), fillColor_);
}

// The two strokes share the top right and bottom left corners; the dark one comes second and keeps
// them.
void XDrawLib::DrawBevel(XRect rect, XColor color) {
    const auto [left, top, right, bottom] = rect;
    DrawLines({{left, bottom}, {left, top}, {right, top}}, color * kBevelLight);
    DrawLines({{right, top}, {right, bottom}, {left, bottom}}, color * kBevelDark);
}

void XDrawLib::FillSolidRect(XRect rect, XColor color, int rings) {
    if (color.IsTransparent()) return;
    SetTextColor(color);
    Fill(rect);
    // The sign of rings is ignored. With 2, one bevel lies on the edge and one a pixel further in.
    for (int ring = 0; ring < std::abs(rings); ++ring) DrawBevel(rect.Expanded(-ring), color);
}

void XDrawLib::DrawRect(XRect rect, XColor color) {
    const auto [left, top, right, bottom] = rect;
    DrawLines({{left, bottom}, {left, top}, {right, top}, {right, bottom}, {left, bottom}}, color);
}

void XDrawLib::DrawShadow(XRect rect, XColor color) {
    const auto [left, top, right, bottom] = rect.Expanded(-1);
    DrawLines({{left, bottom}, {left, top}, {right, top}}, color);
    DrawLines({{right, top}, {right, bottom}, {left, bottom}}, color * 1.2f);
}

// The strokes step inwards at each corner, so the four corner pixels keep what was there before.
// The last stroke ends where the first began, and bottomRight wins that pixel.
void XDrawLib::DrawInRect(XRect rect, XColor topLeft, XColor bottomRight) {
    const auto [l, t, r, b] = rect;
    DrawLines({{l + 1, b}, {l + 1, b - 1}, {l, b - 1}, {l, t + 1}, {l + 1, t + 1}, {l + 1, t}}, topLeft);
    DrawLines({{l + 1, t}, {r - 1, t}, {r - 1, t + 1}, {r, t + 1}}, topLeft);
    DrawLines({{r, t + 1}, {r, b - 1}, {r - 1, b - 1}, {r - 1, b}, {l + 1, b}}, bottomRight);
}

void XDrawLib::DrawFrame(XRect rect, XColor color, bool outer) {
    if (outer) DrawInRect(rect, color * 0.8f, color * 1.2f);
    DrawBevel(rect.Expanded(-2), color);
    // Comes after the bevel because its corner steps land on the bevel's corner pixels and must
    // cover them.
    DrawInRect(rect.Expanded(-1), color * 0.0f, color * 0.0f);
}

// Neighbouring bands share a row, which the later one takes. For rows 0 to 19 the bands show as
// 0-1, 2, 3-12, 13-17 and 18-19.
void XDrawLib::Fill3dRect(XRect rect, XColor color) {
    const auto [left, top, right, bottom] = rect;
    FillSolidRect({left, top, right, top + 2}, color * 1.25f);
    FillSolidRect({left, top + 2, right, top + 3}, color * 1.15f);
    FillSolidRect({left, top + 3, right, bottom - 6}, color);
    FillSolidRect({left, bottom - 6, right, bottom - 1}, color * 0.95f);
    FillSolidRect({left, bottom - 1, right, bottom}, color * 0.85f);
}

void XDrawLib::FillGradRect(XRect rect, XColor top, XColor bottom) {
    const int rows = rect.bottom - rect.top;
    if (rows < 2) return;

    const float contrast = std::max({std::abs(bottom.Red() - top.Red()), std::abs(bottom.Green() - top.Green()),
                                     std::abs(bottom.Blue() - top.Blue())});
    // Scales the number of shades to the channel that changes most. A difference below 1/128 gives
    // no bands, and nothing is painted.
    const int bands = static_cast<int>(kGradientBands * contrast);
    for (int row = 0; row < rows && bands > 0; ++row) {
        // With 10 rows and 4 bands, row 0 gives 4 / 20 = 0 and row 9 gives 76 / 20 = 3, so the
        // index stays below bands.
        const int band = (2 * row + 1) * bands / (2 * rows);  // the one that covers the middle of the row
        // The first band gets exactly the top colour and the last exactly the bottom one. A single
        // band would divide by 0 without the max, and takes the top colour.
        const float fraction = static_cast<float>(band) / static_cast<float>(std::max(bands - 1, 1));
        FillSolidRect({rect.left, rect.top + row, rect.right - 1, rect.top + row},
                      top.Towards(bottom, fraction).Opaque());
    }
    SetTextColor(kBlack);
}

void XDrawLib::FillAquaRect(XRect rect, XColor color) {
    FillGradRect(rect, color, color * 0.8f);
    // Laid over the first gradient as a highlight on the upper half, so it has to come second.
    FillGradRect({rect.left + 2, rect.top + 1, rect.right - 2, rect.top + rect.Height() / 2}, color * 1.2f, color);
}

void XDrawLib::DrawButton(XRect rect, XColor color, bool pressed) {
    FillSolidRect(rect, color);
    if (pressed) return DrawRect(rect, color * 0.6f);

    const auto [left, top, right, bottom] = rect;
    DrawLines({{left + 1, bottom - 1}, {right - 1, bottom - 1}, {right - 1, top}}, color * 0.5f);
    DrawLines({{left + 2, bottom - 2}, {right - 2, bottom - 2}, {right - 2, top + 1}}, color * 0.7f);
}

// Shapes and pictures

void XDrawLib::FillRegn(const XRegn& region, XColor color) {
    SetTextColor(color.Opaque());
    if (canvas_) canvas_->FillPolygon(ToWindow(region).GetPoints(), fillColor_);
}

void XDrawLib::DrawRegn(const XRegn& region, XColor color) {
    SetPenColor(color);
    if (canvas_) canvas_->DrawLines(ToWindow(region).GetPoints(), penColor_, true);
    // The outline is smoothed whatever smooth_ says, but smoothing is off for later lines, even if
    // the caller had turned it on.
    smooth_ = false;
}

// Two overlapping bars, 6 by 4 and 4 by 6 pixels, leave the corners out and so look round.
void XDrawLib::DrawSpot(int x, int y, XColor color) {
    FillSolidRect({x - 3, y - 2, x + 2, y + 1}, color);
    FillSolidRect({x - 2, y - 3, x + 1, y + 2}, color);
}

void XDrawLib::DrawCheck(int x, int y) {
    XRegn check{{6, 8}, {14, 0}, {17, 3}, {6, 14}, {0, 8}, {3, 5}, {6, 8}};
    check.Offset(x, y);
    FillRegn(check, {0, 255, 0});
    DrawRegn(check, kBlack);
}

void XDrawLib::DrawPic(const XPic& pic, int x, int y) {
    if (canvas_ && pic.Exist()) canvas_->DrawPicture(*pic.GetHandle(), ToWindow(x, y));
}

// Text

void XDrawLib::SetTextColor(XColor color) {
    fillColor_ = ToPlatform(color);
}

void XDrawLib::SetTextFont(XFont font) {
    if (static_cast<std::size_t>(font) < kFonts.size()) font_ = font;
}

XRect XDrawLib::DrawTextSize(std::string_view text) const {
    const auto& [font, ascent] = Metrics(font_);
    return {0, 0, platform::WindowSystem::Get().GetTextWidth(DisplayText(text), font), ascent};
}

void XDrawLib::DrawOnBaseline(std::string_view text, int x, int baseline) {
    if (!canvas_ || text.empty()) return;
    canvas_->DrawText(DisplayText(text), Metrics(font_).font, ToWindow(x, baseline), fillColor_);
}

void XDrawLib::DrawText(std::string_view text, int x, int y) {
    DrawOnBaseline(text, x, y + Metrics(font_).ascent);
}

void XDrawLib::DrawText(std::string_view text, XRect rect) {
    const XRect size = DrawTextSize(text);
    int x = rect.left + kTextMargin;
    if (justify_ == XJustify::kCenter) x = rect.left + (rect.Width() - size.Width()) / 2;
    if (justify_ == XJustify::kRight) x = rect.right - size.Width() - 1;
    // In {0, 0, 99, 19}, a centred kNormal text with an advance of 40 starts at (100 - 41) / 2 =
    // 29, on the baseline 19 - (20 - 10) / 2 = 14. Text that is too wide starts at the left edge
    // and runs over on the right.
    DrawOnBaseline(text, std::max(x, rect.left), rect.bottom - (rect.Height() - size.Height()) / 2);
}

void XDrawLib::DrawTextBox(std::string_view text, XRect rect) {
    int y = rect.top + kTextMargin;
    // Lines are not checked against the bottom of the rectangle; only the clip cuts them off.
    for (const std::string& line : WrapText(text, rect.Width() - 2 * kTextMargin)) {
        DrawText(line, rect.left + kTextMargin, y);
        y += kLineHeight;
    }
}

/// The bytes of as many whole characters as fit, and of at least one.
std::size_t XDrawLib::GetFittingLength(std::string_view text, int limit) const {
    std::size_t length = 0;
    for (const std::size_t end : FindCharacterBounds(text)) {
        // The first character is accepted at any width, so that WrapText always moves forward.
        if (length > 0 && DrawTextSize(text.substr(0, end)).Width() >= limit) break;
        length = end;
    }
    return length;
}

std::vector<std::string> XDrawLib::WrapText(std::string_view text, int limit) const {
    // Must outlive the loop, since rest is a view into it.
    const std::string whole = DisplayText(text);
    std::vector<std::string> lines;
    for (std::string_view rest = whole; !rest.empty();) {
        const std::size_t fitting = GetFittingLength(rest, limit);
        // The search includes the byte just after the fitting part, so a word that ends right at
        // the limit stays. In "ab cd ef" with 5 bytes fitting, the blank at 5 gives "ab cd"; with
        // 4, the blank at 2 gives "ab".
        const std::size_t blank = fitting < rest.size() ? rest.rfind(' ', fitting) : std::string_view::npos;
        const bool atBlank = blank != std::string_view::npos;
        lines.emplace_back(rest.substr(0, atBlank ? blank : fitting));
        // The blank at the break belongs to neither line.
        rest.remove_prefix(atBlank ? blank + 1 : fitting);
    }
    return lines;
}

// The outline of a drag

void XDrawLib::ShowOutline(XRect outline, XRect clip, std::string_view text) {
    if (!window_) return;
    window_->ShowOutline({.rect = ToPlatform(outline),
                          .clip = ToPlatform(clip),
                          .color = ToPlatform(kOutlineColor),
                          .text = DisplayText(text),
                          .font = Metrics(XFont::kNormal).font,
                          .baseline = {outline.left + kOutlineTextOffset.x, outline.top + kOutlineTextOffset.y}});
}

void XDrawLib::HideOutline() {
    if (window_) window_->HideOutline();
}

}  // namespace vorlane
