/*
 * Holds the retest data writer to the reader: what is written must parse back to an equal set. A
 * small set with one filled index is the common starting point, compared once with its exact text
 * and then varied with awkward strings, awkward numbers and a matrix. Most round trips stay in
 * memory, from RetestDataText straight into ParseRetestData; the last one goes through a file,
 * where the permission bits count as well.
 */
#include "RepeatAssessment/core/RetestData.h"
#include "RepeatAssessment/core/RetestDataWriter.h"
#include "tests/support/FileMode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace kelvane {
namespace {

// Fills index 1 alone, which the text calls "VC". It returns a new set on each call, so a test can
// change its copy freely.
RetestDataSet smallSet()
{
    RetestDataSet set;
    set.name = "N";
    set.citation = "C";
    set.sample = "S";
    set.interval = "I";
    set.forms = "F";
    set.indexes[1] = RetestIndexNorms { 100.4, 14.6, 104.9, 15.2, 0.78, 223 };
    return set;
}

// The documented form: keys in the documented order, two-space indents.
TEST(RetestDataWriter, WritesTheDocumentedForm)
{
    // The indexes without norms and the unset matrix leave no key behind, not even a null.
    EXPECT_EQ(RetestDataText(smallSet()),
        "{\n"
        "  \"kelvane_retest_data\": 1,\n"
        "  \"name\": \"N\",\n"
        "  \"citation\": \"C\",\n"
        "  \"sample\": \"S\",\n"
        "  \"interval\": \"I\",\n"
        "  \"forms\": \"F\",\n"
        "  \"indexes\": {\n"
        "    \"VC\": {\n"
        "      \"m1\": 100.4,\n"
        "      \"sd1\": 14.6,\n"
        "      \"m2\": 104.9,\n"
        "      \"sd2\": 15.2,\n"
        "      \"r12\": 0.78,\n"
        "      \"n\": 223\n"
        "    }\n"
        "  }\n"
        "}\n");
}

// What is written reads back to the same set, every double bit for bit.
TEST(RetestDataWriter, ReadsBackToTheSameSet)
{
    RetestDataSet awkward = smallSet();
    awkward.name = "Stichprobe \"Köln\" \\ 2 — ünïcode";
    // 0.1 + 0.2 is the double 0.30000000000000004; a writer that stopped at 15 digits would put
    // 0.3, which reads back as a different double.
    awkward.indexes[0] = RetestIndexNorms { 100.0 / 3 + 50, 0.1 + 0.2, 40, 160, 2.0 / 3, 4 };
    awkward.indexes[5] = RetestIndexNorms { 99.99999999999999, 15, 101, 14.000000000000002, 1e-7, 10000000 };

    RetestDataSet withMatrix = smallSet();
    withMatrix.indexes[3] = RetestIndexNorms { 98, 15, 99, 15, 0.7, 50 };
    // The matrix starts with empty entries and is filled for indexes 1 and 3, the two that have
    // norms. Its diagonal repeats their r12, 0.78 and 0.7, and the unequal 0.31 and 0.29 show up a
    // swap of rows and columns.
    withMatrix.betweenOccasions.emplace();
    (*withMatrix.betweenOccasions)[1][1] = 0.78;
    (*withMatrix.betweenOccasions)[1][3] = 0.31;
    (*withMatrix.betweenOccasions)[3][1] = 0.29;
    (*withMatrix.betweenOccasions)[3][3] = 0.7;

    for (const RetestDataSet& set : { smallSet(), awkward, withMatrix })
        EXPECT_EQ(ParseRetestData(RetestDataText(set), "written"), set) << RetestDataText(set);
}

// The shipped example, read and written again, reads back the same.
TEST(RetestDataWriter, TheExampleSurvivesAReadAndAWrite)
{
    const RetestDataSet example = ReadRetestDataFile(KELVANE_SOURCE_DIR "/docs/retest/example.json");
    EXPECT_EQ(ParseRetestData(RetestDataText(example), "written"), example);
}

TEST(RetestDataWriter, TheSavedFileIsPrivateAndWhole)
{
    const std::string path = (std::filesystem::temp_directory_path()
        / ("kelvane-retest-" + std::to_string(::getpid()) + ".json"))
                                 .string();
    SaveRetestDataFile(path, smallSet());
    // Octal 0600: the owner may read and write, group and others nothing.
    EXPECT_EQ(test_support::FileModeOf(path), 0600u);
    EXPECT_EQ(ReadRetestDataFile(path), smallSet());
    std::filesystem::remove(path);
}

} // namespace
} // namespace kelvane
