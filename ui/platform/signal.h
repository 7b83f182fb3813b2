// Signal: connects producers and listeners inside the views. Callbacks are kept in an ordered
// map by a 16-bit connection id and called in id order under the signal's mutex; a callback
// that throws ends that emission and the exception goes no further. Callbacks must not
// connect or disconnect on the signal that is calling them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace xol::ui {

template <typename... Args>
class CallbackBase {
public:
    virtual ~CallbackBase() = default;
    virtual void Call(const Args&... args) = 0;
};

template <typename Fn, typename... Args>
class CallbackImpl final : public CallbackBase<Args...> {
public:
    explicit CallbackImpl(Fn fn) : fn_(std::move(fn)) {}
    void Call(const Args&... args) override { fn_(args...); }

private:
    Fn fn_;
};

template <typename... Args>
class Signal {
public:
    template <typename Fn>
    std::uint16_t connect(Fn fn) {
        std::lock_guard lock(mutex_);
        const std::uint16_t id = ++counter_;
        callbacks_[id] = std::make_unique<CallbackImpl<Fn, Args...>>(std::move(fn));
        return id;
    }

    void disconnect(std::uint16_t id) {
        std::lock_guard lock(mutex_);
        callbacks_.erase(id);
    }

    void emit(const Args&... args) {
        std::lock_guard lock(mutex_);
        try {
            for (auto& [id, callback] : callbacks_) callback->Call(args...);
        } catch (...) {
            // a listener's failure ends this emission and stays here
        }
    }

    [[nodiscard]] std::size_t size() const {
        std::lock_guard lock(mutex_);
        return callbacks_.size();
    }

private:
    mutable std::mutex mutex_;
    std::uint16_t counter_ = 0;
    std::map<std::uint16_t, std::unique_ptr<CallbackBase<Args...>>> callbacks_;
};

// The three payloads the views use.
using BoolSignal = Signal<bool>;
using TextSignal = Signal<std::u16string>;
using ProgressSignal = Signal<std::uint64_t, std::uint64_t>;

} // namespace xol::ui
