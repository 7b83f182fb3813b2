// The job runner: work on the pool, completions through the poster, cancel and the wait at the end.
#include "core/job_runner.h"
#include "core/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A poster that queues completions until the test runs them, as a UI thread would.
struct QueuedPoster {
    std::mutex mutex;
    std::vector<std::function<void()>> queued;
    xol::CompletionPoster Poster() {
        return [this](std::function<void()> task) {
            std::lock_guard lock(mutex);
            queued.push_back(std::move(task));
        };
    }
    std::size_t RunAll() {
        std::vector<std::function<void()>> tasks;
        {
            std::lock_guard lock(mutex);
            tasks.swap(queued);
        }
        for (auto& task : tasks) task();
        return tasks.size();
    }
};

TEST(JobRunner, WorkRunsOnAWorkerAndItsCompletionGoesThroughThePoster) {
    xol::WorkerPool pool(2);
    QueuedPoster ui;
    xol::JobRunner jobs(pool, ui.Poster());
    const auto caller = std::this_thread::get_id();
    std::thread::id worker;
    int completed = 0;
    jobs.Run([&](const xol::CancelFlag&) { worker = std::this_thread::get_id(); }, [&] { ++completed; });
    jobs.Wait();
    EXPECT_NE(worker, caller);
    EXPECT_EQ(completed, 0); // not before the "UI thread" runs its queue
    EXPECT_EQ(ui.RunAll(), 1u);
    EXPECT_EQ(completed, 1);
}

TEST(JobRunner, WithoutAPosterTheCompletionRunsOnTheWorker) {
    xol::WorkerPool pool(1);
    xol::JobRunner jobs(pool, {});
    std::atomic<int> completed{0};
    for (int i = 0; i < 20; ++i) jobs.Run([](const xol::CancelFlag&) {}, [&] { ++completed; });
    jobs.Wait();
    EXPECT_EQ(completed.load(), 20);
    EXPECT_EQ(jobs.Running(), 0u);
}

TEST(JobRunner, ACancelledJobSeesItsFlagAndGetsNoCompletion) {
    xol::WorkerPool pool(1);
    QueuedPoster ui;
    xol::JobRunner jobs(pool, ui.Poster());
    std::atomic<bool> started{false};
    std::atomic<bool> sawCancel{false};
    const auto flag = jobs.Run(
        [&](const xol::CancelFlag& cancel) {
            started = true;
            while (!cancel.Cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            sawCancel = true;
        },
        [] { FAIL() << "a cancelled job must not complete"; });
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    flag->Cancel();
    jobs.Wait();
    EXPECT_TRUE(sawCancel.load());
    EXPECT_EQ(ui.RunAll(), 0u);
}

TEST(JobRunner, EndingTheRunnerCancelsAndWaitsForEveryJob) {
    xol::WorkerPool pool(2);
    std::atomic<int> ended{0};
    {
        xol::JobRunner jobs(pool, {});
        for (int i = 0; i < 2; ++i) {
            jobs.Run([&](const xol::CancelFlag& cancel) {
                while (!cancel.Cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ++ended;
            });
        }
    } // would hang here if the runner did not cancel its jobs
    EXPECT_EQ(ended.load(), 2);
}

TEST(JobRunner, AnExceptionInAJobIsContained) {
    xol::WorkerPool pool(1);
    xol::JobRunner jobs(pool, {});
    bool completed = false;
    jobs.Run([](const xol::CancelFlag&) { throw std::runtime_error("boom"); }, [&] { completed = true; });
    jobs.Wait();
    EXPECT_TRUE(completed); // the completion still tells the caller the job is over
    EXPECT_EQ(jobs.Running(), 0u);
}

// The fan-out: a part adds parts to its own job; the job ends, for Wait and Running, only after
// the last of them, and a cancel reaches every part through the one flag.
TEST(JobRunner, PartsAddedByAPartBelongToItsJob) {
    xol::WorkerPool pool(3);
    xol::JobRunner jobs(pool, {});
    const auto flag = std::make_shared<xol::CancelFlag>();
    std::atomic<bool> release{false};
    std::atomic<int> ran{0};
    jobs.RunParts(flag, {[&](const xol::CancelFlag&) {
                      std::vector<xol::JobWork> parts;
                      for (int i = 0; i < 4; ++i)
                          parts.push_back([&](const xol::CancelFlag& cancel) {
                              while (!release.load() && !cancel.Cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                              ++ran;
                          });
                      jobs.RunParts(flag, std::move(parts));
                      ++ran;
                  }});
    while (ran.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(jobs.Running(*flag)); // the first part has ended, the four it added have not
    EXPECT_EQ(jobs.Running(), 1u);    // one job, however many parts
    release = true;
    jobs.Wait(*flag);
    EXPECT_EQ(ran.load(), 5);
    EXPECT_FALSE(jobs.Running(*flag));
    EXPECT_EQ(jobs.Running(), 0u);

    // A cancel reaches every part of a job through its flag.
    release = false;
    const auto second = std::make_shared<xol::CancelFlag>();
    std::vector<xol::JobWork> parts;
    for (int i = 0; i < 3; ++i)
        parts.push_back([&](const xol::CancelFlag& cancel) {
            while (!cancel.Cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++ran;
        });
    jobs.RunParts(second, std::move(parts));
    second->Cancel();
    jobs.Wait(*second);
    EXPECT_EQ(ran.load(), 8);
}

TEST(JobRunner, StepsGoWhereCompletionsGo) {
    xol::WorkerPool pool(1);
    QueuedPoster ui;
    xol::JobRunner posted(pool, ui.Poster());
    std::vector<int> order;
    posted.Post([&] { order.push_back(1); });
    posted.Post([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty()); // not before the "UI thread" runs its queue
    EXPECT_EQ(ui.RunAll(), 2u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    xol::JobRunner inlined(pool, {});
    inlined.Post([&] { order.push_back(3); }); // at once, on the calling thread
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

} // namespace
