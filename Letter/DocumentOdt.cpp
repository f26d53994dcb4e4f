// The document as an OpenDocument text: content.xml with its styles, a
// page layout in styles.xml narrow enough in margins that the report's
// widest line fits in its monospaced font, each chart a picture in
// Pictures/, packed by StoredZip.
#include "Letter/ReportDocument.h"
#include "Letter/StoredZip.h"
#include "Letter/detail/DocumentText.h"
#include "numfmt/NumberFormat.h"

namespace kelvane {
namespace {

using detail::EscapedMarkup;

// Used twice, as the content of the mimetype entry and as the media type of the root in the
// manifest; the two have to agree.
constexpr char kMimeType[] = "application/vnd.oasis.opendocument.text";

// Starts with a blank because it is appended directly to an element's name. The content, styles
// and meta parts share it, and it also carries their office:version attribute.
constexpr char kNamespaces[] = " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
                               " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
                               " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
                               " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
                               " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
                               " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
                               " xmlns:xlink=\"http://www.w3.org/1999/xlink\""
                               " xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
                               " xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\""
                               " office:version=\"1.3\"";

// The report's font as the results window and the printed pages use it,
// declared fixed-pitch so that a system without it substitutes another
// monospaced font. At 7.5 points a report line of 105 characters is 16.7 cm
// wide, within the 18 cm between margins of 1.5 cm on A4.
constexpr char kFontFaces[] = "<office:font-face-decls>"
                              "<style:font-face style:name=\"Courier New\" svg:font-family=\"'Courier New'\""
                              " style:font-family-generic=\"modern\" style:font-pitch=\"fixed\"/>"
                              "</office:font-face-decls>";

// Paragraph, Heading and ChartMarkup refer to these styles by name in plain strings, so a style
// renamed here must be renamed in those calls too; the compiler does not notice a mismatch.
constexpr char kContentStyles[]
    = "<office:automatic-styles>"
      "<style:style style:name=\"Title\" style:family=\"paragraph\">"
      "<style:paragraph-properties fo:margin-bottom=\"0.4cm\"/>"
      "<style:text-properties fo:font-size=\"18pt\" fo:font-weight=\"bold\"/></style:style>"
      "<style:style style:name=\"Heading2\" style:family=\"paragraph\">"
      "<style:paragraph-properties fo:margin-top=\"0.4cm\" fo:margin-bottom=\"0.2cm\" "
      "fo:keep-with-next=\"always\"/>"
      "<style:text-properties fo:font-size=\"14pt\" fo:font-weight=\"bold\"/></style:style>"
      "<style:style style:name=\"Heading3\" style:family=\"paragraph\">"
      "<style:paragraph-properties fo:margin-top=\"0.3cm\" fo:margin-bottom=\"0.15cm\" "
      "fo:keep-with-next=\"always\"/>"
      "<style:text-properties fo:font-size=\"12pt\" fo:font-weight=\"bold\"/></style:style>"
      "<style:style style:name=\"Body\" style:family=\"paragraph\">"
      "<style:paragraph-properties fo:margin-bottom=\"0.15cm\"/>"
      "<style:text-properties fo:font-size=\"10.5pt\"/></style:style>"
      "<style:style style:name=\"Report\" style:family=\"paragraph\">"
      "<style:paragraph-properties fo:margin-top=\"0cm\" fo:margin-bottom=\"0cm\"/>"
      "<style:text-properties style:font-name=\"Courier New\" fo:font-size=\"7.5pt\"/></style:style>"
      "<style:style style:name=\"Chart\" style:family=\"paragraph\">"
      "<style:paragraph-properties fo:margin-top=\"0.3cm\" fo:margin-bottom=\"0.3cm\"/></style:style>"
      "<style:style style:name=\"ChartFrame\" style:family=\"graphic\">"
      "<style:graphic-properties style:wrap=\"none\" style:vertical-pos=\"top\" "
      "style:horizontal-pos=\"center\""
      " style:horizontal-rel=\"paragraph\"/></style:style>"
      "</office:automatic-styles>";

// The page leaves 21 - 2 * 1.5 = 18 cm for text, which has to stay wider than both the report's
// longest line and kChartWidthCm.
constexpr char kStyles[]
    = "<office:automatic-styles><style:page-layout style:name=\"A4\">"
      "<style:page-layout-properties fo:page-width=\"21cm\" fo:page-height=\"29.7cm\""
      " style:print-orientation=\"portrait\" fo:margin-top=\"1.5cm\" fo:margin-bottom=\"1.5cm\""
      " fo:margin-left=\"1.5cm\" fo:margin-right=\"1.5cm\"/>"
      "</style:page-layout></office:automatic-styles>"
      "<office:master-styles><style:master-page style:name=\"Standard\" style:page-layout-name=\"A4\"/>"
      "</office:master-styles>";

// The chart's width on the page; its height keeps the picture's proportions.
constexpr double kChartWidthCm = 17.0;

constexpr char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// The text goes in as markup, unescaped, because ReportLineMarkup and ChartMarkup pass elements
// through here. A caller with plain text must run it through EscapedMarkup first.
std::string Paragraph(const char* style, const std::string& text)
{
    return "<text:p text:style-name=\"" + std::string(style) + "\">" + text + "</text:p>";
}

// Unlike Paragraph, this escapes the text itself, so callers pass it plain; text already escaped
// would show its entities on the page.
std::string Heading(const char* style, int level, const std::string& text)
{
    return "<text:h text:style-name=\"" + std::string(style) + "\" text:outline-level=\""
        + std::to_string(level) + "\">" + EscapedMarkup(text) + "</text:h>";
}

// A report line with every blank kept: ODF collapses runs of white space
// in text, so each run of blanks is a text:s element, a tab a text:tab.
std::string ReportLineMarkup(const std::string& line)
{
    // Escaping comes first, since afterwards it would also escape the elements added below. It
    // adds no blanks or tabs of its own, so the runs counted here are those of the line.
    const std::string escaped = EscapedMarkup(line);
    std::string markup;
    // No step in the loop's head: each branch moves k past what it has consumed, a whole run of
    // blanks or one character.
    for (std::size_t k = 0; k < escaped.size();) {
        if (escaped[k] == ' ') {
            std::size_t run = 0;
            while (k + run < escaped.size() && escaped[k + run] == ' ')
                ++run;
            // Three blanks in a row become one element with the count 3; a single blank takes the
            // same path with the count 1.
            markup += "<text:s text:c=\"" + std::to_string(run) + "\"/>";
            k += run;
        } else if (escaped[k] == '\t') {
            markup += "<text:tab/>";
            ++k;
        } else
            markup += escaped[k++];
    }
    return markup;
}

// The decimal point is fixed here, whatever separator the report's numbers use, because lengths in
// the XML are written with a point: 12.75 gives "12.750cm".
std::string Centimetres(double value)
{
    return Format("%.3fcm", { value }, '.');
}

std::string ChartMarkup(const DocumentChart& chart, const std::string& picture, int n)
{
    // Multiplying by the double first keeps the division from being one of integers: 800 by 600
    // pixels give 17 * 600 / 800 = 12.75 cm. A chart without a width gets a square frame instead
    // of a division by zero.
    const double height = chart.width > 0 ? kChartWidthCm * chart.height / chart.width : kChartWidthCm;
    // The picture argument must be the name under which WriteDocumentOdt stores the PNG in the
    // archive, since the frame only links to it.
    return Paragraph("Chart",
        "<draw:frame draw:style-name=\"ChartFrame\" draw:name=\"Chart " + std::to_string(n)
            + "\" text:anchor-type=\"as-char\" svg:width=\"" + Centimetres(kChartWidthCm) + "\" svg:height=\""
            + Centimetres(height) + "\" draw:z-index=\"0\"><draw:image xlink:href=\"" + picture
            + "\" xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\"/><svg:desc>"
            + EscapedMarkup(chart.description) + "</svg:desc></draw:frame>");
}

// The one source of picture names, counted from 1. Content links to them, Manifest lists them and
// WriteDocumentOdt stores them, so the three agree as long as they count charts alike.
std::string PictureName(int n)
{
    return "Pictures/chart" + std::to_string(n) + ".png";
}

// Goes through the reports twice, first for the summaries and then for the texts with their
// charts, and wraps the collected body in the document element at the end.
std::string Content(const ReportDocument& document)
{
    std::string body = Paragraph("Title", EscapedMarkup(document.title)) + Heading("Heading2", 1, "Summary");
    int n = 0;
    for (const DocumentReport& report : document.reports) {
        // A report without a summary takes no number. If the second of three has none, the
        // headings are Report 1 and Report 2, and the third report is Report 2 in both passes.
        if (report.summary.empty())
            continue;
        body += Heading("Heading3", 2, ReportHeading(++n));
        for (const std::string& paragraph : report.summary)
            body += Paragraph("Body", EscapedMarkup(paragraph));
    }
    body += Heading("Heading2", 1, "Reports");
    // The count starts again so that a report's text has the same heading number as its summary.
    n = 0;
    // Charts have their own count, because n skips reports without a summary and does not tell
    // whether a report has a chart.
    int charts = 0;
    for (const DocumentReport& report : document.reports) {
        if (!report.summary.empty())
            body += Heading("Heading3", 2, ReportHeading(++n));
        // Each line is a paragraph of its own; the Report style has no margins above or below,
        // which keeps the lines together as one block.
        for (const std::string& line : report.lines)
            body += Paragraph("Report", ReportLineMarkup(line));
        if (report.chart) {
            ++charts;
            body += ChartMarkup(*report.chart, PictureName(charts), charts);
        }
    }
    // The std::string in the middle is needed because two character arrays cannot be added; from
    // there on each + appends to a string.
    return kXmlDeclaration + std::string("<office:document-content") + kNamespaces + ">" + kFontFaces
        + kContentStyles + "<office:body><office:text>" + body
        + "</office:text></office:body></office:document-content>\n";
}

std::string Styles()
{
    return kXmlDeclaration + std::string("<office:document-styles") + kNamespaces + ">" + kFontFaces + kStyles
        + "</office:document-styles>\n";
}

std::string Meta(const ReportDocument& document)
{
    return kXmlDeclaration + std::string("<office:document-meta") + kNamespaces
        + "><office:meta><meta:generator>Kelvane</meta:generator><dc:title>" + EscapedMarkup(document.title)
        + "</dc:title></office:meta></office:document-meta>\n";
}

// Lists the parts of the archive with their media types. A new part in WriteDocumentOdt needs an
// entry here as well; the mimetype entry and the manifest itself are not listed.
std::string Manifest(int charts)
{
    std::string manifest = kXmlDeclaration
        + std::string(
            "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\""
            " manifest:version=\"1.3\">"
            "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.3\" manifest:media-type=\"")
        + kMimeType
        + "\"/>"
          "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
          "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
          "<manifest:file-entry manifest:full-path=\"meta.xml\" manifest:media-type=\"text/xml\"/>";
    // Rebuilds the names from the count alone, so the pictures must be numbered 1 to charts
    // without gaps.
    for (int n = 1; n <= charts; ++n)
        manifest += "<manifest:file-entry manifest:full-path=\"" + PictureName(n)
            + "\" manifest:media-type=\"image/png\"/>";
    return manifest + "</manifest:manifest>\n";
}

} // namespace

std::string WriteDocumentOdt(const ReportDocument& document)
{
    // The mimetype entry comes first and stored, so that a reader knows the
    // file from its first bytes.
    std::vector<ZipEntry> entries { { "mimetype", kMimeType }, { "content.xml", Content(document) },
        { "styles.xml", Styles() }, { "meta.xml", Meta(document) } };
    // Numbers the pictures in the order of the reports, as Content does; a different order or
    // condition here would put the wrong picture in a frame.
    int charts = 0;
    for (const DocumentReport& report : document.reports)
        if (report.chart)
            entries.push_back({ PictureName(++charts), report.chart->png });
    // Added after the loop, when the number of charts is known.
    entries.push_back({ "META-INF/manifest.xml", Manifest(charts) });
    return StoredZip(entries);
}

} // namespace kelvane
