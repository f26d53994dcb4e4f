/*
 * Formats the batch's progress line, estimating the time left from the share of bytes read.
 */
#include "Research/ProgressText.h"

#include <cmath>
#include <cstdio>

namespace kelvane {

std::string ProgressText(long rows, double seconds, std::uint64_t bytesRead, std::uint64_t bytesTotal)
{
    char text[128];
    const double rate = seconds > 0 ? rows / seconds : 0;
    int length = std::snprintf(text, sizeof text, "%ld rows, %.0f rows/s", rows, rate);
    if (bytesTotal > 0 && bytesRead > 0 && bytesRead <= bytesTotal) {
        // After 60 s with 25 of 100 bytes read, 60 * 75 / 25 = 180 s remain, shown as 3:00.
        const double left
            = seconds * static_cast<double>(bytesTotal - bytesRead) / static_cast<double>(bytesRead);
        // Rounded before the split, so 59.6 s shows as 1:00, not 0:60.
        const long whole = std::lround(left);
        std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), ", about %ld:%02ld left",
            whole / 60, whole % 60);
    }
    return text;
}

} // namespace kelvane
