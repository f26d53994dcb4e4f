// The retest data reader: the shipped files read, and every kind of fault
// refused whole with its one-line message naming the file, the key and the
// reason.
#include "RepeatAssessment/core/RetestData.h"
#include "tests/repeat_assessment/BadRetestSets.h"
#include "tests/support/SkipUnderNode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvane {
namespace {

using test_support::SetText;

// The trailing slash matters: the tests append bare file names.
const std::string kShippedSets = std::string(KELVANE_SOURCE_DIR) + "/docs/retest/";

// Turns the outcome of a parse into one string, so a test can compare it with an expected message.
// A text that is wrongly accepted yields "(accepted)", which matches no refusal and so fails the
// comparison. An exception of another type is not caught here and fails the test by itself.
std::string RefusalOf(const std::string& text)
{
    try {
        ParseRetestData(text, "set.json");
    } catch (const RetestDataError& error) {
        return error.what();
    }
    return "(accepted)";
}

TEST(RetestData, ReadsTheShippedExampleAndTemplate)
{
    const RetestDataSet example = ReadRetestDataFile(kShippedSets + "example.json");
    // The name need only contain the disclaimer, while the citation must be exactly that sentence.
    EXPECT_NE(example.name.find("Illustrative numbers, not from any study; do not use for patients"),
        std::string::npos);
    EXPECT_EQ(example.citation, "Illustrative numbers, not from any study; do not use for patients");
    ASSERT_TRUE(example.indexes[0].has_value());
    // The fields stand in the order m1, sd1, m2, sd2, r12, n, and are compared without a
    // tolerance.
    EXPECT_EQ(*example.indexes[0], (RetestIndexNorms { 98.5, 14.2, 103.1, 14.8, 0.76, 120 }));
    for (const auto& index : example.indexes)
        EXPECT_TRUE(index.has_value());
    EXPECT_FALSE(example.betweenOccasions.has_value());
    // The template gives the first index but not the second, which must come back as an empty
    // optional, not as zeros.
    const RetestDataSet templ = ReadRetestDataFile(kShippedSets + "template.json");
    EXPECT_TRUE(templ.indexes[0].has_value());
    EXPECT_FALSE(templ.indexes[1].has_value());
}

TEST(RetestData, ReadsAValidSetWithItsBetweenOccasionsMatrix)
{
    // Six rows of six entries, with numbers only in rows and columns 0 and 4. The mirrored entries
    // differ, 0.5 at [0][4] and 0.45 at [4][0], so a reader that swapped rows and columns would be
    // caught.
    const std::string matrix
        = R"("between_occasions": [[0.78, null, null, null, 0.5, null], [null, null, null, null, null, null],
        [null, null, null, null, null, null], [null, null, null, null, null, null],
        [0.45, null, null, null, 0.7, null], [null, null, null, null, null, null]], )";
    const RetestDataSet set = ParseRetestData(
        SetText(R"({"m1": 100.4, "sd1": 14.6, "m2": 104.9, "sd2": 15.2, "r12": 0.78, "n": 223})", matrix),
        "x");
    ASSERT_TRUE(set.betweenOccasions.has_value());
    EXPECT_EQ((*set.betweenOccasions)[0][4], 0.5);
    EXPECT_EQ((*set.betweenOccasions)[4][0], 0.45);
    EXPECT_FALSE((*set.betweenOccasions)[1][1].has_value());
}

TEST(RetestData, RefusesEachFaultWithItsMessage)
{
    // The name given here must be the one RefusalOf passes to the parser, because the whole
    // message is compared, name included.
    for (const test_support::BadRetestSet& bad : test_support::BadRetestSets("set.json"))
        EXPECT_EQ(RefusalOf(bad.text), bad.message) << bad.reason;
}

TEST(RetestData, RefusesFilesThatAreNoSmallRegularFile)
{
    KELVANE_SKIP_UNDER_NODE("named pipes");
    // The process id keeps two runs at the same time out of each other's folder.
    const std::filesystem::path folder
        = std::filesystem::temp_directory_path() / ("retest_data_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string big = (folder / "big.json").string();
    // 65537 spaces, one byte more than 64 KiB. The unnamed stream is closed at the end of the
    // statement, so the content is on disk before the reader opens it.
    std::ofstream(big) << std::string(64 * 1024 + 1, ' ');
    const std::string missing = (folder / "missing.json").string();
    const std::string pipe = (folder / "pipe.json").string();
    // Nothing ever writes to this pipe, so a reader that simply opened it and waited for data
    // would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    auto refusal = [](const std::string& path) {
        try {
            ReadRetestDataFile(path);
        } catch (const RetestDataError& error) {
            return std::string(error.what());
        }
        return std::string("(accepted)");
    };
    // rfind with position 0 matches only at the start, so this is a prefix test; the reason after
    // the last colon is left open.
    EXPECT_EQ(refusal(big).rfind("Retest data " + big + ": cannot be read: ", 0), 0u) << refusal(big);
    EXPECT_EQ(refusal(missing).rfind("Retest data " + missing + ": cannot be read: ", 0), 0u);
    EXPECT_EQ(refusal(pipe).rfind("Retest data " + pipe + ": cannot be read: ", 0), 0u);
    EXPECT_EQ(refusal(folder.string()).rfind("Retest data " + folder.string() + ": cannot be read: ", 0), 0u);
    for (const std::string& path : { big, missing, pipe })
        EXPECT_EQ(refusal(path).find('\n'), std::string::npos);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace kelvane
