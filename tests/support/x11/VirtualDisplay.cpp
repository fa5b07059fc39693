/*
 * Starts an Xvfb server and works its windows by running a command line tool for each step:
 * xdotool for searches, mouse and keys, import for screenshots. The constructor waits for the
 * display name, which every tool then gets through its environment. Search turns xdotool's text
 * into windows, and the waiting functions repeat it until the wanted state shows. Failures are
 * reported to the running test without ending it, so a caller may get an empty window back.
 */
#include "support/x11/VirtualDisplay.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include <gtest/gtest.h>

#include "support/WaitUntil.h"
#include "util/Text.h"

namespace vorlane::test {
namespace {

/// The server picks a free display, and prints its number on a line of its own when it is ready.
std::string FindDisplayName(const std::string& output) {
    std::istringstream lines(output);
    // Reaching the end of the text means that the line has no line break yet and may be half
    // printed: "1" could still become "12". Such a line is left for the next look.
    for (std::string line; std::getline(lines, line) && !lines.eof();) {
        // Only a line made up of digits counts, so messages of the server are passed over; "3"
        // gives ":3".
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) return ':' + line;
    }
    return {};
}

// xdotool takes a regular expression, so special characters are escaped: "Take (1)" becomes "^Take
// \(1\)". An empty title gives "^", which matches every title.
std::string PatternForStart(std::string_view title) {
    std::string pattern = "^";
    for (const char character : title) {
        if (std::string_view("\\.[]()*+?{}|^$").find(character) != std::string_view::npos) pattern += '\\';
        pattern += character;
    }
    return pattern;
}

}  // namespace

VirtualDisplay::VirtualDisplay(int width, int height)
    : server_({"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen", "0",
               Format("%dx%dx24", width, height)}) {
    const auto settled = [&] {
        name_ = FindDisplayName(server_.GetOutput());
        // A server that has ended stops the wait too, so its output is reported without waiting
        // out the time limit.
        return !name_.empty() || !server_.IsRunning();
    };
    EXPECT_TRUE(WaitUntil(settled) && !name_.empty()) << "Xvfb did not start: " << server_.GetOutput();
}

// The exit code is not looked at; a failed command shows only in what it printed.
std::string VirtualDisplay::Xdotool(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), "xdotool");
    return Run(arguments, GetEnvironment()).output;
}

// Windows

std::vector<DisplayWindow> VirtualDisplay::Search(const std::string& titlePattern) const {
    // The search breaks off when a window goes while it is being looked at.
    std::string found;
    EXPECT_TRUE(WaitUntil([&] {
        // A depth of 1 takes in the root and its direct children, the top-level windows. "%@" asks
        // for the geometry of all that were found.
        found = Xdotool({"search", "--onlyvisible", "--maxdepth", "1", "--name", titlePattern, "getwindowgeometry",
                         "--shell", "%@"});
        return found.find("X Error") == std::string::npos;
    })) << found;
    std::istringstream lines(found);
    // The root can be among the matches. Its id is fetched here so that it can be left out below,
    // and comes with a line break, hence the one added in the comparison.
    const std::string root = Xdotool({"search", "--maxdepth", "0", "--name", ".*"});

    std::vector<DisplayWindow> windows;
    DisplayWindow window;
    for (std::string line; std::getline(lines, line);) {
        // Begins a new window and resets the other fields. Every following line is tried against
        // each pattern, and sscanf leaves a field alone when its name doesn't match. HEIGHT comes
        // after the others and completes the window.
        if (line.starts_with("WINDOW=")) window = {.id = line.substr(line.find('=') + 1)};
        std::sscanf(line.c_str(), "X=%d", &window.x);
        std::sscanf(line.c_str(), "Y=%d", &window.y);
        std::sscanf(line.c_str(), "WIDTH=%d", &window.width);
        const bool complete = std::sscanf(line.c_str(), "HEIGHT=%d", &window.height) == 1;
        if (complete && window.id + '\n' != root) windows.push_back(window);
    }
    return windows;
}

std::vector<DisplayWindow> VirtualDisplay::GetWindows() const {
    return Search(".*");
}

