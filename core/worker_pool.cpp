/*
 * Sizes and runs the background threads. PhysicalCoreCount counts distinct (package, core) pairs
 * in the Linux sysfs topology, and PoolSizeFor turns a count into a number of threads. WorkerPool
 * wraps a Boost.Asio thread_pool: Post wraps each task so that an exception is logged instead of
 * leaving the pool, and Wait posts one fence per thread and blocks until every fence has run.
 */
#include "worker_pool.h"

#include "logger.h"

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>

#include <filesystem>
#include <atomic>
#include <fstream>
#include <future>
#include <vector>
#include <set>
#include <thread>
#include <utility>

namespace xol {

std::size_t PoolSizeFor(std::size_t physicalCores, std::size_t hardwareThreads) {
    // Example: 6 physical cores give 5 threads and 16 give 14; when neither count is known the
    // pool still gets 1 thread.
    std::size_t n = physicalCores != 0 ? physicalCores : hardwareThreads;
    if (n == 0) return 1;
    if (n <= 3) return n;
    if (n <= 7) return n - 1;
    return n - 2;
}

std::size_t PhysicalCoreCount() {
    // One core per distinct (package, core) pair among the CPUs the topology lists.
    std::set<std::pair<std::string, std::string>> cores;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/devices/system/cpu", ec)) {
        const std::string name = entry.path().filename().string();
        // Keeps only names made of "cpu" followed by digits, such as cpu0 or cpu12, which skips
        // entries such as cpufreq and cpuidle.
        if (name.size() < 4 || name.rfind("cpu", 0) != 0 || name.find_first_not_of("0123456789", 3) != std::string::npos)
            continue;
        std::ifstream coreFile(entry.path() / "topology/core_id");
        std::ifstream packageFile(entry.path() / "topology/physical_package_id");
        std::string core, package;
        // A CPU without a readable core_id is not counted; sibling threads of one core share the
        // same pair and so count once.
        if (!(coreFile >> core)) continue;
        packageFile >> package;
        cores.emplace(package, core);
    }
    return cores.size();
}

std::size_t DefaultPoolSize() { return PoolSizeFor(PhysicalCoreCount(), std::thread::hardware_concurrency()); }

WorkerPool::WorkerPool(std::size_t threads)
    : size_(threads == 0 ? 1 : threads), pool_(std::make_unique<boost::asio::thread_pool>(size_)) {}

WorkerPool::~WorkerPool() {
    if (pool_) pool_->join();
}

void WorkerPool::Post(std::function<void()> task) {
    boost::asio::post(*pool_, [task = std::move(task)]() {
        try {
            task();
        } catch (...) {
            WriteLog(LogLevel::Error, std::u16string_view(u"WorkerPool : a task ended with an exception"));
        }
    });
}

void WorkerPool::Wait() {
    // Asio pools cannot be waited on and reused, so wait on a fence posted behind every task.
    std::vector<std::shared_ptr<std::promise<void>>> fences;
    for (std::size_t i = 0; i < size_; ++i) fences.push_back(std::make_shared<std::promise<void>>());
    // Occupy every thread until all have arrived, so each fence runs after the work queued before it.
    auto arrived = std::make_shared<std::atomic<std::size_t>>(0);
    auto gate = std::make_shared<std::promise<void>>();
    auto gateFuture = gate->get_future().share();
    for (auto& fence : fences) {
        boost::asio::post(*pool_, [fence, arrived, gate, gateFuture, n = size_]() {
            // fetch_add returns the old count, so "+ 1 == n" holds only for the last of the n
            // fence tasks, and that task alone sets the gate.
            if (arrived->fetch_add(1) + 1 == n) gate->set_value();
            gateFuture.wait();
            fence->set_value();
        });
    }
    for (auto& fence : fences) fence->get_future().wait();
}

} // namespace xol
