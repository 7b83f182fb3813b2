/*
 * Runs the core start-up steps, each delegating to its own module; CoreStartRandom keeps an
 * identifier generator that is already set.
 */
#include "core_start.h"

#include "paths.h"
#include "random_id.h"
#include "service_table.h"
#include "worker_pool.h"

namespace xol {

void CoreStartPaths() { SetDataPaths(ResolveDataPaths()); }

void CoreStartRandom() {
    if (!Services().random) Services().random = std::make_shared<RandomGenerator>();
}

void CoreStartPool() { CreateWorkerPool(); }

} // namespace xol
