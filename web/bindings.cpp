// The web page's door to the engine: one exported function that takes a
// request as JSON and answers in JSON. The page asks here for every rule of
// the worksheet (the captions, the key filter, the check of entered text,
// the notes limit, the data file's text and its reading, the Compute with
// its messages, report lines and chart, the reports as a document for a
// letter, the repeat assessment with its retest data set and kept scores),
// so that none of them is written again in JavaScript.
#include "Letter/Base64.h"
#include "Letter/ReportDocument.h"
#include "ProfileChart/core/ProfileChartModel.h"
#include "RepeatAssessment/core/RepeatScoresFile.h"
#include "TemplateForm/core/NotesLength.h"
#include "kelvane/Analysis.h"
#include "kelvane/RepeatAssessment.h"
#include "numfmt/NumberFormat.h"
#include "settings/Settings.h"

#include <nlohmann/json.hpp>

#include <emscripten/emscripten.h>

#include <exception>
#include <stdexcept>
#include <string>

namespace kelvane {
namespace {

using nlohmann::json;

// The longest request the page sends, in UTF-16 units of its JSON text: the
// page refuses longer text (kept scores over the data file's 64 KiB, notes
// over the box's limit) before it asks. The request is copied onto the
// engine's stack as UTF-8, at most three bytes a unit, and the stack is
// sized (KELVANE_WEB_STACK_BYTES, in CMakeLists.txt) to hold the longest
// with room for the engine's own calls.
constexpr int kMaxRequestUnits = 128 * 1024;
static_assert(3 * kMaxRequestUnits + 1024 * 1024 <= KELVANE_WEB_STACK_BYTES);

const char* KindName(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return "warning";
    case MessageKind::Error:
        return "error";
    case MessageKind::Information:
        return "information";
    }
    return "warning";
}

json MessagesJson(const std::vector<ShownMessage>& messages)
{
    json list = json::array();
    for (const ShownMessage& message : messages)
        list.push_back({ { "kind", KindName(message.kind) }, { "text", message.text } });
    return list;
}

// The caption as a screen reader names the control it stands for: without
// the colon that leads on to the control, as the windows name them.
std::string AccessibleName(std::string caption)
{
    if (!caption.empty() && caption.back() == ':')
        caption.pop_back();
    return caption;
}

json WorksheetJson()
{
    json fields = json::array();
    for (const std::string& caption : kScoreFieldCaptions)
        fields.push_back({ { "caption", caption }, { "name", AccessibleName(caption) } });
    return { { "fields", fields }, { "notesCaption", kNotesCaption },
        { "notesName", AccessibleName(kNotesCaption) }, { "notesLimit", kNotesBoxLimit },
        { "maxScoreLength", kMaxScoreLength }, { "maxRequestUnits", kMaxRequestUnits },
        { "version", KelvaneVersion() }, { "scoresNotKept", kScoresNotKeptMessage },
        { "criterionCaptions", kCriterionCaptions }, { "retestDataLimit", kMaxRetestDataBytes },
        { "repeatScoresNotKept", kRepeatScoresNotKeptMessage } };
}

json TextJson(const ChartText& text)
{
    const char* anchor = text.anchor == TextAnchor::Left ? "start"
        : text.anchor == TextAnchor::Right               ? "end"
                                                         : "middle";
    return { { "text", text.text }, { "x", text.at.x }, { "y", text.at.y }, { "anchor", anchor },
        { "size", text.size }, { "bold", text.bold }, { "italic", text.italic },
        { "vertical", text.vertical } };
}

json TextsJson(const std::vector<ChartText>& texts)
{
    json list = json::array();
    for (const ChartText& text : texts)
        list.push_back(TextJson(text));
    return list;
}

const char* MarkerName(PointMarker marker)
{
    switch (marker) {
    case PointMarker::DownTriangle:
        return "downTriangle";
    case PointMarker::Diamond:
        return "diamond";
    case PointMarker::UpTriangle:
        return "upTriangle";
    case PointMarker::HollowCircle:
        return "hollowCircle";
    case PointMarker::Circle:
        break;
    }
    return "circle";
}

json ChartJson(const ProfileChartModel& chart)
{
    json ticks = json::array();
    for (const AxisTick& tick : chart.ticks)
        ticks.push_back({ { "y", tick.y }, { "label", TextJson(tick.label) } });
    json indexes = json::array();
    for (const ChartIndex& column : chart.indexes) {
        json entry = { { "x", column.x }, { "heading", TextsJson(column.heading) }, { "given", column.given },
            { "underHeading", TextJson(column.underHeading) } };
        if (column.given) {
            entry.update(
                { { "marker", MarkerName(column.marker) }, { "y", column.y }, { "lowerY", column.lowerY },
                    { "upperY", column.upperY }, { "lowerClipped", column.lowerClipped },
                    { "upperClipped", column.upperClipped }, { "scoreLabel", TextJson(column.scoreLabel) } });
        }
        indexes.push_back(std::move(entry));
    }
    const auto rect = [](const UnitRect& r) {
        return json { { "left", r.left }, { "top", r.top }, { "right", r.right }, { "bottom", r.bottom } };
    };
    return { { "aspect", kChartAspect }, { "title", TextJson(chart.title) }, { "plot", rect(chart.plot) },
        { "axisTitle", TextJson(chart.axisTitle) }, { "ticks", ticks }, { "bandTop", chart.bandTop },
        { "bandBottom", chart.bandBottom }, { "meanY", chart.mean.y },
        { "meanLabel", TextJson(chart.mean.label) }, { "cutoffY", chart.cutoff.y },
        { "cutoffLabel", TextJson(chart.cutoff.label) }, { "dividerX", chart.dividerX },
        { "capHalfWidth", chart.capHalfWidth }, { "markerSize", chart.markerSize }, { "indexes", indexes },
        { "note", TextsJson(chart.note) }, { "description", ProfileChartDescription(chart) } };
}

const char* OutcomeName(RunOutcome outcome)
{
    switch (outcome) {
    case RunOutcome::StoppedAtField:
        return "stoppedAtField";
    case RunOutcome::Refused:
        return "refused";
    case RunOutcome::Completed:
        break;
    }
    return "completed";
}

// The decimal separator the browser's language uses, taken as the desktop
// takes the regional one: an ASCII character, otherwise the full stop.
char DecimalSeparatorOf(const json& request)
{
    const std::string separator = request.value("decimalSeparator", std::string("."));
    return separator.size() == 1 && static_cast<unsigned char>(separator[0]) < 0x80 ? separator[0] : '.';
}

json ComputeJson(const json& request)
{
    ComputeRequest compute;
    const json& scores = request.at("scores");
    for (std::size_t i = 0; i < compute.scores.size(); ++i)
        compute.scores[i] = scores.at(i).get<std::string>();
    compute.options.Pairs_vs_Deviations = request.at("differences").get<int>();
    compute.options.Bonferroni = request.at("bonferroni").get<int>();
    compute.options.RadioGroup1 = request.at("criterion").get<int>();
    compute.options.notesLines = NotesLines(request.at("notes").get<std::string>());
    if (const auto start = request.find("start"); start != request.end() && !start->is_null())
        compute.start = { start->at(0).get<std::int32_t>(), start->at(1).get<std::int32_t>() };
    compute.resultsHoldLines = request.at("resultsHoldLines").get<bool>();
    compute.decimalSeparator = DecimalSeparatorOf(request);

    const ComputeResult result = Compute(compute);
    json answer = { { "outcome", OutcomeName(result.outcome) }, { "focusedField", result.focusedField },
        { "messages", MessagesJson(result.messages) }, { "lines", result.lines },
        { "end", { result.end.seed1, result.end.seed2 } } };
    answer["chart"] = result.chart ? ChartJson(*result.chart) : json();
    // The letter summary is written now, from the run record that only this
    // call holds; the page keeps it with the lines for its document.
    if (result.run) {
        const DecimalSeparatorScope scope(compute.decimalSeparator);
        answer["summary"] = ComputedDocumentReport(result.lines, *result.run, result.options).summary;
    }
    return answer;
}

// The kept reports as the desktop's "Save as Document": each with the
// summary and lines its Compute gave and its chart as the page drew it (a
// PNG in base64); the document comes back in base64.
json DocumentJson(const json& request)
{
    ReportDocument document { kReportDocumentTitle, {} };
    for (const json& kept : request.at("reports")) {
        DocumentReport& report = document.reports.emplace_back();
        report.summary = kept.at("summary").get<std::vector<std::string>>();
        report.lines = kept.at("lines").get<ReportLines>();
        // A repeat assessment's section before the first Compute stands
        // alone, without a chart, as on the desktop.
        const json& chart = kept.at("chart");
        if (!chart.is_null())
            report.chart = DocumentChart { FromBase64(chart.at("png").get<std::string>()),
                chart.at("width").get<int>(), chart.at("height").get<int>(),
                chart.at("description").get<std::string>() };
    }
    const DocumentFormat format
        = request.at("format").get<std::string>() == "odt" ? DocumentFormat::Odt : DocumentFormat::Html;
    return { { "document", Base64(WriteReportDocument(document, format)) } };
}

// Text that reaches a score field in one piece (an input method's, a drop's,
// the kept scores') is judged as if typed: each character through the key
// filter, then the length limit on the whole. `refused`: a character the
// filter refuses, whose message comes back; otherwise `text` is what the
// field keeps, with the length limit's message when it was cut.
json EnteredTextJson(const std::string& text)
{
    std::string accepted;
    for (const char byte : text) {
        // A control character here is text, not an editing key such as the
        // filter lets through: it is judged as NUL, which the filter refuses.
        const auto code = static_cast<unsigned char>(byte);
        const KeyCheck check = CheckScoreKey(code < 0x20 || code == 0x7F ? '\0' : byte);
        if (check.insert == '\0')
            return { { "refused", true }, { "messages", MessagesJson(check.messages) } };
        accepted.push_back(check.insert);
    }
    const LengthCheck check = CheckScoreLength(accepted);
    return { { "refused", false }, { "text", check.text }, { "messages", MessagesJson(check.messages) } };
}

// A message's lines as one line, for a reason quoted inside another message.
std::string OneLine(const json& messages)
{
    std::string line;
    for (const json& message : messages)
        line += (line.empty() ? "" : " ") + message.at("text").get<std::string>();
    for (std::size_t at = line.find("\r\r"); at != std::string::npos; at = line.find("\r\r", at))
        line.replace(at, 2, ": ");
    while (!line.empty() && line.back() == '.')
        line.pop_back();
    return line;
}

// The kept scores put back as the desktop puts back its data file's: the
// fields before a refused number are filled. A number is refused too when
// the field would not take its text typed (the kept text was changed by
// hand: "85.123456789" is "85.1235", longer than a field holds).
json RestoreJson(const std::string& content)
{
    json fields = json::array({ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr });
    json answer = { { "refused", nullptr } };
    try {
        RestoreScoreFields(content, [&fields](int field, const std::string& text) {
            const json entered = EnteredTextJson(text);
            if (entered.at("refused").get<bool>() || entered.at("text").get<std::string>() != text)
                throw std::runtime_error(
                    "the score " + text + " is refused: " + OneLine(entered.at("messages")));
            fields.at(field - 1) = text;
        });
    } catch (const std::runtime_error& error) {
        answer["refused"] = error.what();
    }
    answer["fields"] = fields;
    return answer;
}

// A retest data set as the desktop reads its file, `name` standing for the
// file's: the page refuses a file over the limit unread and sends only its
// size, as the reader refuses it before reading.
RetestDataSet RetestDataOf(const json& request)
{
    const std::string name = request.at("name").get<std::string>();
    const auto size = request.find("size");
    const std::string text = size == request.end() ? request.at("text").get<std::string>() : std::string();
    if ((size != request.end() ? size->get<double>() : static_cast<double>(text.size()))
        > kMaxRetestDataBytes)
        throw RetestDataError("Retest data " + name + ": cannot be read: it is larger than "
            + std::to_string(kMaxRetestDataBytes / 1024) + " KiB");
    return ParseRetestData(text, name);
}

// The data set's provenance as the window shows it, or the reader's one
// line that refuses it.
json RetestDataJson(const json& request)
{
    try {
        const RetestDataSet set = RetestDataOf(request);
        return { { "refused", nullptr }, { "name", set.name }, { "citation", set.citation } };
    } catch (const RetestDataError& error) {
        return { { "refused", error.what() } };
    }
}

// The repeat assessment as the desktop's window runs it; the lines are the
// REPEAT ASSESSMENT section it appends to the results.
json RepeatAssessmentJson(const json& request)
{
    RepeatAssessmentRequest compute;
    compute.first = request.at("first").get<ScoreTexts>();
    compute.second = request.at("second").get<ScoreTexts>();
    const std::optional<ChangeMethod> method = ChangeMethodNamed(request.at("method").get<std::string>());
    if (!method)
        throw std::invalid_argument("Unknown change method " + request.at("method").get<std::string>());
    compute.method = *method;
    compute.criterion = request.at("criterion").get<int>();
    // The reliable change without practice adjustment takes no data set.
    if (const auto data = request.find("dataSet");
        data != request.end() && !data->is_null() && NeedsRetestData(compute.method)) {
        try {
            compute.dataSet = RetestDataOf(*data);
        } catch (const RetestDataError& error) {
            return { { "completed", false }, { "focusedOccasion", 0 }, { "focusedField", 0 },
                { "messages", json::array({ { { "kind", "error" }, { "text", error.what() } } }) },
                { "lines", json::array() } };
        }
    }
    compute.decimalSeparator = DecimalSeparatorOf(request);
    const RepeatAssessmentResult result = ComputeRepeatAssessment(compute);
    return { { "completed", result.completed },
        { "focusedOccasion", result.focusedOccasion ? static_cast<int>(*result.focusedOccasion) : 0 },
        { "focusedField", result.focusedField }, { "messages", MessagesJson(result.messages) },
        { "lines", result.lines } };
}

// The repeat assessment's kept scores put back as the desktop reads its
// scores file, each text one the field would take typed; `refused` says why
// not, and then no field is filled.
json RestoreRepeatScoresJson(const std::string& content)
{
    try {
        const RepeatScores scores = ParseRepeatScores(content);
        for (const ScoreTexts* occasion : { &scores.first, &scores.second })
            for (const std::string& text : *occasion) {
                const json entered = EnteredTextJson(text);
                if (entered.at("refused").get<bool>() || entered.at("text").get<std::string>() != text)
                    throw std::runtime_error(
                        "the score " + text + " is refused: " + OneLine(entered.at("messages")));
            }
        return { { "refused", nullptr }, { "first", scores.first }, { "second", scores.second } };
    } catch (const std::runtime_error& error) {
        return { { "refused", error.what() } };
    }
}

json Answer(const json& request)
{
    const std::string call = request.at("call").get<std::string>();
    if (call == "worksheet")
        return WorksheetJson();
    if (call == "key") {
        const KeyCheck check = CheckScoreKey(static_cast<char>(request.at("key").get<int>()));
        return { { "insert", static_cast<unsigned char>(check.insert) },
            { "messages", MessagesJson(check.messages) } };
    }
    if (call == "enter")
        return EnteredTextJson(request.at("text").get<std::string>());
    if (call == "notesLength")
        return { { "length", NotesLength(request.at("text").get<std::string>()) } };
    if (call == "dataFile")
        return { { "text", DataFileText(request.at("scores").get<ScoreTexts>()) } };
    if (call == "restore")
        return RestoreJson(request.at("text").get<std::string>());
    if (call == "compute")
        return ComputeJson(request);
    if (call == "document")
        return DocumentJson(request);
    if (call == "retestData")
        return RetestDataJson(request);
    if (call == "repeatAssessment")
        return RepeatAssessmentJson(request);
    if (call == "repeatScoresText")
        return { { "text",
            RepeatScoresText(
                { request.at("first").get<ScoreTexts>(), request.at("second").get<ScoreTexts>() }) } };
    if (call == "restoreRepeatScores")
        return RestoreRepeatScoresJson(request.at("text").get<std::string>());
    throw std::invalid_argument("Unknown call " + call);
}

} // namespace
} // namespace kelvane

// Answers one request; the text stays valid until the next call. An error
// comes back as {"error": message}, which the page shows as the desktop's
// default error handling would.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kelvane_web_call(const char* requestJson)
{
    static std::string answer;
    try {
        // A lone UTF-16 surrogate typed into the notes reaches here as bytes
        // that are not UTF-8; it comes back as U+FFFD rather than failing.
        answer = kelvane::Answer(nlohmann::json::parse(requestJson))
                     .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception& error) {
        answer = nlohmann::json { { "error", kelvane::WithFullStop(error.what()) } }.dump();
    }
    return answer.c_str();
}
