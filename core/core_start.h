// The core part of start-up: the image library hook, the data folder and its paths, the
// shared identifier generator and, last, the worker pool. The program creates the other
// services of the table between CoreStartPaths and CoreStartPool, in the table's order.
#pragma once

namespace xol {

// Resolves and creates the data folder (XOLDUDI_DATA_DIR overrides it) and stores its paths.
void CoreStartPaths();
// Creates the shared identifier generator (service 6) when missing.
void CoreStartRandom();
// Sizes and creates the shared worker pool.
void CoreStartPool();

} // namespace xol
