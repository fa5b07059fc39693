/*
 * Runs the content installer on a made-up disc in a temporary folder and checks its messages, its
 * result and the files it leaves. The fixture redirects the system settings, fills the disc, opens
 * the form and turns the event loop until the form has closed; the text of the message box then on
 * screen is the outcome. Most failures are provoked for real, with permissions, size limits,
 * pipes, links and a small file system. The last two tests start the built program itself, to see
 * its exit code and what remains when it is killed.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTimer>
#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "installer/FerrowinForm.h"
#include "support/Files.h"
#include "support/Process.h"
#include "support/WaitUntil.h"
#include "support/x11/VirtualDisplay.h"

namespace ferrowin {
namespace {

namespace fs = std::filesystem;
namespace test = vorlane::test;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using namespace std::string_literals;

QMessageBox* ShownMessage() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // qobject_cast gives null for windows of other classes, so the form itself is passed over.
        if (auto* message = qobject_cast<QMessageBox*>(window); message && message->isVisible()) return message;
    }
    return nullptr;
}

/// What the process has written so far, as it counts it ("self" for this one).
std::int64_t BytesWritten(const std::string& process) {
    // wchar counts the bytes handed to write calls, whether or not they have reached the disk, so
    // it shows the progress of a copy at once.
    const std::string counters = test::ReadFile("/proc/" + process + "/io");
    return std::stoll(counters.substr(counters.find("wchar:") + 6));
}

/// Takes from this thread, while it lives, root's power to read every folder, so that a folder's permissions apply.
class WithoutReadingEverything {
public:
    // The capabilities belong to a thread, and threads started from it later inherit the reduced
    // set. That is why a test creates this object before it starts the installation.
    WithoutReadingEverything() {
        syscall(SYS_capget, &header_, saved_.data());
        auto reduced = saved_;
        for (const unsigned power : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
            // Each word holds 32 capabilities. CAP_DAC_OVERRIDE is 1 and CAP_DAC_READ_SEARCH is 2,
            // so bits 1 and 2 of word 0 are cleared. The permitted set stays as it was, or the
            // destructor could not restore the effective one.
            reduced[power / 32].effective &= ~(1u << (power % 32));
        }
        syscall(SYS_capset, &header_, reduced.data());
    }
    ~WithoutReadingEverything() { syscall(SYS_capset, &header_, saved_.data()); }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> saved_{};
};

/// Takes a file system away from its mount point.
struct Unmount {
    // MNT_DETACH takes the mount away even if something still uses it, so the temporary folder can
    // be removed afterwards.
    ~Unmount() { umount2(path.c_str(), MNT_DETACH); }
    std::string path;
};

/// A made-up disc, and settings that name a content folder.
class Ferrowin : public testing::Test {
protected:
    Ferrowin() {
        // Keeps the tests away from the machine's real settings. It affects just the QSettings
        // objects made later, so it comes before the first one.
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, (temp_ / "xdg").c_str());
        // The folder is named like an HTML tag on purpose: a message that shows it unescaped gives
        // itself away.
        SetContentSetting(temp_ / "<i>content");
    }

    void SetContentSetting(const std::string& folder) {
        // The temporary object writes its value out when it is destroyed at the end of this
        // statement, so the next reader, even another process, finds it.
        QSettings(QSettings::SystemScope, "Orvanta", "Marquent").setValue("content", folder.c_str());
    }

    /// Returns the file's bytes.
    std::string AddToDisc(const std::string& path, std::size_t size = 100) {
        // Path and offset alternate, as in "Samples/a.big0Samples/a.big14", so files differ from
        // each other and a block copied to the wrong place is noticed.
        std::string bytes;
        while (bytes.size() < size) bytes += path + std::to_string(bytes.size());
        bytes.resize(size);
        test::WriteFile(disc_ + "/" + path, bytes);
        return bytes;
    }

    /// A file that takes far longer to copy than a test takes to interrupt it.
    void AddHugeFileToDisc(const std::string& path) {
        AddToDisc(path);
        // 16 GiB, which take up hardly any space where the file system supports holes. The shift
        // needs the wide type, since the result does not fit an int.
        fs::resize_file(disc_ + "/" + path, std::uintmax_t{16} << 30);
    }

    FerrowinForm& Open() {
        // emplace destroys an earlier form first, so a second run in the same test reads disc and
        // settings afresh.
        form_.emplace(disc_.c_str());
        form_->show();
        return *form_;
    }

    // The form closes at the end of the run, and a message may stay in its place. An empty result
    // means that no message is shown.
    std::string WaitForEndMessage() {
        while (form_->isVisible()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return ShownMessage() ? ShownMessage()->text().toStdString() : "";
    }

    std::string Install() {
        Open().Start();
        return WaitForEndMessage();
    }

    void CloseAndAnswer(QMessageBox::StandardButton answer) {
        // Queued before close(), so that the answer is delivered by the event loop that runs while
        // the question is on screen.
        QTimer::singleShot(0, [answer] {
            EXPECT_EQ(ShownMessage()->text(), "Do you really want to stop copying the content files?");
            ShownMessage()->button(answer)->click();
        });
        form_->close();
    }

    std::vector<std::string> Installed() const { return test::ListFiles(destination_); }

    // QApplication keeps references to argc and argv, so these three members are declared before
    // it and outlive it.
    int argc_ = 1;
    std::string name_ = "ferrowin";
    char* argv_ = name_.data();
    QApplication application_{argc_, &argv_};

    test::TempDir temp_;
    std::string disc_ = temp_ / "disc";
    std::string destination_ = temp_ / "<i>content/Marquent Factory Libraries/Marquent Encrypted Samples/";
    // Declared last, so the form is destroyed before the application, which widgets need, and
    // before the folders it works in.
    std::optional<FerrowinForm> form_;
};

TEST_F(Ferrowin, CollectsTheLastSamplesFolderDepthFirstWithoutFollowingLoops) {
    // "samples old" would sort last with or without regard to case, so its lower-case name must
    // rule it out. In the chosen folder e.BIG and the hidden file are passed over, while c.big.bak
    // counts.
    for (const char* path : {"Extras/x.big", "Samples A/x.big", "samples old/x.big", "Samples B/c.big.bak",
                             "Samples B/B/deep/d.big", "Samples B/a.big", "Samples B/e.BIG", "Samples B/.f.big"}) {
        AddToDisc(path);
    }
    // This link leads back to its parent's parent folder, the next one to the whole disc.
    // Followed, they would yield files twice or without end.
    fs::create_directory_symlink("..", disc_ + "/Samples B/B/deep/loop");
    fs::create_directory_symlink("..", disc_ + "/Samples B/root");

    // A program in a macOS bundle starts from such a folder, three levels below the disc. The
    // search has to climb from there, and the folder does not even exist here.
    const ContentDisc disc((disc_ + "/Ferrowin.app/Contents/MacOS").c_str());
    std::vector<std::string> found;
    for (int i = 0; i < disc.GetCount(); ++i) found.push_back(fs::relative(disc.getSamplePath(i).toStdString(), disc_));
    EXPECT_THAT(found, ElementsAre("Samples B/a.big", "Samples B/B/deep/d.big", "Samples B/c.big.bak"));
    // Three files of 100 bytes each.
    EXPECT_EQ(disc.GetFullSize(), 300);
}

TEST_F(Ferrowin, CopiesEachFileIntoAFolderNamedLikeItsOwnAndKeepsExistingOnes) {
    const std::string first = AddToDisc("Samples/a.big", 1000);
    AddToDisc("Samples/b.big", 2000);
    const std::string nested = AddToDisc("Samples/Keys/Piano/c.big", 3'000'500);
    // A file that is there already must survive with its own content, although the disc has one
    // for the same place.
    test::WriteFile(destination_ + "Samples/b.big", "mine");
    std::string backslashed = temp_ / "<i>content";
    std::ranges::replace(backslashed, '/', '\\');
    SetContentSetting(backslashed);

    auto* bar = Open().findChild<QProgressBar*>("progressBar");
    std::vector<std::string> shown;
    // Connected between opening and starting, so that no change of the value during the copy is
    // missed.
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
        shown.push_back(form_->findChild<QLabel*>("label")->text().toStdString() + " " + std::to_string(value));
    });
    form_->Start();

    EXPECT_EQ(WaitForEndMessage(), "Setup has finished installing Marquent LE content");
    EXPECT_TRUE(form_->IsInstalled());
    // The bar counts in thousands of bytes: 1000 + 2000 + 3,000,500 is 3,003,500, which gives
    // 3003.
    EXPECT_EQ(bar->maximum(), 3003);
    // The value covers the files before the one named: 1000 bytes ahead of b.big, 3000 ahead of
    // c.big. The b.big that was kept counts as done.
    EXPECT_THAT(shown, ElementsAre("copying b.big 1", "copying c.big 3"));
    // Just the last folder of a path is kept, so Samples/Keys/Piano/c.big ends up in Piano.
    EXPECT_THAT(Installed(), ElementsAre("Piano/c.big", "Samples/a.big", "Samples/b.big"));
    EXPECT_EQ(test::ReadFile(destination_ + "Samples/a.big"), first);
    EXPECT_EQ(test::ReadFile(destination_ + "Samples/b.big"), "mine");
    EXPECT_TRUE(test::ReadFile(destination_ + "Piano/c.big") == nested);
}

TEST_F(Ferrowin, NamesTheDestinationAsTextAfterTheFirstDisc) {
    AddToDisc("Samples DVD 1/a.big");
    const std::string message = Install();
    EXPECT_THAT(message, HasSubstr("'Samples DVD 2' to 'Samples DVD 5'"));
    // The message contains markup such as <br>, so an unescaped <i> would turn the text italic and
    // vanish from the path.
    EXPECT_THAT(message, HasSubstr("/&lt;i&gt;content/Marquent Factory Libraries/Marquent Encrypted Samples/'<br>"));
}

TEST_F(Ferrowin, CreatesNothingWithoutContentOrAContentFolder) {
    AddToDisc("Samples/readme.txt");
    EXPECT_THAT(Install(), HasSubstr("no content files"));
    EXPECT_FALSE(form_->IsInstalled());
    EXPECT_FALSE(fs::exists(temp_ / "<i>content"));

    AddToDisc("Samples/a.big");
    SetContentSetting("");
    EXPECT_THAT(Install(), HasSubstr("cannot find the Marquent content folder"));
    EXPECT_FALSE(form_->IsInstalled());
    // With an empty setting as its start, the destination path would begin at the root of the file
    // system.
    EXPECT_FALSE(fs::exists("/Marquent Factory Libraries"));
}

TEST_F(Ferrowin, NamesWhatAFullDiskRefusedAndASecondRunCompletesIt) {
    const std::string large = AddToDisc("Samples/large.big", 300'000);
    AddToDisc("Samples/small.big");
    {
        // One byte less than large.big needs, so the copy fails at its very end, while small.big
        // still fits.
        const test::FileSizeLimit full(299'999);
        EXPECT_THAT(Install(), testing::AllOf(HasSubstr("large.big"), Not(HasSubstr("small.big"))));
    }
    EXPECT_FALSE(form_->IsInstalled());
    EXPECT_THAT(Installed(), ElementsAre("Samples/small.big"));

    // The limit is lifted, small.big is already in place, and just the large file is left to copy.
    Install();
    EXPECT_TRUE(form_->IsInstalled());
    EXPECT_TRUE(test::ReadFile(destination_ + "Samples/large.big") == large);
}

TEST_F(Ferrowin, NamesTheFileThatARealFullFileSystemCutShort) {
    AddToDisc("Samples/large.big", 300'000);
    const std::string content = temp_ / "<i>content";
    fs::create_directories(content);
    // Mounting needs privileges that a test run may lack; the test is then skipped, not failed.
    // The 128k are less than half of large.big.
    if (mount("tmpfs", content.c_str(), "tmpfs", 0, "size=128k") != 0) {
        GTEST_SKIP() << "A file system cannot be mounted here: " << std::strerror(errno);
    }
    const Unmount unmount{content};
    EXPECT_THAT(Install(), testing::AllOf(HasSubstr("large.big:"), HasSubstr("No space left on device")));
    EXPECT_FALSE(form_->IsInstalled());
    EXPECT_THAT(Installed(), IsEmpty());
}

TEST_F(Ferrowin, NamesTheFoldersThatCannotBeReadAndWhy) {
    AddToDisc("Samples/a.big");
    AddToDisc("Samples/Locked/b.big");
    fs::permissions(disc_ + "/Samples/Locked", fs::perms::none);
    {
        const WithoutReadingEverything asAUser;
        EXPECT_THAT(Install(), HasSubstr(disc_ + "/Samples/Locked: Cannot read the folder: Permission denied"));
        EXPECT_THAT(Installed(), ElementsAre("Samples/a.big"));

        // The first run did create the destination. With it gone, the last check of this test can
        // tell that the second run created nothing.
        fs::remove_all(destination_);
        fs::permissions(disc_ + "/Samples", fs::perms::none);
        EXPECT_EQ(Install(), "Setup cannot read the folder<br>'" + disc_ + "/Samples':<br>Permission denied");
    }
    // Restored so that the temporary folder can be cleared. Samples comes first, because Locked
    // cannot be reached through a closed folder.
    fs::permissions(disc_ + "/Samples", fs::perms::owner_all);
    fs::permissions(disc_ + "/Samples/Locked", fs::perms::owner_all);
    EXPECT_FALSE(form_->IsInstalled());
    EXPECT_FALSE(fs::exists(destination_));
}

TEST_F(Ferrowin, NamesTheDestinationFolderThatCannotBeMadeAndWhy) {
    AddToDisc("Samples/a.big");
    fs::create_directories(temp_ / "<i>content");
    // The folder can be entered and listed, but nothing can be created in it.
    fs::permissions(temp_ / "<i>content", fs::perms::owner_read | fs::perms::owner_exec);
    {
        const WithoutReadingEverything asAUser;
        EXPECT_THAT(Install(), HasSubstr("/Samples/a.big: Cannot create the folder " + temp_.GetPath() +
                                         "/&lt;i&gt;content/Marquent Factory Libraries/Marquent Encrypted "
                                         "Samples/Samples: Permission denied"));
    }
    fs::permissions(temp_ / "<i>content", fs::perms::owner_all);
    EXPECT_FALSE(form_->IsInstalled());
}

TEST_F(Ferrowin, NamesTheDestinationThatCannotBeCreatedAndWrapsALongNameInsideTheMessage) {
    AddToDisc("Samples/a.big");
    // 251 + 4 is 255 bytes, the longest file name that common Linux file systems take.
    const std::string longName = std::string(251, 'n') + ".big";
    AddToDisc("Samples/" + longName);
    fs::create_directories(destination_ + "Samples");
    // The folder exists this time but refuses new files, so the error names the file and not the
    // folder.
    fs::permissions(destination_ + "Samples", fs::perms::owner_read | fs::perms::owner_exec);
    {
        const WithoutReadingEverything asAUser;
        Install();
    }
    fs::permissions(destination_ + "Samples", fs::perms::owner_all);
    EXPECT_FALSE(form_->IsInstalled());

    QMessageBox* message = ShownMessage();
    ASSERT_NE(message, nullptr);
    // The message holds zero-width spaces, at which long names may wrap. They are taken out so
    // that the paths compare as plain text.
    const std::string shown = message->text().remove(QChar(0x200B)).toStdString();
    const std::string destination = temp_ / "&lt;i&gt;content/Marquent Factory Libraries/Marquent Encrypted Samples";
    EXPECT_THAT(shown, HasSubstr(disc_ + "/Samples/a.big: Cannot create " + destination +
                                 "/Samples/a.big: Permission denied<br>"));
    EXPECT_THAT(shown, HasSubstr(disc_ + "/Samples/" + longName + ": Cannot create " + destination + "/Samples/" +
                                 longName + ": Permission denied<br>"));
    // Every line fits the message's width: its longest run that cannot be broken is no wider than the text.
    const auto* text = message->findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(text, nullptr);
    EXPECT_LE(text->minimumSizeHint().width(), text->width());
}

TEST_F(Ferrowin, InstallsNamesAsLongAsTheFolderTakes) {
    std::vector<std::string> names;
    std::vector<std::string> contents;
    // The last ends in a character of two bytes that a shortened name must not cut in two.
    for (const std::string& name : {std::string(242, 'a') + ".big", std::string(243, 'b') + ".big",
                                    std::string(251, 'c') + ".big", "\xc3\xa9"s + std::string(249, 'd') + ".big",
                                    std::string(228, 'e') + "\xc3\xa9" + std::string(21, 'e') + ".big"}) {
        names.push_back("Samples/" + name);
        contents.push_back(AddToDisc(names.back(), 1'500'000));
    }
    EXPECT_EQ(Install(), "Setup has finished installing Marquent LE content");
    EXPECT_TRUE(form_->IsInstalled());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_TRUE(test::ReadFile(destination_ + names[i]) == contents[i]) << names[i].size();
    }
    // Sorted after the loop above, which pairs names and contents by index; the listing it is
    // compared with is in order.
    std::ranges::sort(names);
    EXPECT_EQ(Installed(), names);
}

TEST_F(Ferrowin, CopiesNamesThatAreNotUtf8UnderTheirOwnBytes) {
    // Latin-1, as older discs have it.
    AddToDisc("Samples A/a.big");
    // The byte E9 followed by a letter or a slash is not valid UTF-8, so a path that went through
    // a text conversion would no longer lead to the file.
    const std::string song = AddToDisc("Samples \xe9t\xe9/Caf\xe9/d\xe9j\xe0.big");
    AddToDisc("Samples \xe9t\xe9/b.big");
    EXPECT_EQ(Install(), "Setup has finished installing Marquent LE content");
    EXPECT_THAT(Installed(), ElementsAre("Caf\xe9/d\xe9j\xe0.big", "Samples \xe9t\xe9/b.big"));
    EXPECT_EQ(test::ReadFile(destination_ + "Caf\xe9/d\xe9j\xe0.big"), song);
}

TEST_F(Ferrowin, OrdersEachFolderAsItsListingDoes) {
    // "[" and "_" lie between the upper-case and the lower-case letters, so their place depends on
    // which way case is evened out. The sharp s comes before "st" if it is expanded to "ss" and
    // after it otherwise.
    for (const char* name : {"b.big", "A1.big", "a2.big", "_.big", "Z.big", "10.big", "9.big", "\u00e9.big", "E.big",
                             "\u00df.big", "st.big", "\u00c4x.big", "\u00e4y.big", "~.big", "[.big"}) {
        AddToDisc("Samples/"s + name);
    }
    const ContentDisc disc(disc_.c_str());
    QStringList found;
    for (int i = 0; i < disc.GetCount(); ++i) found << disc.getSamplePath(i).section('/', -1);
    // The expected order comes from Qt's own listing, so it is not spelled out here.
    EXPECT_EQ(found, QDir((disc_ + "/Samples").c_str()).entryList(QDir::Files));
}

TEST_F(Ferrowin, ListsWhatIsNotARegularFileAsNotCopied) {
    AddToDisc("Samples/a.big");
    const std::string pipe = disc_ + "/pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0666), 0);
    ASSERT_EQ(mkfifo((disc_ + "/Samples/direct pipe.big").c_str(), 0666), 0);
    fs::create_symlink(pipe, disc_ + "/Samples/pipe.big");
    fs::create_symlink("/dev/zero", disc_ + "/Samples/zero.big");
    // A reader of a pipe waits for a writer; this one comes, late, so that a copy that waits fails rather than hangs.
    const std::jthread writer([&](const std::stop_token& stop) {
        std::mutex mutex;
        std::unique_lock lock(mutex);
        // The condition stays false, so this sleeps for ten seconds, or until the jthread's
        // destructor requests a stop at the end of the test.
        std::condition_variable_any().wait_for(lock, stop, std::chrono::seconds(10), [] { return false; });
        for (const std::string& path : {pipe, disc_ + "/Samples/direct pipe.big"}) {
            // With O_NONBLOCK, opening a pipe that nobody reads fails at once. Otherwise this
            // thread would wait in turn, and the test could not end.
            if (const int end = open(path.c_str(), O_WRONLY | O_NONBLOCK); end >= 0) close(end);
        }
    });
    const test::FileSizeLimit full(1'000'000);  // zeros never end

    EXPECT_THAT(Install(), testing::AllOf(HasSubstr("/Samples/direct pipe.big: Not a regular file"),
                                          HasSubstr("/Samples/pipe.big: Not a regular file"),
                                          HasSubstr("/Samples/zero.big: Not a regular file")));
    EXPECT_FALSE(form_->IsInstalled());
    EXPECT_THAT(Installed(), ElementsAre("Samples/a.big"));
}

TEST_F(Ferrowin, KeepsNoCopyOfAFileThatShrankWhileItWasCopied) {
    AddHugeFileToDisc("Samples/huge.big");
    Open();
    // The counter covers the whole life of the process, so the copy is measured from here.
    const std::int64_t before = BytesWritten("self");
    QTimer shrink;
    QObject::connect(&shrink, &QTimer::timeout, [&] {
        // Four million bytes show that the copy is well under way; shrinking the file earlier
        // would just make it a small file.
        if (BytesWritten("self") - before < 4'000'000) return;
        fs::resize_file(disc_ + "/Samples/huge.big", 1000);
        shrink.stop();
    });
    // The timer fires from the event loop, which first turns in WaitForEndMessage, so starting it
    // before the copy loses nothing.
    shrink.start(1);
    form_->Start();

    EXPECT_THAT(WaitForEndMessage(), HasSubstr("/Samples/huge.big: It changed while it was being copied"));
    EXPECT_FALSE(form_->IsInstalled());
    EXPECT_THAT(Installed(), IsEmpty());
}

TEST_F(Ferrowin, NamesUnreadableFilesAndThoseThatWouldShareAPlace) {
    AddToDisc("Samples/One/Keys/a.big");
    // Both files would become Keys/a.big. The first one takes the place, and the second must be
    // reported, not taken for a file that an earlier run installed.
    AddToDisc("Samples/Two/Keys/a.big");
    fs::create_symlink("/proc/self/mem", disc_ + "/Samples/scratched.big");  // opens, but cannot be read
    EXPECT_THAT(Install(), testing::AllOf(HasSubstr("Two/Keys/a.big:"), HasSubstr("scratched.big:")));
    EXPECT_FALSE(form_->IsInstalled());
    EXPECT_THAT(Installed(), ElementsAre("Keys/a.big"));
}

TEST_F(Ferrowin, StopsOnlyOnYesAndLeavesNoPartialFile) {
    AddHugeFileToDisc("Samples/huge.big");
    AddToDisc("Samples/later.big");
    Open().Start();

    CloseAndAnswer(QMessageBox::No);
    EXPECT_TRUE(form_->isVisible());
    CloseAndAnswer(QMessageBox::Yes);
    // Gives a message that was wrongly queued the chance to appear before the check that there is
    // none.
    QApplication::processEvents();
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(ShownMessage(), nullptr);
    EXPECT_FALSE(form_->IsInstalled());
    EXPECT_THAT(Installed(), IsEmpty());
}

TEST_F(Ferrowin, WithdrawsTheStopQuestionWhenCopyingEndsBehindIt) {
    AddToDisc("Samples/a.big");
    Open().Start();
    // Nobody answers this question. It has to disappear by itself when the copy ends, or it would
    // stand in the way of the final message.
    form_->close();
    EXPECT_THAT(WaitForEndMessage(), HasSubstr("finished"));
    EXPECT_TRUE(form_->IsInstalled());
}

TEST_F(Ferrowin, ExitCodeTellsWhetherEverythingWasCopied) {
    AddToDisc("Samples/a.big");
    // The program runs from the disc itself, because it looks for the content from its own folder.
    fs::copy_file(FERROWIN_PROGRAM, disc_ + "/ferrowin");
    const test::VirtualDisplay display;
    auto environment = display.GetEnvironment();
    // The other process does not share the path set in the fixture's constructor, so the
    // environment leads it to the same settings.
    environment.push_back("XDG_CONFIG_DIRS=" + temp_ / "xdg");
    const auto install = [&] {
        test::Process program({disc_ + "/ferrowin"}, environment);
        const test::DisplayWindow message = display.WaitForWindow("Marquent Factory Libraries");
        // Repeated until the program has ended, since a key pressed before the message has the
        // focus would be lost.
        const auto dismissed = [&] {
            display.MoveMouse(message, 1, 1);
            display.PressKeys({"Return"});
            return !program.IsRunning();
        };
        EXPECT_TRUE(test::WaitUntil(dismissed)) << program.GetOutput();
        return program.Stop();
    };

    EXPECT_EQ(install(), EXIT_SUCCESS);
    // a.big is installed by now, so the failure comes from this unreadable file alone.
    fs::create_symlink("/proc/self/mem", disc_ + "/Samples/scratched.big");
    EXPECT_EQ(install(), EXIT_FAILURE);
}

TEST_F(Ferrowin, KilledProgramLeavesNoFileUnderItsFinalNameAndNothingAfterTheNextRun) {
    fs::create_directories(disc_);
    fs::copy_file(FERROWIN_PROGRAM, disc_ + "/ferrowin");
    // The second name is too long to be hidden under a name that holds all of it.
    for (const std::string& name : {"Samples/huge.big"s, "Samples/" + std::string(251, 'h') + ".big"}) {
        SCOPED_TRACE(name);
        // Both folders are cleared so that the second name starts without the remains of the
        // first.
        fs::remove_all(disc_ + "/Samples");
        fs::remove_all(destination_);
        AddHugeFileToDisc(name);
        test::Process program({disc_ + "/ferrowin"}, {"XDG_CONFIG_DIRS=" + temp_ / "xdg"});

        // Waits for the destination and for more output than starting up would cause, so the kill
        // falls in the middle of the copy.
        const auto hasWritten = [&] {
            return fs::exists(destination_) && BytesWritten(std::to_string(program.GetId())) > 4'000'000;
        };
        ASSERT_TRUE(test::WaitUntil(hasWritten)) << program.GetOutput();
        // SIGKILL cannot be caught, so the program has no chance to clean up; that is left to the
        // next run.
        program.Stop(SIGKILL);
        EXPECT_FALSE(fs::exists(destination_ + name));

        // Cuts the file from 16 GiB to 1000 bytes, so that the next run can finish quickly.
        fs::resize_file(disc_ + "/" + name, 1000);
        Install();
        // The finished file alone may be listed: what the killed program had written must be gone.
        EXPECT_THAT(Installed(), ElementsAre(name));
    }
}

}  // namespace
}  // namespace ferrowin
