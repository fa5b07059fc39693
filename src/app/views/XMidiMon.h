#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/XControl.h"

namespace vorlane {

/// Lists the latest MIDI events in words, the newest at the top.
///
/// UI thread only: a MIDI callback posts its event to the window. Nothing here redraws.
class XMidiMon : public XControl {
public:
    static constexpr std::size_t kMaxEvents = 50;

    struct Line {
        std::string channel;
        std::string kind;
        std::string value;

        bool operator==(const Line&) const = default;
    };

    XMidiMon(XContainer& owner, XRect rect);

    void Reset() { events_.clear(); }
    /// Channels count from 0.
    void AddMidiCtrl(int channel, int controller, int value) { Push({channel, Kind::kControl, controller, value}); }
    void AddMidiProg(int channel, int program) { Push({channel, Kind::kProgram, program, 0}); }
    void AddMidiNote(int channel, int note, int velocity) { Push({channel, Kind::kNote, note, velocity}); }

    void SetControlLabel(int controller, std::string_view text);
    /// Gives every controller its usual name, or else its number.
    void InitControlLabel();
    /// Drawn behind the text, at the top left.
    void SetPic(std::string_view name) { picture_.Load(name); }

    /// What the view shows: as many events as fit.
    std::vector<Line> GetLines() const;

protected:
    void OnDraw(XDrawLib& lib) override;

private:
    static constexpr int kControllers = 128;

    enum class Kind { kControl, kProgram, kNote };

    struct Event {
        int channel = 0;
        Kind kind = Kind::kControl;
        int number = 0;
        int value = 0;
    };

    void Push(Event event);
    Line Describe(const Event& event) const;

    XPic picture_;
    std::array<std::string, kControllers> controlLabels_;
    std::deque<Event> events_;  ///< The newest first.
};

}  // namespace vorlane
