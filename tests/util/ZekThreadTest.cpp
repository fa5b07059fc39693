#include <functional>

#include <gtest/gtest.h>

#include "support/WaitUntil.h"
#include "util/ZekThread.h"

namespace vorlane {
namespace {

constexpr int kAnHour = 3'600'000;

struct Worker : ZekThread {
    ~Worker() override { Kill(); }
    void OnRun() override { job(); }

    std::function<void()> job;
};

TEST(ZekThread, RunsOneJobAtATime) {
    std::atomic<bool> released = false;
    std::vector<int> jobs;
    Worker worker;
    worker.job = [&] {
        released.wait(false);
        jobs.push_back(worker.GetThreadId());
    };

    ASSERT_TRUE(worker.Start(20));
    EXPECT_FALSE(worker.Start(21));
    released = true;
    released.notify_all();
    ASSERT_TRUE(test::WaitUntil([&] { return !worker.IsRunning(); }));
    ASSERT_TRUE(worker.Start(22));
    worker.Join();
    EXPECT_EQ(jobs, (std::vector{20, 22}));
}

TEST(ZekThread, KillWakesASleepingJobAndEndsItAtItsCheckPoint) {
    bool passed = false;
    Worker worker;
    worker.job = [&] {
        worker.Wait(kAnHour);
        worker.CheckPoint();
        passed = true;
    };
    ASSERT_TRUE(worker.Start(1));
    worker.Kill();
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_FALSE(passed);

    // The next job is not stopped by it.
    worker.job = [&] { passed = !worker.IsStopRequested(); };
    ASSERT_TRUE(worker.Start(2));
    worker.Join();
    EXPECT_TRUE(passed);
}

}  // namespace
}  // namespace vorlane
