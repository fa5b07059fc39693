/*
 * Runs the program on Qt: event loops, timers, windows, menus, file dialogs and the opening of
 * links. Whatever depends on the QApplication's lifetime sits in a Session, which is made after
 * the platform is chosen and must be destroyed before the process exits. Timers, deferred
 * functions and the watched descriptor all call back from the event loop. Modal loops and file
 * dialogs first take away the busy cursor. File names pass through QFile's encoding, while other
 * text is UTF-8.
 */
#include "platform/qt/QtWindowSystem.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QProcess>
#include <QScreen>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <array>
#include <clocale>
#include <cstdlib>
#include <list>

#include <unistd.h>

#include "platform/Folders.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtWindow.h"

namespace vorlane::platform {
namespace {

constexpr const char* kProgramName = "vorlane";

/// Plug-in editors are X11 windows, and only X11 lets a program place its own.
void PreferX11() {
    // A platform that the user has set is kept, and without an X display the choice is left to Qt.
    if (qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
}

class QtTimer final : public Timer {
public:
    QtTimer(std::chrono::milliseconds interval, std::function<void()> function) {
        timer_->callOnTimeout(std::move(function));
        timer_->start(interval);
    }
    // Stopped here because the deletion comes later, and the function must not be called in
    // between.
    ~QtTimer() override { timer_->stop(); }

private:
    // Deleted later, as the function may destroy its own timer while it runs.
    std::unique_ptr<QTimer, DeleteLater> timer_{std::make_unique<QTimer>().release()};
};

QString StartFolder(const std::string& wanted) {
    for (const QString& folder :
         {QFile::decodeName(wanted.c_str()), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)}) {
        // A wanted folder that is empty or no longer exists fails this test, and the documents
        // folder is tried next.
        if (QFileInfo(folder).isDir()) return folder;
    }
    return QDir::homePath();
}

void SetUp(QFileDialog& dialog, const FileRequest& request) {
    QStringList filters;
    for (const auto& [description, extension] : request.filters) {
        // The description "Song" with the extension "abc" gives "Song (*.abc)", the form from
        // which Qt reads the pattern.
        filters.append(ToQt(description + " (*." + extension + ")"));
    }
    if (!filters.empty()) dialog.setNameFilters(filters);

    switch (request.kind) {
        case FileRequest::Kind::kOpenOne: dialog.setFileMode(QFileDialog::ExistingFile); break;
        case FileRequest::Kind::kOpenSeveral: dialog.setFileMode(QFileDialog::ExistingFiles); break;
        case FileRequest::Kind::kSave:
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            // The dialog returns the name of an existing file without a question, so asking is up
            // to the caller.
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
            break;
        case FileRequest::Kind::kFolder:
            dialog.setFileMode(QFileDialog::Directory);
            dialog.setOption(QFileDialog::ShowDirsOnly);
            break;
    }
}

}  // namespace

struct QtWindowSystem::Session {
    ~Session() {
        for (const auto& opener : openers) {
            // Otherwise the end of the killed process would run the handler from OpenUrl, which
            // erases from the list that this loop goes through.
            QObject::disconnect(opener.get(), nullptr, nullptr, nullptr);
            opener->kill();  // a viewer that it has started lives on
            opener->waitForFinished();
        }
        openers.clear();
        // Clearing the list only requests the deletions. They are carried out here, while the
        // application, a member, still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The order of the members counts. QApplication keeps references to the argument count and the
    // arguments, so these come before it and outlive it; the notifier and the openers come after
    // it and go first.
    std::string programName = kProgramName;
    int argumentCount = 1;
    std::array<char*, 2> arguments{programName.data(), nullptr};
    QApplication application{argumentCount, arguments.data()};

    QSocketNotifier notifier{QSocketNotifier::Read};
    std::function<void()> onReadable;

    /// The desktop's openers that are still running.
    std::list<std::unique_ptr<QProcess, DeleteLater>> openers;
};

bool QtWindowSystem::HasDisplay() {
    // One variable that is set and not empty is enough.
    return !std::ranges::all_of(std::array{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                                qEnvironmentVariableIsEmpty);
}

QtWindowSystem::QtWindowSystem() {
    // Must come before the session, as Qt reads the variable when the QApplication is constructed.
    PreferX11();
    session_ = std::make_unique<Session>();
    std::setlocale(LC_NUMERIC, "C");  // Qt has just taken the user's, and numbers in files must not follow it
    // Otherwise Qt would end Run by itself when the last window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setDesktopFileName(kProgramName);
    QApplication::setWindowIcon(QIcon(QFile::decodeName((ResourceFolder() + "/vorlane.png").c_str())));
    QObject::connect(&session_->notifier, &QSocketNotifier::activated, [this] {
        const std::function<void()> function = session_->onReadable;  // a copy: it may replace itself
        function();
    });
}

QtWindowSystem::~QtWindowSystem() = default;

void QtWindowSystem::Run() {
    QApplication::exec();
}

void QtWindowSystem::RunModalLoop(Window& window) {
    // The wait cursor would otherwise stay over a window that is waiting for the user.
    SetBusy(false);
    static_cast<QtWindow&>(window).RunModalLoop();
}

// Does not return. As std::exit does not unwind the stack, local objects of the callers are not
// destroyed.
void QtWindowSystem::EndProcess() {
    session_.reset();  // Qt's threads must have ended before its static objects go
    std::exit(EXIT_SUCCESS);
}

void QtWindowSystem::CallLater(std::function<void()> function) {
    // Queued even when called from the application's own thread, so the function runs after the
    // current handler has returned.
    QMetaObject::invokeMethod(&session_->application, std::move(function), Qt::QueuedConnection);
}

void QtWindowSystem::WatchDescriptor(int descriptor, std::function<void()> function) {
    session_->onReadable = std::move(function);
    // For the same descriptor, replacing the function is enough.
    if (session_->notifier.socket() == descriptor) return;
    session_->notifier.setSocket(descriptor);
    // Setting the socket switches the notifier off.
    session_->notifier.setEnabled(true);
}

std::unique_ptr<Timer> QtWindowSystem::StartTimer(std::chrono::milliseconds interval, std::function<void()> function) {
    return std::make_unique<QtTimer>(interval, std::move(function));
}

std::unique_ptr<Window> QtWindowSystem::CreateWindow(WindowStyle style, WindowEvents& events) {
    return std::make_unique<QtWindow>(style, events);
}

std::vector<Rect> QtWindowSystem::GetScreens() const {
    std::vector<Rect> screens;
    for (const QScreen* screen : QApplication::screens()) {
        // The part of the screen that panels and docks leave free.
        const QRect area = screen->availableGeometry();
        screens.push_back({area.x(), area.y(), area.width(), area.height()});
    }
    return screens;
}

std::unique_ptr<Picture> QtWindowSystem::LoadPicture(const std::string& path) {
    const QImage image(QFile::decodeName(path.c_str()), "PNG");
    return image.isNull() ? nullptr : std::make_unique<QtPicture>(image);
}

int QtWindowSystem::GetTextWidth(std::string_view text, Font font) {
    // The fraction is cut off: 41.8 gives 41.
    return static_cast<int>(QFontMetricsF(ToQt(font)).horizontalAdvance(ToQt(text)));
}

std::optional<int> QtWindowSystem::PopUpMenu(Window& window, std::span<const MenuItem> items, Point position) {
    QMenu menu(&static_cast<QtWindow&>(window).GetWidget());
    menu.setStyleSheet(QStringLiteral("QMenu { menu-scrollable: 1; }"));  // a long list scrolls, in one column
    FillMenu(menu, items);
    QAction* const chosen = menu.exec(ToQt(position));
    if (!chosen) return std::nullopt;
    // FillMenu adds one action per item, separators included, so the position in the menu is the
    // index in items: for A, a separator and B, choosing B gives 2.
    return static_cast<int>(menu.actions().indexOf(chosen));
}

std::vector<std::string> QtWindowSystem::ChooseFiles(const FileRequest& request) {
    SetBusy(false);
    // Noted before the dialog opens, since the dialog then becomes the active window itself.
    QWidget* const parent = QApplication::activeWindow();
    QFileDialog dialog(parent, ToQt(request.title), StartFolder(request.folder));
    SetUp(dialog, request);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (parent) parent->activateWindow();
    if (!accepted) return {};

    std::vector<std::string> paths;
    for (const QString& path : dialog.selectedFiles()) paths.push_back(QFile::encodeName(path).toStdString());
    return paths;
}

void QtWindowSystem::SetBusy(bool busy) {
    // Qt stacks override cursors. This check keeps at most one of them, so a single call with
    // false undoes any number with true.
    if (busy == (QApplication::overrideCursor() != nullptr)) return;
    busy ? QApplication::setOverrideCursor(Qt::WaitCursor) : QApplication::restoreOverrideCursor();
}

std::string QtWindowSystem::GetClipboardText() {
    return QApplication::clipboard()->text().toStdString();
}

void QtWindowSystem::OpenUrl(const std::string& url, std::function<void()> failed) {
    // A leading slash marks a path in the file system's encoding; anything else is taken as a URL.
    const QString target = url.starts_with('/') ? QFile::decodeName(url.c_str()) : ToQt(url);
    const auto openWithQt = [target] {
        return QDesktopServices::openUrl(target.startsWith('/') ? QUrl::fromLocalFile(target) : QUrl(target));
    };
    // With nobody to tell of a failure, there is no need to wait for an answer.
    if (!failed) {
        openWithQt();
        return;
    }

    // Qt starts xdg-open too, where there is one, but does not wait for its answer: whether a program took the
    // target. It runs in a session of its own, so that a Ctrl+C in Vorlane's terminal does not end the viewer.
    const auto opener = session_->openers.emplace(session_->openers.end(), std::make_unique<QProcess>().release());
    // The list iterator stays valid while other openers come and go, so each handler can erase its
    // own entry.
    QProcess& process = **opener;
    const auto end = [this, opener, failed](bool opened) {
        QObject::disconnect(opener->get(), nullptr, nullptr, nullptr);  // it ends once
        // This runs inside a signal of the process being erased, which is possible because
        // DeleteLater puts off its deletion.
        session_->openers.erase(opener);
        if (!opened) failed();
    };
    QObject::connect(&process, &QProcess::finished, [end](int code, QProcess::ExitStatus status) {
        // A crash or an exit code other than 0 counts as a failure.
        end(status == QProcess::NormalExit && code == 0);
    });
    QObject::connect(&process, &QProcess::errorOccurred, [end, openWithQt](QProcess::ProcessError error) {
        // Without xdg-open, Qt's own way is tried and its result decides. Other errors are passed
        // over here: after a crash, for one, finished follows and ends the matter, while it does
        // not follow a failed start.
        if (error == QProcess::FailedToStart) end(openWithQt());
    });
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    // Runs in the child process, before xdg-open takes its place.
    process.setChildProcessModifier([] { setsid(); });
    // The target is passed as one argument without a shell, so spaces and quotes in it need no
    // escaping.
    process.start(QStringLiteral("xdg-open"), {target});
}

}  // namespace vorlane::platform
