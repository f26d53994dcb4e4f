// The document writers on a small document: the zip's layout where
// OpenDocument readers look for it, the CRC against its published check
// value, blanks and markup kept in the report's lines, and the HTML page's
// blocks in order. LibreOffice reads the documents back in
// tests/Letter/document_readback.py.
#include "Letter/ReportDocument.h"
#include "Letter/StoredZip.h"
#include "Letter/detail/DocumentText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace kelvane {
namespace {

TEST(StoredZip, Crc32MatchesTheCheckValue)
{
    // The check value of CRC-32 (ISO 3309 / ITU-T V.42) for "123456789".
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32(""), 0u);
}

std::uint32_t Read32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int k = 3; k >= 0; --k)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
    return value;
}

TEST(StoredZip, OpenDocumentFindsItsMimeTypeAtByte38)
{
    // ODF 1.3 part 2, 3.3: "mimetype" is the first entry, stored, with no
    // extra field, so its content starts 38 bytes into the file.
    const std::string odt = WriteDocumentOdt({ "Title", {} });
    ASSERT_GT(odt.size(), 38u + 39u);
    EXPECT_EQ(Read32(odt, 0), 0x04034B50u);
    EXPECT_EQ(odt.substr(30, 8), "mimetype");
    EXPECT_EQ(odt.substr(38, 39), "application/vnd.oasis.opendocument.text");
    EXPECT_EQ(Read32(odt, 14), Crc32("application/vnd.oasis.opendocument.text"));
    // The end record closes the file and counts the five entries.
    EXPECT_EQ(Read32(odt, odt.size() - 22), 0x06054B50u);
    EXPECT_EQ(static_cast<unsigned char>(odt[odt.size() - 12]), 5);
}

TEST(DocumentText, ControlCharactersAndBrokenUtf8BecomeReplacementCharacters)
{
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        std::string text, valid;
    } cases[] = {
        { "a\tb", "a\tb" }, // a tab stays
        { "a\x01"
          "b",
            "a" + replacement + "b" }, // C0 control
        { "\xC2\x85", replacement }, // C1 control, NEL
        { "caf\xC3\xA9", "caf\xC3\xA9" }, // two-byte sequence
        { "\xE2\x82\xAC", "\xE2\x82\xAC" }, // three bytes, the euro sign
        { "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80" }, // four bytes
        { "\xC3", replacement }, // cut short at the end
        { "\xC0\xAF", replacement + replacement }, // overlong
        { "\xED\xA0\x80", replacement + replacement + replacement }, // a surrogate
        { "\xFF", replacement },
    };
    for (const Case& c : cases)
        EXPECT_EQ(detail::ValidDocumentText(c.text), c.valid) << c.text;
    EXPECT_EQ(detail::EscapedMarkup("a < b & \"c\" > d"), "a &lt; b &amp; &quot;c&quot; &gt; d");
}

ReportDocument TwoReports()
{
    ReportDocument document { "Kelvane reports", {} };
    document.reports.push_back({ {}, { "Notes typed before: <none> & so on" }, std::nullopt });
    document.reports.push_back({ { "First summary.", "Second sentence." }, { " IM  minus   VC", "", "\tend" },
        DocumentChart { "PNG1", 3, 2, "A chart" } });
    document.reports.push_back(
        { { "Another summary." }, { "x" }, DocumentChart { "PNG2", 3, 2, "B chart" } });
    return document;
}

TEST(DocumentOdt, ReportLinesKeepEveryBlankAndTheChartFollowsItsReport)
{
    const std::string odt = WriteDocumentOdt(TwoReports());
    // Stored entries: content.xml's text stands in the file as written.
    const std::size_t first = odt.find("<text:p text:style-name=\"Report\"><text:s text:c=\"1\"/>IM<text:s "
                                       "text:c=\"2\"/>minus<text:s text:c=\"3\"/>VC</text:p>"
                                       "<text:p text:style-name=\"Report\"></text:p>"
                                       "<text:p text:style-name=\"Report\"><text:tab/>end</text:p>");
    ASSERT_NE(first, std::string::npos);
    const std::size_t chart = odt.find("xlink:href=\"Pictures/chart1.png\"");
    const std::size_t second = odt.find("<text:p text:style-name=\"Report\">x</text:p>");
    EXPECT_LT(first, chart);
    EXPECT_LT(chart, second);
    EXPECT_LT(second, odt.find("xlink:href=\"Pictures/chart2.png\""));
    EXPECT_NE(odt.find("&lt;none&gt;<text:s text:c=\"1\"/>&amp;<text:s"), std::string::npos);
    EXPECT_NE(odt.find("svg:width=\"17.000cm\" svg:height=\"11.333cm\""), std::string::npos);
    EXPECT_NE(odt.find("style:font-name=\"Courier New\""), std::string::npos);
    EXPECT_NE(odt.find("style:font-pitch=\"fixed\""), std::string::npos);
}

TEST(DocumentHtml, SummariesFirstThenEachReportBlockAndItsChart)
{
    const std::string html = WriteDocumentHtml(TwoReports());
    const std::string expectedParts[] = {
        "<h1>Kelvane reports</h1>\n<h2>Summary</h2>\n<h3>Report 1</h3>\n<p>First summary.</p>\n"
        "<p>Second sentence.</p>\n<h3>Report 2</h3>\n<p>Another summary.</p>\n<h2>Reports</h2>\n",
        "<pre class=\"report\" style=\"font-family: 'Courier New', 'Liberation Mono', monospace; "
        "white-space: pre\">Notes typed before: &lt;none&gt; &amp; so on\n</pre>\n<h3>Report 1</h3>\n",
        ">\u0020IM  minus   VC\n\n\tend\n</pre>\n<p><img class=\"chart\" alt=\"A chart\" width=\"3\" "
        "height=\"2\" src=\"data:image/png;base64,UE5HMQ==\"></p>\n<h3>Report 2</h3>\n",
        ">x\n</pre>\n<p><img class=\"chart\" alt=\"B chart\" width=\"3\" height=\"2\" "
        "src=\"data:image/png;base64,UE5HMg==\"></p>\n</body>\n</html>\n",
    };
    std::size_t at = 0;
    for (const std::string& part : expectedParts) {
        const std::size_t found = html.find(part, at);
        ASSERT_NE(found, std::string::npos) << part;
        at = found + part.size();
    }
}

} // namespace
} // namespace kelvane
