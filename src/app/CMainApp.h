#pragma once

#include <memory>

#include "app/Devices.h"
#include "toolkit/XApp.h"

namespace vorlane {

class WMain;

/// The program: it loads the preferences and the templates, opens the main window, and saves the templates at the end.
/// A Globals must exist from OnStart to OnExit.
class CMainApp : public XApp {
public:
    explicit CMainApp(BackEnds backEnds);
    ~CMainApp() override;

protected:
    void OnStart() override;
    void OnExit() override;

    std::unique_ptr<WMain> main_;

private:
    BackEnds backEnds_;
};

}  // namespace vorlane
