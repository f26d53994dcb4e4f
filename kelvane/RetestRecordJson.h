// A repeat assessment's figures as the JSON record's `retest` object, every
// figure at full double precision; the layout is documented in
// docs/json-schema.md.
#pragma once

#include "kelvane/RepeatAssessment.h"
#include "kelvane/RunRecordJson.h"

namespace kelvane {

// method, criterion_percent, data_set, indexes, declines, change_profile.
Json RetestJson(const ChangeFigures& figures);

} // namespace kelvane
