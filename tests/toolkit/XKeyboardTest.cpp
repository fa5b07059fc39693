/*
 * Tests an on-screen piano: which note and velocity belong to a pixel, how keys are drawn and
 * which commands a click sends. Piano supplies the key range and the marks through the control's
 * hooks; tests change its public fields and then show or redraw it. Mouse helpers drive the
 * control and TakeCommands hands over what the window received since the last call. Screenshots
 * are compared with GetKeyValue, so drawing and hit testing have to agree.
 */
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/toolkit/ToolkitTest.h"
#include "toolkit/controls/KeyboardLayout.h"
#include "toolkit/controls/XKeyboard.h"
#include "util/Text.h"

namespace vorlane::test {
namespace {

constexpr int kId = 7;
constexpr XColor kSoundingWhite{120, 120, 200};
constexpr XColor kSoundingBlack{60, 60, 160};
constexpr XColor kMark{255, 0, 0};

// The overrides read the fields on each call, so a test can change the range or the marks after
// the control has been made.
class Piano : public XKeyboard {
public:
    using XKeyboard::XKeyboard;

    int low = 60;
    int high = 79;
    std::set<int> marks;

protected:
    int OnGetLoKey() const override { return low; }
    int OnGetHiKey() const override { return high; }
    bool OnGetNote(int note) const override { return marks.contains(note); }
    void OnSetNote(int note, bool marked) override {
        // Erasing first covers both states: an unmarked note is done here, a marked one goes back
        // in.
        marks.erase(note);
        if (marked) marks.insert(note);
    }
};

/// Two octaves from C3, with white keys 20 pixels wide.
class Keyboard : public ToolkitTest {
protected:
    // 280 pixels hold 14 white keys of 20, so the layout runs on to note 83 although the range
    // ends at 79. From x = 240 on there is no key to play.
    Piano* piano = window.Add<Piano>({10, 10, 289, 50}, kId);
};

TEST_F(Keyboard, PlaysOneNoteFromPressToRelease) {
    window.Show();
    PressMouse(*piano, 5, 0);
    EXPECT_THAT(Pixel(*piano, 5, 10), IsColor(kSoundingWhite));
    MoveMouse(*piano, 70, 30);
    ReleaseMouse(*piano, 70, 30);
    EXPECT_THAT(Pixel(*piano, 5, 10), IsColor(kWhite));
    // The move to x = 70 lies over another key, yet it sends nothing and the release still names
    // note 60, with velocity 0.
    EXPECT_EQ(window.TakeCommands(), (SentList{{kId, 60, 127}, {kId, 60, 0}}));

    Click(*piano, 270, 30);  // beyond the range
    piano->SetWorkingMode(XKeyboard::WorkingMode::kInactive);
    Click(*piano, 5, 30);
    EXPECT_EQ(window.TakeCommands(), SentList{});
}

TEST_F(Keyboard, FindsTheKeyAndTheVelocityUnderThePointer) {
    // Velocity starts at 127 and loses 2 per pixel on a white key and 4 on a black one, so y = 10
    // gives 107 or 87. Black keys end at y = 20 and white ones at y = 40, where both are down to
    // 47.
    const struct {
        int x, y, note, velocity;
    } cases[] = {
        {14, 0, 60, 127}, {15, 0, 61, 127},  {25, 10, 61, 87},  {26, 10, 62, 107},
        {19, 20, 61, 47}, {19, 21, 60, 85},  {20, 40, 62, 47},  {59, 0, 64, 127},
        {60, 0, 65, 127}, {139, 0, 71, 127}, {140, 0, 72, 127}, {240, 0, XKeyboard::kNoNote, 127},
    };
    for (const auto& [x, y, note, velocity] : cases) {
        const XKeyboard::KeyValue key = piano->GetKeyValue(x, y);
        EXPECT_EQ(std::pair(key.note, key.velocity), std::pair(note, velocity)) << x << ", " << y;
    }
}

TEST_F(Keyboard, HasOnlyWhiteKeysInItsLowerHalfAtAnyWidth) {
    for (int width = 700; width < 710; ++width) {
        // Notes 24 to 83 have 35 white keys: 700 pixels give them 20 each, while the other nine
        // widths leave a remainder that rounding has to spread.
        const auto layout = KeyboardLayout::OfOctaves({0, 0, width - 1, 39}, 24, 83);
        for (int x = 0; x < width; ++x) {
            ASSERT_FALSE(KeyboardLayout::IsBlack(layout.GetNoteAt(x, 30))) << x << " of " << width;
        }
    }
}

TEST_F(Keyboard, DrawsEveryKeyWhereItIsHit) {
    piano->low = 36;
    piano->high = 71;
    window.Show();
    for (int note = piano->low; note <= piano->high; ++note) {
        piano->AllNoteOff();
        piano->Play(note, 100);
        piano->Redraw();

        const Screenshot shot(*piano);
        const auto white = shot.BoundsOf(kSoundingWhite);
        // The black colour is looked for only when the white one is missing; value() throws if the
        // key was drawn in neither.
        const XRect key = white ? *white : shot.BoundsOf(kSoundingBlack).value();
        for (const int y : {key.top, key.bottom})
            EXPECT_EQ(piano->GetKeyValue((key.left + key.right) / 2, y).note, note);
    }
}

TEST_F(Keyboard, EveryPixelOfADrawnKeyPlaysThatKey) {
    for (const auto& [width, zoom] : {std::pair{703, true}, {703, false}, {457, true}, {1000, false}, {281, true}}) {
        RecordingWindow wide(width + 20, 80);
        Piano& keys = *wide.Add<Piano>({10, 10, width + 9, 50}, kId);
        keys.SetZoom(zoom);
        keys.low = zoom ? 24 : 0;
        keys.high = zoom ? 83 : 119;
        wide.Show();

        std::vector<std::string> misplaced;
        for (int note = keys.low; note <= keys.high; ++note) {
            keys.AllNoteOff();
            keys.Play(note, 100);
            keys.Redraw();
            const Screenshot shot(keys);
            const XColor sounding = KeyboardLayout::IsBlack(note) ? kSoundingBlack : kSoundingWhite;
            int drawn = 0;
            // Rows 20 and 21 lie on either side of the black keys' lower end; 0 and 40 are the
            // first and last rows.
            for (const int y : {0, 19, 20, 21, 40}) {
                for (int x = 0; x < width; ++x) {
                    if (shot.At(x, y) != sounding) continue;
                    ++drawn;
                    if (const int hit = keys.GetKeyValue(x, y).note; hit != note) {
                        misplaced.push_back(Format("%d at (%d, %d) plays %d", note, x, y, hit));
                    }
                }
            }
            // A key that was not drawn has no pixel to misplace and would pass without this check.
            EXPECT_GT(drawn, 0) << note;
        }
        EXPECT_THAT(misplaced, testing::IsEmpty()) << width << (zoom ? " zoomed" : "");
    }
}

TEST_F(Keyboard, TheFirstColumnOfARangePlaysItsLowestKey) {
    RecordingWindow wide(720, 80);
    Piano& keys = *wide.Add<Piano>({0, 0, 702, 40}, kId);
    keys.SetZoom(false);
    keys.low = 48;
    wide.Show();
    // Without zoom, 70 white keys share 703 pixels. Note 48 has 28 of them before it and starts at
    // 28 * 703 / 70 = 281.2, so in column 281. Its velocity is 127 - 2 * 30 = 67.
    Click(keys, 281, 30);  // where the key of the range's lowest note is drawn
    EXPECT_EQ(wide.TakeCommands(), (SentList{{kId, 48, 67}, {kId, 48, 0}}));
}

TEST_F(Keyboard, FlipsMarksInToggleMode) {
    piano->SetWorkingMode(XKeyboard::WorkingMode::kToggle);
    window.Show();

    Click(*piano, 30, 30);
    EXPECT_EQ(piano->marks, std::set{62});
    // Key 62 covers x from 20 to 39, and its mark keeps two pixels away from both sides and from
    // the last row, 40.
    EXPECT_EQ(Screenshot(*piano).BoundsOf(kMark), XRect(22, 28, 37, 38));
    Click(*piano, 30, 30);
    Click(*piano, 270, 30);
    EXPECT_EQ(Screenshot(*piano).Count(kMark), 0);
    EXPECT_EQ(window.TakeCommands(), (SentList{{kId, 62, 1}, {kId, 62, 0}}));
}

TEST_F(Keyboard, PlaysOnlyMidiNotesWhateverItsRange) {
    window.Show();
    piano->Play(-1, 1);
    piano->Play(128, 1);
    for (const auto& [low, high] : {std::pair{-1, 500}, {0, 127}, {80, 20}, {200, 300}}) {
        piano->low = low;
        piano->high = high;
        piano->Redraw();
        for (const int x : {0, 140, 279}) Click(*piano, x, 30);
    }
    const SentList commands = window.TakeCommands();
    // A click that plays sends a press and a release, so 8 stands for four of the twelve clicks.
    // The exact count also keeps the loop below from passing on an empty list.
    EXPECT_EQ(commands.size(), 8u);
    for (const Sent& sent : commands) EXPECT_THAT(sent.a, testing::AllOf(testing::Ge(0), testing::Le(127)));
}

}  // namespace
}  // namespace vorlane::test
