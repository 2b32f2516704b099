#pragma once

namespace feldstamm::bench {

// The five operations hit and miss, their floors, the SQLite peer (when
// built with it) and the throughput on 1, 2, 4 and 8 threads.
void registriereServiceBenchmarks();

}  // namespace feldstamm::bench
