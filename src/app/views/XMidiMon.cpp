/*
 * Keeps the latest MIDI events in a bounded queue and turns them into rows of text. The three Add
 * methods end in Push, which drops controller numbers that have no label, puts the event at the
 * front and lets the oldest fall off the back. Nothing is put into words until GetLines calls
 * Describe for the events that fit the height, so a label changed later also shows on events
 * already queued. OnDraw paints those lines over the picture in three fixed columns.
 */
#include "app/views/XMidiMon.h"

#include <algorithm>
#include <utility>

#include "app/Palette.h"
#include "util/NoteName.h"
#include "util/Text.h"

namespace vorlane {
namespace {

constexpr XColor kBackColor{40, 40, 70};
constexpr XColor kGridColor{38, 38, 68};
constexpr XColor kFrameColor{20, 20, 20};

constexpr int kFirstLineY = 4;
constexpr int kLineHeight = 12;
constexpr int kChannelX = 2;
constexpr int kKindX = 20;
constexpr int kValueX = 90;
constexpr std::size_t kMaxLabelBytes = 15;

// Controllers missing from this table, such as 3 or 9, keep the numbered label that
// InitControlLabel gives them.
constexpr auto kControllerNames = std::to_array<std::pair<int, std::string_view>>({
    {0, "Bank MSB"},    {1, "Modwheel"},    {2, "BreathCtl"},    {4, "FootCtl"},     {5, "Port"},
    {6, "Data MSB"},    {7, "Volume"},      {8, "Balance"},      {11, "Expression"}, {12, "FX C1"},
    {13, "FX C2"},      {16, "GPC #1"},     {17, "GPC #2"},      {18, "GPC #3"},     {19, "GPC #4"},
    {32, "Bank LSB"},   {33, "ModW LSB"},   {34, "Breath LSB"},  {36, "Foot LSB"},   {37, "Port LSB"},
    {38, "Data LSB"},   {39, "Volume LSB"}, {40, "Balance LSB"}, {42, "Pan LSB"},    {43, "Expr. LSB"},
    {44, "FX C1 LSB"},  {45, "FX C2 LSB"},  {64, "Sustain"},     {65, "Port Sw."},   {66, "Sustenuto"},
    {67, "Soft Pdl"},   {68, "Legato"},     {69, "Hold Pdl"},    {70, "SoundVar"},   {71, "reson."},
    {72, "Release"},    {73, "Attack"},     {74, "Cutoff"},      {75, "Sound C6"},   {76, "Sound C7"},
    {77, "Sound C8"},   {78, "Sound C9"},   {79, "Sound C10"},   {80, "GPC #5"},     {81, "GPC #6"},
    {82, "GPC #7"},     {83, "GPC #8"},     {91, "FX1 depth"},   {92, "FX2 depth"},  {93, "FX3 depth"},
    {94, "FX4 depth"},  {95, "Phaser"},     {96, "Data inc."},   {97, "Data dec."},  {98, "NonReg LSB"},
    {99, "NonReg MSB"}, {100, "Reg LSB"},   {101, "Reg MSB"},    {120, "Sound off"}, {121, "Ctrl off"},
    {122, "Keybd off"}, {123, "Notes off"}, {124, "Omni off"},   {125, "Omni on"},   {126, "Mono mode"},
    {127, "Poly mode"},
});

}  // namespace

XMidiMon::XMidiMon(XContainer& owner, XRect rect) : XControl(owner, rect) {
    SetBackColor(kBackColor);
    SetGridColor(kGridColor);
    SetFramColor(kFrameColor);
    SetTextColor(palette::kDisplayText);
    InitControlLabel();
}

// Ignores numbers outside 0 to 127. The text is cut because the value column starts at a fixed x,
// 70 pixels right of the label, and a long label would run into it.
void XMidiMon::SetControlLabel(int controller, std::string_view text) {
    if (controller >= 0 && controller < kControllers) controlLabels_[controller] = CutText(text, kMaxLabelBytes);
}

void XMidiMon::InitControlLabel() {
    for (int controller = 0; controller < kControllers; ++controller) {
        SetControlLabel(controller, Format("Control %3d", controller));
    }
    // Must come second, as it overwrites the numbered labels: controller 7 goes from "Control   7"
    // to "Volume".
    for (const auto& [controller, name] : kControllerNames) SetControlLabel(controller, name);
}

void XMidiMon::Push(Event event) {
    // Describe uses the number as an index into controlLabels_ without a test, so the range has to
    // be checked before the event is queued. Program and note numbers index nothing here and pass
    // as they are.
    if (event.kind == Kind::kControl && (event.number < 0 || event.number >= kControllers)) return;
    events_.push_front(event);
    // A push adds one event, so dropping one is enough to stay within kMaxEvents.
    if (events_.size() > kMaxEvents) events_.pop_back();
}

XMidiMon::Line XMidiMon::Describe(const Event& event) const {
    // Channel 0 is shown as 1, the way musicians count them.
    const std::string channel = Format("%2d", event.channel + 1);
    if (event.kind == Kind::kProgram) return {channel, "ProgramCh.", Format("%2d", event.number)};
    if (event.kind == Kind::kControl) return {channel, controlLabels_[event.number], Format("%3d", event.value)};
    // In MIDI a note-on with velocity 0 means note-off, so the velocity alone tells the two apart.
    return {channel, event.value != 0 ? "Note on" : "Note off", NoteName(event.number)};
}

std::vector<XMidiMon::Line> XMidiMon::GetLines() const {
    // Counts whole lines only: a height of 100 gives 100 / 12 = 8 lines, or fewer if fewer events
    // are queued.
    const int count = std::min(static_cast<int>(events_.size()), GetLocalRect().Height() / kLineHeight);
    std::vector<Line> lines;
    for (int i = 0; i < count; ++i) lines.push_back(Describe(events_[i]));
    return lines;
}

void XMidiMon::OnDraw(XDrawLib& lib) {
    lib.DrawPic(picture_, 0, 0);
    lib.SetTextColor(GetTextColor());
    int y = kFirstLineY;
    for (const Line& line : GetLines()) {
        lib.DrawText(line.channel, kChannelX, y);
        lib.DrawText(line.kind, kKindX, y);
        lib.DrawText(line.value, kValueX, y);
        y += kLineHeight;
    }
}

}  // namespace vorlane
