/*
 * One shared pointer guarded by a mutex holds the sink. Registering replaces it, an empty pointer
 * clears it, and each read returns a copy taken under the lock.
 */
#include "core/toast_host_entry.h"

#include <mutex>

namespace xol {
namespace {
std::mutex toastMutex;
std::shared_ptr<ToastSink> toastSink;
} // namespace

void RegisterToastSink(std::shared_ptr<ToastSink> sink) {
    std::lock_guard lock(toastMutex);
    toastSink = std::move(sink);
}

std::shared_ptr<ToastSink> CurrentToastSink() {
    std::lock_guard lock(toastMutex);
    return toastSink;
}

} // namespace xol
