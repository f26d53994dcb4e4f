// The progress line a batch shows on a terminal: rows done, the rate, and
// the time left when the input's size is known.
#pragma once

#include <cstdint>
#include <string>

namespace kelvane {

// bytesTotal 0: the size is not known (standard input), so no time left.
std::string ProgressText(long rows, double seconds, std::uint64_t bytesRead, std::uint64_t bytesTotal);

} // namespace kelvane
