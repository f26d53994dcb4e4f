// A retest data set written back as the JSON file ParseRetestData reads: the
// data-set editor's Save. Numbers are written in their shortest form that
// reads back to the same double.
#pragma once

#include "RepeatAssessment/core/RetestData.h"

#include <string>

namespace kelvane {

// The file's text for the set: the version key, the five provenance texts,
// the Indexes the set holds in Index order and between_occasions when the
// set has one; two-space indents and a final line end.
std::string RetestDataText(const RetestDataSet& set);

// Writes RetestDataText(set) to path whole (WriteWholeFile: a new file is
// private to its owner, a replaced one keeps its mode). Throws FileError.
void SaveRetestDataFile(const std::string& path, const RetestDataSet& set);

} // namespace kelvane
