// What export and import need from the front end: posting work to its UI thread and the
// progress bar (show, one step, remove) and the outcome. The desktop program implements it over its dispatcher;
// without a host (command-line tool, tests) posted work runs at once on the calling thread.
#pragma once

#include "core/user_message.h"

#include <cstdint>
#include <functional>

namespace xol {

class ExchangeHost {
public:
    virtual ~ExchangeHost() = default;
    // Runs `task` on the UI thread, later; safe from any thread.
    virtual void Post(std::function<void()> task) = 0;
    // UI thread.
    virtual void ShowProgressBar() {}
    virtual void Progress(std::uint64_t /*done*/, std::uint64_t /*total*/) {}
    virtual void RemoveProgressBar() {}
    // What the user is told of an export or import, in order.
    virtual void Report(const UserMessage& /*message*/) {}
    // An import changed the library: views read it again.
    virtual void LibraryChanged() {}
};

} // namespace xol
