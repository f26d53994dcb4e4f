// A whole sample scored in one pass: every row of a batch file computed as a
// freshly started program computes it, its figures written as one JSON line
// or one CSV line, in input order. A row that cannot be computed gets its
// record all the same, with an error and no figures, and the batch goes on.
// Rows are read, computed side by side on every core and written a few
// hundred at a time, so memory does not grow with the number of rows.
#pragma once

#include "Research/BatchInput.h"
#include "distrib/UniformRandom.h"
#include "kelvane/RecordColumns.h"

#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>

namespace kelvane {

enum class RecordFormat { Json, Csv };

struct BatchSettings {
    ReportOptions defaults; // the command line's options, for cells left empty
    UniformState start = kUniformStartState; // where each row's random stream starts
    RecordFormat format = RecordFormat::Csv;
    CsvConvention csv = CsvConvention::DecimalPoint; // how CSV records write their cells
    RetestDefaults retest; // for rows whose retest_data or change_method cell is empty
};

struct BatchSummary {
    long rows = 0; // records written
    long refused = 0; // rows the worksheet refused or that could not be read
    long failed = 0; // rows whose computation raised an error
    long simulations = 0; // distinct base-rate simulations run
    // The output failed (a full disk, a closed pipe): the batch stopped at
    // the first record that could not be written, which `rows` omits.
    bool outputFailed = false;
};

// Called after each row with the rows written and the input bytes read.
using BatchProgress = std::function<void(long rows, std::uint64_t bytesRead)>;

// Reads the header first and throws BatchUsageError before writing anything
// when the batch cannot start (a repeat assessment's figures are written as
// JSON only). Stops when `out` fails. Leaves the uniform source where the last
// simulation left it.
BatchSummary RunBatch(
    std::istream& in, std::ostream& out, const BatchSettings& settings, const BatchProgress& progress = {});

} // namespace kelvane
