// The pool of background threads (Boost.Asio thread pool) the job runner runs on. The program
// has one, built by StartApplication (services/app_context.h) and sized by DefaultPoolSize
// from the physical core count: n ≤ 3 → n, 4..7 → n − 1, ≥ 8 → n − 2. Tests build their own.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace boost::asio { class thread_pool; }

namespace xol {

// The sizing rule as a pure function: physical cores first, else hardware threads, else 1.
[[nodiscard]] std::size_t PoolSizeFor(std::size_t physicalCores, std::size_t hardwareThreads);
// Physical cores of this machine from the Linux CPU topology (0 when unknown).
[[nodiscard]] std::size_t PhysicalCoreCount();
// The sizing rule applied to this machine.
[[nodiscard]] std::size_t DefaultPoolSize();

class WorkerPool {
public:
    explicit WorkerPool(std::size_t threads);
    ~WorkerPool(); // waits for queued work
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    [[nodiscard]] std::size_t Size() const { return size_; }
    // Queues a task. Tasks must not throw; an escaping exception is swallowed and logged.
    void Post(std::function<void()> task);
    // Blocks until every queued task has run (tests and command-line use).
    void Wait();

private:
    std::size_t size_;
    std::unique_ptr<boost::asio::thread_pool> pool_;
};

} // namespace xol
