/*
 * Starts a program through `env`, with its output going to a file in a temporary folder, and
 * follows it to its end. Reap stores the exit code once, and the other methods go by that: a
 * process that has been reaped is not signalled again, as the system may have given its id to
 * another one.
 */
#include "support/Process.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/Files.h"
#include "support/WaitUntil.h"

namespace vorlane::test {
namespace {

constexpr int kCannotRun = 127;
constexpr int kEndedBySignal = 128;
constexpr std::chrono::seconds kTimeToStop{15};

}  // namespace

Process::Process(const std::vector<std::string>& command, const std::vector<std::string>& environment) {
    // Everything is prepared here: the child of a program with threads may not allocate.
    std::vector<std::string> words{"env"};
    // env takes the NAME=value words for itself and runs the first other word as the program.
    words.insert(words.end(), environment.begin(), environment.end());
    words.insert(words.end(), command.begin(), command.end());
    std::vector<char*> arguments;
    // These pointers lead into `words`, which must not change from here on.
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int output = open((folder_ / "output").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);

    id_ = fork();
    if (id_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        dup2(input, STDIN_FILENO);
        // Copies made by dup2 lack the close-on-exec flag, so they survive the exec while the
        // originals close.
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        execvp(arguments[0], arguments.data());
        _exit(kCannotRun);
    }
    // No child exists, so IsRunning is false from the start and Wait returns at once.
    if (id_ < 0) exitCode_ = kCannotRun;
    close(input);
    close(output);
}

bool Process::IsRunning() {
    Reap(WNOHANG);
    return !exitCode_;
}

int Process::Wait() {
    while (!exitCode_) Reap(0);
    return *exitCode_;
}

int Process::Stop(int signal) {
    if (IsRunning()) kill(id_, signal);
    if (!WaitUntil([this] { return !IsRunning(); }, kTimeToStop)) kill(id_, SIGKILL);
    return Wait();
}

std::string Process::GetOutput() const {
    return ReadFile(folder_ / "output");
}

void Process::Reap(int options) {
    if (exitCode_) return;
    int status = 0;
    const pid_t ended = waitpid(id_, &status, options);
    // With WNOHANG, a child that still runs gives 0 and changes nothing here. One ended by
    // SIGTERM, signal 15, gives 128 + 15 = 143.
    if (ended == id_) exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : kEndedBySignal + WTERMSIG(status);
    // After an interruption the code stays unset, so that Wait tries again.
    if (ended < 0 && errno != EINTR) exitCode_ = kCannotRun;
}

RunResult Run(const std::vector<std::string>& command, const std::vector<std::string>& environment) {
    Process process(command, environment);
    const int exitCode = process.Wait();
    return {exitCode, process.GetOutput()};
}

}  // namespace vorlane::test
