#include "Research/BatchRun.h"

#include "Research/BaseRateCache.h"
#include "Research/CaseCompute.h"
#include "Research/RecordColumns.h"

#include <optional>

namespace kelvane {
namespace {

Json BatchRecord(const BatchCase& row, const std::optional<Json>& figures, const std::string& error)
{
    Json record = { { "schema", kJsonSchemaVersion } };
    record["id"] = row.id ? Json(*row.id) : Json(nullptr);
    record["line"] = row.line;
    if (!figures) {
        record["error"] = error;
        return record;
    }
    for (const auto& [key, value] : figures->items())
        if (key != "schema")
            record[key] = value;
    return record;
}

} // namespace

BatchSummary RunBatch(
    std::istream& in, std::ostream& out, const BatchSettings& settings, const BatchProgress& progress)
{
    CsvReader reader(in);
    if (!reader.encodingProblem().empty())
        throw BatchUsageError(reader.encodingProblem());
    CsvRecord record;
    if (!reader.Next(record))
        throw BatchUsageError("the batch holds no header line");
    const BatchColumns columns = ReadBatchHeader(record, reader.separator());

    std::optional<CsvRecordWriter> csv;
    if (settings.format == RecordFormat::Csv)
        csv.emplace(out, RecordColumns(true));
    BaseRateCache baseRates(settings.start);
    BatchSummary summary;
    if (!out.flush()) {
        summary.outputFailed = true;
        return summary;
    }
    while (reader.Next(record)) {
        if (IsBlankRecord(record))
            continue;
        const BatchCase row = ReadBatchCase(record, columns, settings.defaults);
        std::optional<Json> figures;
        std::string error = row.problem;
        bool failed = false;
        if (error.empty()) {
            const CaseOutcome outcome = ComputeCase(row.scores, row.options, baseRates);
            const std::string line = "line " + std::to_string(row.line) + ": ";
            if (outcome.run) {
                figures = RunRecordJson(*outcome.run, row.options, settings.start);
            } else if (!outcome.error.empty()) {
                failed = true;
                error = line + "error while computing: " + outcome.error;
            } else {
                error = line + outcome.refusal;
            }
        }
        if (failed)
            ++summary.failed;
        else if (!figures)
            ++summary.refused;
        const Json output = BatchRecord(row, figures, error);
        if (csv)
            csv->Write(output);
        else
            out << JsonLine(output) << '\n';
        // Each record reaches the output before the next row is computed,
        // so that output that cannot be written stops the batch at once.
        if (!out.flush()) {
            summary.outputFailed = true;
            break;
        }
        ++summary.rows;
        if (progress)
            progress(summary.rows, reader.bytesRead());
    }
    summary.simulations = baseRates.simulations();
    return summary;
}

} // namespace kelvane
