#include "Research/BatchRun.h"

#include "Research/BaseRateCache.h"
#include "Research/CaseCompute.h"
#include "kelvane/RecordColumns.h"
#include "kelvane/RetestRecordJson.h"

#if KELVANE_THREADS
#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#endif

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kelvane {
namespace {

// The row's record: its id and line, then the run's figures (moved, not
// copied: a record holds some hundred numbers) or the error.
Json BatchRecord(const BatchCase& row, std::optional<Json> figures, const std::string& error)
{
    Json record = { { "schema", kJsonSchemaVersion } };
    record["id"] = row.id ? Json(*row.id) : Json(nullptr);
    record["line"] = row.line;
    if (!figures) {
        record["error"] = error;
        return record;
    }
    for (auto& [key, value] : figures->items())
        if (key != "schema")
            record[key] = std::move(value);
    return record;
}

// Rows read, computed side by side and written in input order at a time:
// enough to share out among the cores, few enough to keep memory small.
constexpr std::size_t kRowsPerChunk = 256;

struct PendingRow {
    BatchCase row;
    std::uint64_t bytesRead = 0; // the input read up to the end of the row
    std::string output; // the record as written, line end included
    bool failed = false;
    bool refused = false;
    bool waits = false; // its simulation had not run: computed again once it has
    std::shared_ptr<const RetestDataSet> retestData; // the row's retest data set, if it names one
};

// Each retest data file read once, its set or its one-line refusal kept for
// every row that names it.
class RetestDataCache {
public:
    // Sets the row's data set, or its problem when the file is refused.
    void Resolve(PendingRow& pending)
    {
        BatchCase& row = pending.row;
        if (!row.retest || row.retestData.empty() || !row.problem.empty())
            return;
        auto found = m_sets.find(row.retestData);
        if (found == m_sets.end()) {
            Entry entry;
            try {
                entry.set = std::make_shared<const RetestDataSet>(ReadRetestDataFile(row.retestData));
            } catch (const RetestDataError& error) {
                entry.refusal = error.what();
            }
            found = m_sets.emplace(row.retestData, std::move(entry)).first;
        }
        if (found->second.set)
            pending.retestData = found->second.set;
        else
            row.problem = "line " + std::to_string(row.line) + ": " + found->second.refusal;
    }

private:
    struct Entry {
        std::shared_ptr<const RetestDataSet> set;
        std::string refusal;
    };
    std::map<std::string, Entry> m_sets;
};

// The row's repeat assessment as its record's retest object, or the
// refusal's message on one line.
std::optional<Json> RetestFigures(const PendingRow& pending, std::string& refusal)
{
    const BatchCase& row = pending.row;
    RepeatAssessmentRequest request;
    request.first = row.scores;
    request.second = *row.retest;
    if (pending.retestData)
        request.dataSet = *pending.retestData;
    request.method = row.changeMethod.value_or(DefaultChangeMethod(request.dataSet.has_value()));
    request.criterion = row.options.RadioGroup1;
    request.writeReport = false;
    const RepeatAssessmentResult result = ComputeRepeatAssessment(request);
    if (result.completed)
        return RetestJson(*result.figures);
    for (const ShownMessage& message : result.messages) {
        std::string text = message.text;
        for (char& c : text)
            if (c == '\r')
                c = ' ';
        refusal += (refusal.empty() ? "" : " ") + text;
    }
    return std::nullopt;
}

// Computes a row and the text of its record in the output's format (a CSV
// line through `csv`, a JSON line without it), so that writing the output
// in input order is all that is left for one thread.
void ComputeRow(
    PendingRow& pending, const BatchSettings& settings, BaseRateCache& baseRates, const CsvRecordWriter* csv)
{
    const BatchCase& row = pending.row;
    std::optional<Json> figures;
    std::string error = row.problem;
    pending.failed = false;
    pending.waits = false;
    if (error.empty()) {
        const CaseOutcome outcome
            = ComputeCase(row.scores, row.options, [&](AnalysisRun& run, int criterion) {
                  if (!baseRates.FillKnownBaseRates(run, criterion))
                      pending.waits = true;
              });
        if (pending.waits)
            return;
        const std::string line = "line " + std::to_string(row.line) + ": ";
        if (outcome.run) {
            figures = RunRecordJson(*outcome.run, row.options, settings.start);
            if (row.retest) {
                std::string refusal;
                if (std::optional<Json> retest = RetestFigures(pending, refusal))
                    (*figures)["retest"] = std::move(*retest);
                else {
                    figures.reset();
                    error = line + refusal;
                }
            }
        } else if (!outcome.error.empty()) {
            pending.failed = true;
            error = line + "error while computing: " + outcome.error;
        } else {
            error = line + outcome.refusal;
        }
    }
    pending.refused = !pending.failed && !figures;
    const Json record = BatchRecord(row, std::move(figures), error);
    pending.output = csv ? csv->Line(record) : JsonLine(record) + '\n';
}

// Calls compute(i) for every i below `count`: on every core with oneTBB,
// else in order on this thread.
template <typename Compute> void ForEachIndex(std::size_t count, const Compute& compute)
{
#if KELVANE_THREADS
    tbb::parallel_for(
        tbb::blocked_range<std::size_t>(0, count, 1), [&](const tbb::blocked_range<std::size_t>& range) {
            for (std::size_t i = range.begin(); i != range.end(); ++i)
                compute(i);
        });
#else
    for (std::size_t i = 0; i < count; ++i)
        compute(i);
#endif
}

// Computes the rows on every core; a row whose simulation has not run yet
// is computed again after the simulations it and the others wanted, so each
// row is computed as if its simulation had always been known.
void ComputeRows(std::vector<PendingRow>& rows, const BatchSettings& settings, BaseRateCache& baseRates,
    const CsvRecordWriter* csv)
{
    ForEachIndex(rows.size(), [&](std::size_t i) { ComputeRow(rows[i], settings, baseRates, csv); });
    baseRates.RunWantedSimulations();
    std::vector<std::size_t> waiting;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].waits)
            waiting.push_back(i);
    ForEachIndex(
        waiting.size(), [&](std::size_t i) { ComputeRow(rows[waiting[i]], settings, baseRates, csv); });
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
    if (columns.HasRetest() && settings.format != RecordFormat::Json)
        throw BatchUsageError("a repeat assessment's figures (columns IM2 .. TS2) are written as JSON only: "
                              "give --format json");
    RetestDataCache retestData;

    std::optional<CsvRecordWriter> csv;
    if (settings.format == RecordFormat::Csv)
        csv.emplace(out, RecordColumns(true), settings.csv);
    BaseRateCache baseRates(settings.start);
    BatchSummary summary;
    if (!out.flush()) {
        summary.outputFailed = true;
        return summary;
    }
    std::vector<PendingRow> rows;
    rows.reserve(kRowsPerChunk);
    for (bool more = true; more;) {
        rows.clear();
        while (rows.size() < kRowsPerChunk && (more = reader.Next(record))) {
            if (IsBlankRecord(record))
                continue;
            PendingRow& pending = rows.emplace_back();
            pending.row = ReadBatchCase(record, columns, settings.defaults, settings.retest);
            retestData.Resolve(pending);
            pending.bytesRead = reader.bytesRead();
        }
        ComputeRows(rows, settings, baseRates, csv ? &*csv : nullptr);
        for (const PendingRow& pending : rows) {
            if (pending.failed)
                ++summary.failed;
            else if (pending.refused)
                ++summary.refused;
            out << pending.output;
            // Each record reaches the output before the next is written, and
            // no more rows are computed once the output cannot be written.
            if (!out.flush()) {
                summary.outputFailed = true;
                summary.simulations = baseRates.simulations();
                return summary;
            }
            ++summary.rows;
            if (progress)
                progress(summary.rows, pending.bytesRead);
        }
    }
    summary.simulations = baseRates.simulations();
    return summary;
}

} // namespace kelvane
