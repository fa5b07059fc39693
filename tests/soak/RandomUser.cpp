/*
 * Plays a user who sends random mouse and key input to whatever windows the program shows. Begin
 * opens a project, then the caller repeats Act, and Leave once the time is up. Each turn asks for
 * the open windows, finds the kind of one of them and lets the patience left for it decide between
 * another gesture and closing it or, in the main window, opening something new. All choices draw
 * on one seeded generator, so adding or moving a draw changes everything that follows for a given
 * seed. The tally and the history record what was done, for the report of the test.
 */
#include "soak/RandomUser.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include <X11/keysym.h>

#include "util/Text.h"

namespace vorlane::test {

/// Places count from the far edge when they are negative.
struct RandomUser::WindowKind {
    // Key of the tally, and what GetUnvisited reports.
    std::string_view name;
    std::string_view title;  ///< How it begins; empty for those that are known by their width.
    int width;
    int longestStay;                ///< In turns.
    // An area that is listed twice is picked twice as often, like the waveform in kMain.
    std::vector<XRect> favourites;  ///< Small controls that set much in motion.
    std::optional<XPoint> exit;     ///< A button that closes it.
};

namespace {

using WindowKind = RandomUser::WindowKind;

// clang-format off
// The waveform, and the points of the sample and its loop.
const WindowKind kMain{"main", "Vorlane ", 0, 30, {{146, -285, -1, -18}, {146, -285, -1, -18}, {12, -175, 133, -30}}};
const WindowKind kFileDialog{"file dialog", "", 0, 12};
const WindowKind kMenu{"menu", "", 0, 4};
const WindowKind kOther{"other", "", 0, 10};
// KindOf takes the first match. GetUnvisited goes through this table, and the soak test expects
// nothing unvisited, so each entry has to be within reach of the random input.
const WindowKind kDialogs[] = {
    {"recording",  "Recording",          0,  80, {{412, 240, 530, 288}, {412, 240, 588, 288}, {614, 25, 687, 60}}},
    {"player",     "Player",             0,  50, {{0, 201, -1, -1}, {30, 162, 150, 176}}},
    {"auto loop",  "Auto loop",          0,  60, {{-270, -26, -10, -8}},                        XPoint{-315, -17}},
    {"export",     "Export",             0,  80, {{25, 40, -25, 90}, {25, 186, -25, 256}, {25, 240, -25, 256},
                                                  {-120, -50, -1, -1}},                         XPoint{-150, -20}},
    {"settings",   "Project settings",   0,  80, {{-197, 30, -20, -40}},                        XPoint{-55, -17}},
    {"patch list", "Patch List",         0,  20, {{10, -26, 300, -10}},                         XPoint{-55, -18}},
    {"statistics", "Program statistics", 0,  20},
    {"about",      "About Vorlane",      0,   5, {},                                            XPoint{10, 10}},
    {"name",       "",                 320,  15, {{20, 30, -20, 55}, {-100, -25, -10, -10}},    XPoint{-150, -17}},
    {"alert",      "",                 460,   3, {{-200, -30, -10, -10}},                       XPoint{-150, -20}},
};
// clang-format on
const WindowKind& kRecording = kDialogs[0];
// Act and Gesture compare kinds by address, so "recording" has to stay first in the table and
// "alert" last.
const WindowKind& kAlert = kDialogs[std::size(kDialogs) - 1];

constexpr std::string_view kFileDialogTitles[] = {"Open ", "Save ", "Destination folder"};

// Both count from 0, as the key presses that ChooseMenuItem needs to get there.
struct MenuItem {
    int menu;
    int item;
};

constexpr int kMenus = 6;
constexpr int kLongestMenu = 6;
constexpr MenuItem kOpenProject{1, 1};
/// The player, the export of one program (twice) and of all, and auto loop.
constexpr MenuItem kTaskItems[] = {{2, 3}, {2, 4}, {2, 4}, {2, 5}, {3, 0}};
/// About, a new program, rename, statistics, the player, export, auto loop and the settings.
constexpr MenuItem kWindowItems[] = {{0, 0}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {3, 0}, {4, 1}};
// In the main window.
constexpr XPoint kFirstMenuTitle{20, 10};
constexpr XPoint kRecordButton{190, 45};
// Its far edges are negative, so the area grows with the window.
constexpr XRect kKeyMap{146, 100, -41, -340};
constexpr XPoint kPatchName{70, 290};

constexpr std::uint32_t kKeys[] = {
    ' ',      ' ',   XK_Return, XK_Return, XK_KP_Enter, XK_Escape, XK_Tab,  XK_Delete, XK_BackSpace, XK_Left,
    XK_Right, XK_Up, XK_Down,   XK_Left,   XK_Right,    XK_Up,     XK_Down, XK_Home,   XK_End,       XK_Prior,
    XK_Next,  XK_F1, 'a',       'v',       'Z',         '0',       '7',     '-',       '#',          '/'};
constexpr std::uint32_t kModifiers[] = {XK_Shift_L, XK_Control_L, XK_Alt_L};
// clang-format off
const std::string kTexts[] = {
    "0", "1", "-1", "64", "127", "128", "5000", "20000", "2147483647", "-2147483648", "99999999999999999999",
    "C3", "C-2", "G#9", "1e9", "nan", "%s%n", "..", "../x", "/", "/usr/x", "a:b", "<&\">", " ", "Piano",
    std::string(300, 'w')};
// clang-format on

constexpr std::chrono::seconds kTimeForTakes{4};
// Backspaces that Enter sends to empty a field; -2147483648 takes 11.
constexpr int kLongestNumber = 12;
constexpr int kMaxAttemptsToLeave = 300;
constexpr std::size_t kHistoryLength = 20;

// Pop-ups come first, whatever their title or width, and file dialogs come before the dialogs that
// are known by width alone.
const WindowKind& KindOf(const TitledWindow& window) {
    if (window.popUp) return kMenu;
    if (window.title.starts_with(kMain.title)) return kMain;
    for (const std::string_view title : kFileDialogTitles) {
        if (window.title.starts_with(title)) return kFileDialog;
    }
    for (const WindowKind& kind : kDialogs) {
        // Every title starts with an empty one, so an entry without a title must be compared by
        // width instead, or it would match any window.
        if (kind.title.empty() ? window.width == kind.width : window.title.starts_with(kind.title)) return kind;
    }
    return kOther;
}

// In a window at x = 100 that is 800 wide, -1 gives 100 - 1 + 800 = 899, its last column.
XPoint OnScreen(const DisplayWindow& window, XPoint point) {
    return {window.x + point.x + (point.x < 0 ? window.width : 0),
            window.y + point.y + (point.y < 0 ? window.height : 0)};
}

}  // namespace

RandomUser::RandomUser(const VirtualDisplay& display, const Console& console, unsigned seed)
    : display_(display), console_(console), random_(seed) {}

// What to do

void RandomUser::Begin(const TitledWindow& main, const std::string& project, bool gentle) {
    // ChooseMenuItem clicks relative to main_, so this must be set before the project is opened.
    main_ = main;
    gentle_ = gentle;
    project_ = project;
    // Window ids belong to the program that ran before. The tally and the entrances left to try
    // carry over, so that several programs together cover all windows.
    patience_.clear();
    TurnTo(main);
    ChooseMenuItem(kOpenProject.menu, kOpenProject.item);
    console_.Ping(main);
    display_.EnterPath(display_.WaitForWindow("Open "), project);
}

void RandomUser::Act() {
    const std::vector<TitledWindow> windows = console_.GetWindows();
    if (windows.empty()) return;
    // Forgets the windows that have closed, so that an id that comes up again starts with fresh
    // patience.
    std::erase_if(patience_,
                  [&](auto& entry) { return !std::ranges::count(windows, entry.first, &DisplayWindow::id); });

    // The windows behind a dialog must take no notice.
    const bool stray = OneIn(30);
    const TitledWindow& window = stray ? Pick(windows) : windows.back();
    const WindowKind& kind = KindOf(window);
    TurnTo(window);

    // The stay is set only when the window is first seen. A patience of 2 allows two turns of
    // gestures, and the third brings it to -1 and closes the window. Stray turns do not use it up.
    const auto [entry, arrived] = patience_.try_emplace(window.id, Between(1, kind.longestStay));
    int& patience = entry->second;
    if (arrived && gentle_ && &kind == &kRecording) {
        // Takes need time, and knobs that are still where they were.
        Press(' ');
        console_.Ping(window);
        std::this_thread::sleep_for(kTimeForTakes);
    } else if (stray || --patience >= 0) {
        // Those that come in a burst meet whatever the one before has started.
        do {
            Gesture(window, kind);
        } while (&kind != &kMenu && OneIn(4));
    } else if (&kind == &kMain) {
        // The main window stays open, so it gets a new stay next time instead of counting down
        // further. The reference to its patience is invalid from here on.
        patience_.erase(window.id);
        // It may have been moved or resized, and the places to click are relative to it.
        main_ = window;
        gentle_ ? OpenTask() : OpenSomething();
    } else {
        Close(window, kind);
    }
}

void RandomUser::Leave() {
    const std::vector<TitledWindow> windows = console_.GetWindows();
    if (windows.empty()) return;
    const TitledWindow& window = OneIn(4) ? Pick(windows) : windows.back();
    int& patience = patience_[window.id];
    // Drops what is left of the stay, so that each call counts as one attempt: 7 becomes -1, then
    // -2. IsTrapped reads this count.
    patience = std::min(patience, 0) - 1;
    TurnTo(window);
    Close(window, KindOf(window));
}

/// Every way in has its turn before any is taken again.
void RandomUser::OpenSomething() {
    // One round has 13 entries: the eight menu items, two places to click and three random menu
    // items. They run by way of main_, so they use its position at the time of the click.
    if (entrances_.empty()) {
        for (const MenuItem item : kWindowItems)
            entrances_.push_back([=, this] { ChooseMenuItem(item.menu, item.item); });
        for (const XPoint point : {kRecordButton, kPatchName}) {
            entrances_.push_back([=, this] { Click(OnScreen(main_, point)); });
        }
        entrances_.insert(entrances_.end(), 3,
                          [this] { ChooseMenuItem(Between(1, kMenus - 1), Between(0, kLongestMenu - 1)); });
        std::ranges::shuffle(entrances_, random_);
    }
    entrances_.back()();
    entrances_.pop_back();
}

void RandomUser::OpenTask() {
    if (OneIn(3)) return Click(OnScreen(main_, kRecordButton));
    const auto [menu, item] = Pick(kTaskItems);
    ChooseMenuItem(menu, item);
}

void RandomUser::Close(const TitledWindow& window, const WindowKind& kind) {
    // The ways to close are mixed, so that each gets tried. A kind without an exit falls through
    // to the close box.
    if (OneIn(4)) return Press(OneIn(2) ? XK_Escape : XK_Return);
    if (kind.exit && !OneIn(4)) return Click(OnScreen(window, *kind.exit));
    Note("close box");
    console_.RequestClose(window);
}

void RandomUser::Gesture(const TitledWindow& window, const WindowKind& kind) {
    // Counted before the early returns below. Closing does not count, so a window that has only
    // been closed still is unvisited.
    ++tally_[kind.name];
    if (&kind == &kFileDialog && OneIn(6)) return Enter(OneIn(2) ? project_ : Pick(kTexts));
    if (&kind == &kMenu && !OneIn(4)) return Click(PickPoint(window, kind));
    if (&kind == &kMain && OneIn(6)) return Click(PickPoint(window, kKeyMap));
    if (&kind == &kAlert && gentle_) return Press(XK_Escape);  // it may ask whether to delete samples
    if (&kind == &kMain && OneIn(100)) {
        Note("resize");
        return console_.Resize(window, Between(800, 1200), Between(715, 950));
    }

    // The key is held during the whole gesture and must be released at the end, or it would change
    // the input of later turns. Nothing in between may return.
    const std::optional<std::uint32_t> modifier = OneIn(5) ? std::optional(Pick(kModifiers)) : std::nullopt;
    if (modifier) {
        Note(Format("holding %x", *modifier));
        console_.SetKey(*modifier, true);
    }
    const XPoint point = PickPoint(window, kind);
    // Of 16 equal chances, a plain click has five, a drag four, a key three, and the others one
    // each.
    switch (Between(0, 15)) {
        case 0: Click(point, Between(2, 3)); break;
        case 1:
            Click(point);
            Click(point);
            break;
        case 2:
            // Buttons 4 and 5 are the wheel in X11; the direction stays the same for all turns.
            for (int turns = Between(1, 8), wheel = Between(4, 5); turns > 0; --turns) Click(point, wheel);
            break;
        case 3:
            Click(point);
            Enter(Pick(kTexts));
            break;
        case 4:
        case 5:
        case 6: Press(Pick(kKeys)); break;
        case 7:
        case 8:
        case 9:
        case 10: Drag(window, kind); break;
        default: Click(point);
    }
    if (modifier) console_.SetKey(*modifier, false);
}

int RandomUser::Between(int low, int high) {
    // Both ends are included. The distribution needs low <= high, which fails where a window is
    // too small for an area: in one 400 high, kKeyMap runs from 100 to 60, and the result is 100.
    return std::uniform_int_distribution(low, std::max(low, high))(random_);
}

XPoint RandomUser::PickPoint(const TitledWindow& window, const WindowKind& kind) {
    // A gentle user aims at the waveform whenever a point in the main window is picked this way,
    // others at a favourite one time in three.
    const bool aimed = !kind.favourites.empty() && (OneIn(3) || (gentle_ && &kind == &kMain));
    return PickPoint(window, aimed ? Pick(kind.favourites) : XRect(0, 0, -1, -1));
}

XPoint RandomUser::PickPoint(const TitledWindow& window, XRect area) {
    const XPoint from = OnScreen(window, {area.left, area.top});
    const XPoint to = OnScreen(window, {area.right, area.bottom});
    return {Between(from.x, to.x), Between(from.y, to.y)};
}

// How to do it

void RandomUser::Move(XPoint point) {
    // Noted before it is sent, so that the history includes the input that made the program hang.
    Note(Format("(%d,%d)", point.x, point.y));
    console_.MoveMouse(point.x, point.y);
}

void RandomUser::SetButton(int button, bool down) {
    Note(Format("%s%d", down ? "down" : "up", button));
    console_.SetButton(button, down);
}

void RandomUser::Click(XPoint point, int button) {
    Move(point);
    for (const bool down : {true, false}) SetButton(button, down);
}

/// Now and then with a key or a second button on the way, which may take away what is being dragged.
void RandomUser::Drag(const TitledWindow& window, const WindowKind& kind) {
    XPoint point = PickPoint(window, kind);
    const int button = OneIn(6) ? 3 : 1;
    Move(point);
    SetButton(button, true);
    // The reach is drawn once per drag: most moves go up to 40 pixels each way, but in a third of
    // the drags they may go as far as the window is wide, and so leave it.
    for (int moves = Between(1, 5), reach = OneIn(3) ? window.width : 40; moves > 0; --moves) {
        point = {point.x + Between(-reach, reach), point.y + Between(-reach, reach)};
        Move(point);
        if (OneIn(12)) Press(Pick(kKeys));
        // This may be button 3 while that is the one being dragged with, which releases it early.
        if (OneIn(30)) Click(point, Between(2, 5));
    }
    SetButton(button, false);
}

void RandomUser::Press(std::uint32_t key, int times) {
    Note(Format("key %x*%d", key, times));
    // Even events press and odd ones release. With 0 times nothing is sent, which ChooseMenuItem
    // relies on for the first item.
    for (int event = 0; event < 2 * times; ++event) console_.SetKey(key, event % 2 == 0);
}

void RandomUser::Enter(const std::string& text) {
    if (!gentle_ && !OneIn(4)) Press(XK_BackSpace, kLongestNumber);
    Note('"' + text + '"');
    // Printable ASCII characters have the same numbers as their X11 keysyms, so they can be sent
    // as keys directly.
    for (const char character : text) {
        for (const bool down : {true, false}) console_.SetKey(character, down);
    }
    // Sometimes the text is left unconfirmed, so that the next gesture meets a half-finished
    // entry.
    if (!OneIn(4)) Press(XK_Return);
}

void RandomUser::ChooseMenuItem(int menu, int item) {
    Click(OnScreen(main_, kFirstMenuTitle));
    // The menu bar wraps around: six steps to the right lead back to the first menu, now with its
    // first item selected. Project opening, {1, 1}, takes one step right, one down and Return.
    Press(XK_Right, menu == 0 ? kMenus : menu);  // a menu that is reached by key has its first item selected
    Press(XK_Down, item);
    Press(XK_Return);
}

void RandomUser::TurnTo(const TitledWindow& window) {
    history_.push_back(Format("%s at (%d,%d):", std::string(KindOf(window).name).c_str(), window.x, window.y));
    // Keeps the last 20 turns, each a line that begins with the kind and place of its window.
    if (history_.size() > kHistoryLength) history_.pop_front();
    if (!window.popUp) console_.Focus(window);
}

// What was done

bool RandomUser::IsTrapped() const {
    // True from the 301st failed attempt to close one window.
    return std::ranges::any_of(patience_, [](const auto& entry) { return entry.second < -kMaxAttemptsToLeave; });
}

std::string RandomUser::GetTally() const {
    std::string text;
    for (const auto& [name, gestures] : tally_) text += Format("%8d %s\n", gestures, std::string(name).c_str());
    return text;
}

std::vector<std::string_view> RandomUser::GetUnvisited() const {
    std::vector<std::string_view> names;
    for (const WindowKind& kind : kDialogs) {
        if (!tally_.contains(kind.name)) names.push_back(kind.name);
    }
    return names;
}

std::string RandomUser::GetHistory() const {
    std::string text;
    for (const std::string& line : history_) text += line + '\n';
    return text;
}

}  // namespace vorlane::test
