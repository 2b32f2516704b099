#pragma once

// The benchmarks of the service's operations, and the one service and SQLite peer
// that all query benchmarks share.

#include "host/interface/FeldInfoDatenService.h"
#ifdef FELDSTAMM_BENCH_SQLITE
#  include "bench/SqlitePeer.h"
#endif

namespace feldstamm::bench {

// The five operations hit and miss, their floors, the SQLite peer (when
// built with it) and the throughput on 1, 2, 4 and 8 threads.
void registerServiceBenchmarks();

// The one service all of the program's query benchmarks ask.
const kova::service::FeldInfoDatenService& service();

#ifdef FELDSTAMM_BENCH_SQLITE
// The one SQLite peer, filled on first use.
SqlitePeer& sqlite();
#endif

}  // namespace feldstamm::bench
