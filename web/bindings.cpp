// The web page's door to the engine: one exported function that takes a
// request as JSON and answers in JSON. The page asks here for every rule of
// the worksheet (the captions, the key filter, the length limit, the notes
// limit, the data file's text and its reading, the Compute with its
// messages, report lines and chart), so that none of them is written again
// in JavaScript.
#include "ProfileChart/core/ProfileChartModel.h"
#include "TemplateForm/core/NotesLength.h"
#include "kelvane/Analysis.h"

#include <nlohmann/json.hpp>

#include <emscripten/emscripten.h>

#include <exception>
#include <string>

namespace kelvane {
namespace {

using nlohmann::json;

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
        { "maxScoreLength", kMaxScoreLength }, { "scoresNotKept", kScoresNotKeptMessage } };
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

    const ComputeResult result = Compute(compute);
    json answer = { { "outcome", OutcomeName(result.outcome) }, { "focusedField", result.focusedField },
        { "messages", MessagesJson(result.messages) }, { "lines", result.lines },
        { "end", { result.end.seed1, result.end.seed2 } } };
    answer["chart"] = result.chart ? ChartJson(*result.chart) : json();
    return answer;
}

json RestoreJson(const std::string& content)
{
    json fields = json::array({ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr });
    json answer;
    try {
        RestoreScoreFields(
            content, [&fields](int field, const std::string& text) { fields.at(field - 1) = text; });
    } catch (const std::runtime_error& error) {
        answer["error"] = error.what();
    }
    answer["fields"] = fields;
    return answer;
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
    if (call == "length") {
        const LengthCheck check = CheckScoreLength(request.at("text").get<std::string>());
        return { { "text", check.text }, { "messages", MessagesJson(check.messages) } };
    }
    if (call == "notesLength")
        return { { "length", NotesLength(request.at("text").get<std::string>()) } };
    if (call == "dataFile")
        return { { "text", DataFileText(request.at("scores").get<ScoreTexts>()) } };
    if (call == "restore")
        return RestoreJson(request.at("text").get<std::string>());
    if (call == "compute")
        return ComputeJson(request);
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
