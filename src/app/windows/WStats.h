#pragma once

#include "project/CMapping.h"
#include "toolkit/XWindow.h"
#include "util/XMessenger.h"

namespace vorlane {

class XHistoSamp;
class XTable;

/// Charts the level and the length of the current program's samples, a velocity at a time, so that a bad take stands
/// out. The parent window is told of the sample that the user points at, with kMainSelectSample.
///
/// The project must have a program.
class WStats : public XWindow, XMessenger {
public:
    enum CommandId : int { kVelocityList = 101, kChart = 102 };

    WStats();

protected:
    void OnCreate() override;
    void OnShow() override;
    void OnCommand(int command, int a, int b) override;

private:
    void ShowVelocity(int row);
    void PickKey(int column);
    void TellParent() const;

    XTable* velocityList_ = nullptr;
    XHistoSamp* chart_ = nullptr;
    CMapping::Cell current_;
};

}  // namespace vorlane
