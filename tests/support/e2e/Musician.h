#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "project/MyProject.h"
#include "support/Process.h"
#include "support/Signals.h"
#include "support/x11/VirtualDisplay.h"

namespace vorlane::test {

/// Works the real program on a display of its own, with mouse and keys alone. Start a JackServer first.
///
/// Each step waits for its effect, and fails the test if that does not come.
class Musician {
public:
    /// The middle of each toolbar button.
    enum class Tool {
        kNew = 25,
        kOpen = 72,
        kRecord = 180,
        kAutoLoop = 247,
        kPlayer = 311,
        kConvert = 378,
        kConvertAll = 452
    };

    /// The middle of each title in the menu bar.
    enum class Menu { kVorlane = 32, kFile = 80, kProgram = 130, kLoop = 184, kOptions = 236, kHelp = 287 };

    /// The Quick Editor's faders.
    struct Mapping {
        int lowKey;
        int highKey;
        int notePattern;
        int velocities;
    };

    /// Empties `build/<preset>/e2e/<name>`, which serves as the home folder and keeps the screenshots.
    explicit Musician(const std::string& name);

    /// The path of something in that folder.
    std::string operator/(std::string_view name) const { return folder_ + "/" + std::string(name); }
    const VirtualDisplay& Display() const { return display_; }
    const DisplayWindow& Main() const { return main_; }
    Process& Program() { return *program_; }

    // The main window

    void Start();
    /// With a script that starts the program in its turn.
    void Start(const std::string& program);
    /// With Ctrl+Q. The program must end with success.
    void Quit();
    /// Clicks until the button's window opens: a button is disabled while a project is being checked.
    DisplayWindow Open(Tool tool);
    /// Picks an item, counted from 0 without the separators, and returns the window that it opens.
    DisplayWindow Open(Menu menu, int item);
    /// The window that has opened, or is about to, in front of the main one.
    DisplayWindow AwaitDialog() const;
    /// Returns the settings window.
    DisplayWindow NewProject(const std::string& path);
    void OpenProject(const std::string& path);

    // The settings window

    /// Opens the list at this point and presses these keys in it, and then Return.
    void Choose(const DisplayWindow& window, int x, int y, const std::vector<std::string>& keys);
    void ChooseMidiOutput(const DisplayWindow& settings, const std::vector<std::string>& keys);
    void SetMapping(const DisplayWindow& settings, const Mapping& mapping);
    void CloseSettings(const DisplayWindow& settings);

    // The task windows

    /// Turns Max Rec down from its first value.
    void LimitTakes(const DisplayWindow& recorder, int seconds);
    /// Switches the compressor on and turns its Gain from 0 dB to this.
    void SetGain(const DisplayWindow& recorder, int decibels);
    void StartRecording(const DisplayWindow& recorder);
    /// Runs the search over all samples and closes the window.
    void LoopAll(const DisplayWindow& looper);
    /// Converts to the format whose tab is at this x, into `Vorlane_folder`.
    void Convert(const DisplayWindow& exporter, int formatX);
    /// As a window manager does for the close box.
    void Close(const DisplayWindow& window);

    // Looking

    /// As `<name>.png` in the folder, once the window has been drawn.
    void Screenshot(const std::string& name, const DisplayWindow& window) const;
    /// The RGB bytes of a part of the window.
    std::string Pixels(const DisplayWindow& window, int x, int y, int width, int height) const;
    /// What the project file says now, read from a copy. Null if that does not load.
    static std::unique_ptr<MyProject> ReadProject(const std::string& path);
    /// Over all its programs.
    static int CountTakes(const std::string& path);
    /// The audio in a take's file, interleaved. Empty if that does not open.
    static Signal ReadTake(const std::string& path);

private:
    void WaitUntilDrawn(const DisplayWindow& window) const;

    std::string folder_;
    VirtualDisplay display_;
    std::optional<Process> program_;
    DisplayWindow main_;
};

}  // namespace vorlane::test
