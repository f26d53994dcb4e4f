// Helpers for the report tests: expected reports are files under tests/data,
// one report line per file line, compared whole line by whole line.
#pragma once

#include "TemplateForm/core/ReportOptions.h"
#include "TemplateForm/core/ReportText.h"
#include "numfmt/NumberFormat.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace kelvane::test_support {

// The worksheet's three options as its controls give them, and the notes.
inline ReportOptions Options(
    int pairsVsDeviations, int bonferroni, int criterion, std::vector<std::string> notes = {})
{
    ReportOptions options;
    options.Pairs_vs_Deviations = pairsVsDeviations;
    options.Bonferroni = bonferroni;
    options.RadioGroup1 = criterion;
    options.notesLines = std::move(notes);
    return options;
}

inline ReportLines ReadExpectedLines(const std::string& fileName)
{
    const std::string path = std::string(KELVANE_TEST_DATA_DIR) + "/" + fileName;
    std::ifstream file(path);
    EXPECT_TRUE(file.is_open()) << "cannot open " << path;
    ReportLines lines;
    std::string line;
    while (std::getline(file, line))
        lines.push_back(line);
    return lines;
}

// Reports every differing line with its number, both texts quoted so that
// trailing blanks show, and the line counts.
inline ::testing::AssertionResult SameLines(const ReportLines& actual, const ReportLines& expected)
{
    bool same = actual.size() == expected.size();
    std::string differences;
    const std::size_t common = std::min(actual.size(), expected.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (actual[i] == expected[i])
            continue;
        same = false;
        differences += "line " + std::to_string(i + 1) + "\n  actual:   \"" + actual[i] + "\"\n  expected: \""
            + expected[i] + "\"\n";
    }
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "actual has " << actual.size() << " lines, expected " << expected.size() << "\n"
        << differences;
}

} // namespace kelvane::test_support
