// Whether the calling thread computes in the floating-point environment that
// the error analyses of the pretests assume: rounding to nearest in the SSE
// unit and in the x87 unit, the x87 unit at extended precision. A thread
// created by pthread_create inherits the environment of the thread that
// created it, and a thread pool keeps its threads, so a worker may carry
// another environment than its caller: the check is made on every thread
// that does the work.
#pragma once

namespace kelvane {

bool default_floating_point_environment();

} // namespace kelvane
