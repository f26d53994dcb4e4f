/*
 * Bundles the chart's PNG bytes, pixel size and description into one picture; empty bytes, the
 * sign of a failed encoding, become an exception instead of a blank picture.
 */
#include "ProfileChart/qt/DocumentChart.h"

#include "ProfileChart/core/ProfileChartModel.h"
#include "ProfileChart/qt/ChartFiles.h"

#include <stdexcept>

namespace kelvane {

DocumentChart DocumentChartOf(const ProfileChartModel& chart)
{
    DocumentChart picture { ChartPngBytes(chart), kChartFileSize.width(), kChartFileSize.height(),
        ProfileChartDescription(chart) };
    if (picture.png.empty())
        throw std::runtime_error("The profile chart could not be drawn as a picture for the document.");
    return picture;
}

} // namespace kelvane
