// The entry to the desktop's toast host: the window's host registers itself here when it is
// built and leaves when it goes; the desktop's plain view logic shows its toasts through it.
// Empty in the command line and in tests that register nothing (a toast then shows nothing).
// Safe from any thread.
#pragma once

#include "core/toast_sink.h"

#include <memory>

namespace xol {

void RegisterToastSink(std::shared_ptr<ToastSink> sink);
[[nodiscard]] std::shared_ptr<ToastSink> CurrentToastSink();

} // namespace xol
