// Options of the parallel simulation for the tests that compare it with the
// sequential one.
#pragma once

#include "Metrics_Papers/base_rates/detail/parallel_simulation.h"

namespace kelvane::test_support {

// A small round (one group, about 3000 deviates), so that even a reduced run
// crosses several rounds and carries deviates from one to the next.
inline ParallelSimulationOptions SmallRounds()
{
    ParallelSimulationOptions options;
    options.groupsPerRound = 1;
    return options;
}

} // namespace kelvane::test_support