DisplayWindow VirtualDisplay::WaitForWindow(std::string_view title) const {
    std::vector<DisplayWindow> windows;
    // The last match is the frontmost one. The assignment within the condition keeps the result of
    // the successful search for the return.
    if (WaitUntil([&] { return !(windows = Search(PatternForStart(title))).empty(); })) return windows.back();
    ADD_FAILURE() << "no window \"" << title << '"';
    return {};
}

DisplayWindow VirtualDisplay::WaitForWindowAbove(const DisplayWindow& window) const {
    std::vector<DisplayWindow> windows;
    const auto covered = [&] {
        windows = GetWindows();
        // Goes only by which window is in front, so another one that was there already counts as
        // well.
        return !windows.empty() && windows.back().id != window.id;
    };
    if (WaitUntil(covered)) return windows.back();
    ADD_FAILURE() << "no window opened above " << window.id;
    return {};
}

bool VirtualDisplay::IsShowing(const DisplayWindow& window) const {
    // Compares ids alone, because a window may have moved or changed size since it was found.
    return std::ranges::count(GetWindows(), window.id, &DisplayWindow::id) != 0;
}

void VirtualDisplay::WaitUntilGone(const DisplayWindow& window) const {
    EXPECT_TRUE(WaitUntil([&] { return !IsShowing(window); })) << "window " << window.id << " stays open";
}

void VirtualDisplay::SaveScreenshot(const std::string& path, const DisplayWindow& window) const {
    std::vector<std::string> command{"import", "-silent", "-window", "root"};
    if (window) {
        // The signs are part of the offset: 300 by 200 at (10, -5) gives "300x200+10-5". The
        // picture is cut from the whole screen, so whatever covers the window shows in it.
        command.insert(command.end(),
                       {"-crop", Format("%dx%d%+d%+d", window.width, window.height, window.x, window.y), "+repage"});
    }
    // The prefix sets the format whatever the file's extension.
    command.push_back("png:" + path);
    const RunResult result = Run(command, GetEnvironment());
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

// Input

void VirtualDisplay::MoveMouse(const DisplayWindow& window, int x, int y) const {
    Xdotool({"mousemove", "--window", window.id, std::to_string(x), std::to_string(y)});
}

void VirtualDisplay::Click(const DisplayWindow& window, int x, int y, int button) const {
    MoveMouse(window, x, y);
    Xdotool({"click", std::to_string(button)});
}

void VirtualDisplay::Drag(const DisplayWindow& window, int fromX, int fromY, int toX, int toY) const {
    MoveMouse(window, fromX, fromY);
    Xdotool({"mousedown", "1"});
    // The pointer jumps to the end in one step while the button is down.
    MoveMouse(window, toX, toY);
    Xdotool({"mouseup", "1"});
}

void VirtualDisplay::Focus(const DisplayWindow& window) const {
    // Waits until the window really has the focus; keys sent earlier could go elsewhere.
    Xdotool({"windowfocus", "--sync", window.id});
}

void VirtualDisplay::PressKeys(const std::vector<std::string>& keys) const {
    for (const std::string& key : keys) Xdotool({"key", key});
}

void VirtualDisplay::Type(std::string_view text) const {
    // Without "--", text that begins with a dash would be read as an option.
    Xdotool({"type", "--", std::string(text)});
}

void VirtualDisplay::EnterPath(const DisplayWindow& dialog, std::string_view path) const {
    // On a loaded machine the dialog now and then stays open after Return; the path is then entered afresh.
    constexpr int kAttempts = 4;
    constexpr std::chrono::seconds kPatience{15};
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        Focus(dialog);
        // Selects what is in the field, left from an earlier attempt for instance, so that typing
        // replaces it.
        PressKeys({"ctrl+a"});
        Type(path);
        PressKeys({"Return"});
        // WaitUntilGone would fail the test at the first timeout. Here only the last of four
        // attempts does, after up to a minute of waiting.
        if (WaitUntil([&] { return !IsShowing(dialog); }, kPatience)) return;
    }
    ADD_FAILURE() << "the file dialog does not take " << path;
}

}  // namespace vorlane::test
