#pragma once

#include "toolkit/XWindow.h"

namespace vorlane {

class XListChannel;
class XListPatch;

/// Chooses the patch that the current program selects on each MIDI channel. A choice goes to the MIDI bus as if it had
/// been received, and so reaches both the sound source and the main window, which stores it in the program.
///
/// The project must have a program.
class WPatchList : public XWindow {
public:
    enum CommandId : int {
        kChannelList = 100,
        kPatchGrid = 101,
        kGeneralNames = 102,
        kNumberedNames = 103,
        kLoadNames = 104,
        kClose = 105,
    };

    WPatchList();

protected:
    void OnCreate() override;
    void OnShow() override;
    void OnCommand(int command, int a, int b) override;

private:
    static constexpr int kNoChannel = -1;

    void ShowChannel(int channel);
    void ChoosePatch(int patch);
    int GetStoredPatch() const;

    XListChannel* channelList_ = nullptr;
    XListPatch* patchGrid_ = nullptr;
    int channel_ = kNoChannel;
};

}  // namespace vorlane
