// The descriptors of the uniform labelling system for standard scores (mean
// 100, SD 15), from "exceptionally low" to "exceptionally high", as a
// letter names the band an Index score falls in.
#pragma once

#include "extended/Extended.h"

#include <string_view>

namespace kelvane {

// The descriptor of the score as the report shows it: the bands are whole
// numbers (<= 69, 70-79, 80-89, 90-109, 110-119, 120-129, >= 130), so a
// score with decimals is first rounded to the whole number the report prints
// (half away from zero, as Format rounds: 69.5 shows as 70, "below
// average"), and the letter never names a band other than the one of the
// printed score.
std::string_view StandardScoreDescriptor(extended score);

} // namespace kelvane
