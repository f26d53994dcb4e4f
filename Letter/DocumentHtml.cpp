// The document as one HTML page: styles and charts (PNG as data URLs)
// inside, so that the file opens alone, offline, and pastes into a word
// processor with its monospaced blocks.
#include "Letter/Base64.h"
#include "Letter/ReportDocument.h"
#include "Letter/detail/DocumentText.h"

#include <string_view>

namespace kelvane {
namespace {

using detail::EscapedMarkup;

// The report's font, as the results window and the printed pages use it,
// with the metric twin Linux systems have and the generic family last. Set
// on the block itself so that it survives a paste that drops the styles.
constexpr char kMonospacedStyle[]
    = "font-family: 'Courier New', 'Liberation Mono', monospace; white-space: pre";

void AppendSummaries(std::string& html, const ReportDocument& document)
{
    html += "<h2>Summary</h2>\n";
    int n = 0;
    for (const DocumentReport& report : document.reports) {
        if (report.summary.empty())
            continue;
        html += "<h3>" + ReportHeading(++n) + "</h3>\n";
        for (const std::string& paragraph : report.summary)
            html += "<p>" + EscapedMarkup(paragraph) + "</p>\n";
    }
}

void AppendReport(std::string& html, const DocumentReport& report, int& n)
{
    if (!report.summary.empty())
        html += "<h3>" + ReportHeading(++n) + "</h3>\n";
    html += "<pre class=\"report\" style=\"" + std::string(kMonospacedStyle) + "\">";
    for (const std::string& line : report.lines)
        html += EscapedMarkup(line) + "\n";
    html += "</pre>\n";
    if (report.chart) {
        const DocumentChart& chart = *report.chart;
        html += "<p><img class=\"chart\" alt=\"" + EscapedMarkup(chart.description) + "\" width=\""
            + std::to_string(chart.width) + "\" height=\"" + std::to_string(chart.height)
            + "\" src=\"data:image/png;base64," + Base64(chart.png) + "\"></p>\n";
    }
}

} // namespace

std::string WriteDocumentHtml(const ReportDocument& document)
{
    const std::string title = EscapedMarkup(document.title);
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>"
        + title
        + "</title>\n<style>\nbody { font-family: sans-serif; margin: 2em; }\n"
          "pre.report { font-size: 9pt; }\n"
          "img.chart { max-width: 100%; height: auto; }\n"
          // A report line of 105 characters fits the width of A4 or Letter
          // paper between the browser's margins.
          "@media print { body { margin: 0; } pre.report { font-size: 7pt; } h3 { page-break-after: avoid; } "
          "}\n"
          "</style>\n</head>\n<body>\n<h1>"
        + title + "</h1>\n";
    AppendSummaries(html, document);
    html += "<h2>Reports</h2>\n";
    int n = 0;
    for (const DocumentReport& report : document.reports)
        AppendReport(html, report, n);
    html += "</body>\n</html>\n";
    return html;
}

} // namespace kelvane
