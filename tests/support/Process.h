#pragma once

#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "support/TempDir.h"

namespace vorlane::test {

/// Another program, running in the background. It gets SIGTERM when this object goes, or when the thread that
/// started it dies, so a test that crashes leaves no server behind.
class Process {
public:
    /// `environment` holds "NAME=value" entries, which are added to ours.
    explicit Process(const std::vector<std::string>& command, const std::vector<std::string>& environment = {});
    ~Process() { Stop(); }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t GetId() const { return id_; }
    bool IsRunning();
    /// Waits for its end. Returns the exit code, or 128 plus the signal that ended it.
    int Wait();
    /// Sends the signal and waits; a program that ignores it is killed.
    int Stop(int signal = SIGTERM);
    /// What it has written so far, to standard output and standard error.
    std::string GetOutput() const;

private:
    void Reap(int options);

    TempDir folder_;
    pid_t id_ = 0;
    std::optional<int> exitCode_;
};

struct RunResult {
    int exitCode;
    std::string output;
};

/// Runs a program to its end. Inside a test, which has a Run of its own, call it as `test::Run`.
RunResult Run(const std::vector<std::string>& command, const std::vector<std::string>& environment = {});

}  // namespace vorlane::test
