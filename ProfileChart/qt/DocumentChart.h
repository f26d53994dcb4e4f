// The profile chart as a letter-ready document shows it after its report: a
// PNG drawn by the chart's painter, with the chart's description for
// readers that cannot see it.
#pragma once

#include "Letter/ReportDocument.h"

namespace kelvane {

struct ProfileChartModel;

// Throws std::runtime_error when the picture cannot be made.
DocumentChart DocumentChartOf(const ProfileChartModel& chart);

} // namespace kelvane
