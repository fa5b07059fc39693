#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/x11/Console.h"
#include "toolkit/XRect.h"
#include "toolkit/XRegn.h"

namespace vorlane::test {

/// Clicks, drags and types at random in Vorlane. It knows just enough to get into each window, to start the work that
/// is done there, and to get out again.
///
/// The seed fixes its choices, but not what the program happens to show at the time: a run does not repeat exactly.
class RandomUser {
public:
    struct WindowKind;

    RandomUser(const VirtualDisplay& display, const Console& console, unsigned seed);

    /// For a program that has just started. The project is opened first, and typed into file dialogs later.
    /// A `gentle` user leaves the mapping and the devices alone, so that there is work for the other windows to do.
    void Begin(const TitledWindow& main, const std::string& project, bool gentle);
    /// A gesture or a few, mostly in the frontmost window.
    void Act();
    /// One step towards quitting.
    void Leave();

    /// Whether some window stays open whatever is done to close it.
    bool IsTrapped() const;
    /// The gestures made in each kind of window.
    std::string GetTally() const;
    /// The kinds of window that always can be reached, and were not.
    std::vector<std::string_view> GetUnvisited() const;
    /// The last turns, a line for each.
    std::string GetHistory() const;

private:
    int Between(int low, int high);
    bool OneIn(int count) { return Between(1, count) == 1; }
    const auto& Pick(const auto& choices) { return choices[Between(0, static_cast<int>(std::size(choices)) - 1)]; }
    XPoint PickPoint(const TitledWindow& window, const WindowKind& kind);
    XPoint PickPoint(const TitledWindow& window, XRect area);

    void Gesture(const TitledWindow& window, const WindowKind& kind);
    void OpenSomething();
    void OpenTask();
    void Close(const TitledWindow& window, const WindowKind& kind);

    void Move(XPoint point);
    void SetButton(int button, bool down);
    void Click(XPoint point, int button = 1);
    void Drag(const TitledWindow& window, const WindowKind& kind);
    void Press(std::uint32_t key, int times = 1);
    void Enter(const std::string& text);
    void ChooseMenuItem(int menu, int item);
    void TurnTo(const TitledWindow& window);
    void Note(const std::string& text) { history_.back() += ' ' + text; }

    const VirtualDisplay& display_;
    const Console& console_;
    std::mt19937 random_;

    DisplayWindow main_;
    std::string project_;
    bool gentle_ = false;
    std::map<std::string, int> patience_;  ///< By open window: turns until it is left; below 0, attempts to leave.
    std::vector<std::function<void()>> entrances_;
    std::map<std::string_view, int> tally_;
    std::deque<std::string> history_;
};

}  // namespace vorlane::test
