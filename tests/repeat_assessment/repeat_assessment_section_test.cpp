// The REPEAT ASSESSMENT section's shape: no line wider than the widest line
// of the report it follows, so that the results window shows it unwrapped,
// and a data set's long provenance wrapped without losing a character.
#include "kelvane/RepeatAssessment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kelvane {
namespace {

const std::string kSource = KELVANE_SOURCE_DIR;
const std::string kExample = kSource + "/docs/retest/example.json";

std::size_t Characters(const std::string& line)
{
    return static_cast<std::size_t>(std::count_if(
        line.begin(), line.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The widest line of the expected reports the report's own golden tests
// compare against, read from their files rather than restated.
std::size_t WidestReportLine()
{
    std::size_t widest = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kSource + "/tests/data")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("report_", 0) != 0)
            continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);)
            widest = std::max(widest, Characters(line));
    }
    return widest;
}

ReportLines Section(ChangeMethod method, const ScoreTexts& second, int criterion,
    const std::optional<RetestDataSet>& dataSet, char separator = '.')
{
    RepeatAssessmentRequest request;
    request.first = { "85", "100", "92", "104", "96", "94" };
    request.second = second;
    request.method = method;
    request.criterion = criterion;
    request.dataSet = dataSet;
    request.decimalSeparator = separator;
    const RepeatAssessmentResult result = ComputeRepeatAssessment(request);
    EXPECT_TRUE(result.completed) << (result.messages.empty() ? "" : result.messages.front().text);
    return result.lines;
}

RetestDataSet WithProvenance(const std::string& text)
{
    RetestDataSet set = ReadRetestDataFile(kExample);
    set.name = set.citation = set.sample = set.interval = set.forms = text;
    return set;
}

std::string Words(std::size_t characters)
{
    std::string text;
    for (int i = 0; text.size() < characters; ++i)
        text += (text.empty() ? "" : " ") + std::string(1 + i % 11, static_cast<char>('a' + i % 26));
    return text.substr(0, characters);
}

// Text of characters that UTF-8 writes in two bytes each.
std::string Accents(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "\u00e9";
    return text;
}

TEST(RepeatAssessmentSection, NoLineIsWiderThanTheReportAbove)
{
    const std::size_t widest = WidestReportLine();
    ASSERT_GT(widest, 90u);
    const RetestDataSet example = ReadRetestDataFile(kExample);
    // Far declines and improvements at the 25% criterion flag every Index;
    // extreme changes give the widest numbers.
    const ScoreTexts declines = { "40", "50", "40", "40", "40", "40" };
    const ScoreTexts improvements = { "152", "136", "137", "154", "137", "160" };
    const struct {
        const char* what;
        ChangeMethod method;
        ScoreTexts second;
        std::optional<RetestDataSet> dataSet;
        char separator;
    } cases[] = {
        { "rci, declines", ChangeMethod::Rci, declines, std::nullopt, '.' },
        { "rci, improvements", ChangeMethod::Rci, improvements, std::nullopt, ',' },
        { "practice, improvements", ChangeMethod::Practice, improvements, example, '.' },
        { "regression, declines", ChangeMethod::Regression, declines, example, ',' },
        { "regression, improvements", ChangeMethod::Regression, improvements, example, '.' },
        { "500 characters of words", ChangeMethod::Regression, improvements, WithProvenance(Words(500)),
            '.' },
        { "500 characters, no space", ChangeMethod::Regression, declines,
            WithProvenance(std::string(500, 'x')), '.' },
        { "two-byte characters", ChangeMethod::Practice, declines, WithProvenance(Accents(250)), '.' },
    };
    for (const auto& c : cases)
        for (int criterion : { 0, 4, 6 })
            for (const std::string& line : Section(c.method, c.second, criterion, c.dataSet, c.separator))
                EXPECT_LE(Characters(line), widest) << c.what << ", criterion " << criterion << ":\n" << line;
}

// The provenance's lines read back to the data set's text: wrapped at spaces
// under the first line's text, a word longer than a line cut between
// characters, never inside one.
TEST(RepeatAssessmentSection, LongProvenanceWrapsWithoutLosingText)
{
    const std::string accents = Accents(200);
    const std::string label = " Retest data set: ";
    for (const std::string& text :
        { Words(500), std::string(500, 'x'), accents, Words(88) + " " + accents }) {
        const ReportLines lines = Section(
            ChangeMethod::Practice, { "80", "98", "93", "101", "84", "90" }, 4, WithProvenance(text));
        const auto first = std::find_if(
            lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(label, 0) == 0; });
        ASSERT_NE(first, lines.end());
        std::string joined = first->substr(label.size());
        for (auto line = first + 1; line != lines.end() && line->rfind(" Citation: ", 0) != 0; ++line) {
            ASSERT_EQ(line->substr(0, label.size()), std::string(label.size(), ' ')) << *line;
            const std::string piece = line->substr(label.size());
            ASSERT_FALSE(piece.empty());
            EXPECT_NE(static_cast<unsigned char>(piece.front()) & 0xC0, 0x80) << "a character was split";
            joined += (text.find(joined + piece) == 0 ? "" : " ") + piece;
        }
        EXPECT_EQ(joined, text);
    }
}

} // namespace
} // namespace kelvane
