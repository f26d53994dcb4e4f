// The retest data reader: the shipped files read, and every kind of fault
// refused whole with its one-line message naming the file, the key and the
// reason.
#include "RepeatAssessment/core/RetestData.h"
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

const std::string kSource = KELVANE_SOURCE_DIR;

// A valid set of two Indexes; `extra` is spliced in before "indexes".
std::string SetText(
    const std::string& im = R"({"m1": 100.4, "sd1": 14.6, "m2": 104.9, "sd2": 15.2, "r12": 0.78, "n": 223})",
    const std::string& extra = "", const std::string& name = R"("A set")")
{
    return R"({"kelvane_retest_data": 1, "name": )" + name
        + R"(, "citation": "Nobody 2000", "sample": "50 adults", "interval": "1 year", "forms": "A then B", )"
        + extra + R"("indexes": {"IM": )" + im
        + R"(, "DM": {"m1": 99, "sd1": 15, "m2": 101, "sd2": 15, "r12": 0.7, "n": 223}}})";
}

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
    const RetestDataSet example = ReadRetestDataFile(kSource + "/docs/retest/example.json");
    EXPECT_NE(example.name.find("Illustrative numbers, not from any study; do not use for patients"),
        std::string::npos);
    EXPECT_EQ(example.citation, "Illustrative numbers, not from any study; do not use for patients");
    ASSERT_TRUE(example.indexes[0].has_value());
    EXPECT_EQ(*example.indexes[0], (RetestIndexNorms { 98.5, 14.2, 103.1, 14.8, 0.76, 120 }));
    for (const auto& index : example.indexes)
        EXPECT_TRUE(index.has_value());
    EXPECT_FALSE(example.betweenOccasions.has_value());
    const RetestDataSet templ = ReadRetestDataFile(kSource + "/docs/retest/template.json");
    EXPECT_TRUE(templ.indexes[0].has_value());
    EXPECT_FALSE(templ.indexes[1].has_value());
}

TEST(RetestData, ReadsAValidSetWithItsBetweenOccasionsMatrix)
{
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

struct BadSet {
    const char* reason; // what is wrong, for the failure message
    std::string text;
    std::string message;
};

TEST(RetestData, RefusesEachFaultWithItsMessage)
{
    const std::string p = "Retest data set.json: ";
    const std::string im = R"("m1": 100, "sd1": 15, "m2": 100, "sd2": 15)";
    const BadSet cases[] = {
        { "not JSON", "{\"name\": ", p + "not valid JSON (at byte 10)" },
        { "a number beyond a double (found by the fuzzer)", "20000e0000004051636",
            p + "not valid JSON (a number out of range)" },
        { "an array", "[1, 2]", p + "not a JSON object" },
        { "unknown top key",
            SetText(R"({"m1": 100, "sd1": 15, "m2": 100, "sd2": 15, "r12": 0.7, "n": 9})",
                R"("colour": "red", )"),
            p + "colour: unknown key" },
        { "duplicate key",
            SetText(R"({"m1": 100, "m1": 101, "sd1": 15, "m2": 100, "sd2": 15, "r12": 0.7, "n": 9})"),
            p + "m1: given twice" },
        { "no version", R"({"name": "x"})", p + "kelvane_retest_data: missing" },
        { "other version", R"({"kelvane_retest_data": 2})",
            p + "kelvane_retest_data: not 1, the only version Kelvane reads" },
        { "version as text", R"({"kelvane_retest_data": "1"})",
            p + "kelvane_retest_data: not 1, the only version Kelvane reads" },
        { "empty name",
            SetText(R"({"m1": 100, "sd1": 15, "m2": 100, "sd2": 15, "r12": 0.7, "n": 9})", "", R"("")"),
            p + "name: empty" },
        { "name a number",
            SetText(R"({"m1": 100, "sd1": 15, "m2": 100, "sd2": 15, "r12": 0.7, "n": 9})", "", "7"),
            p + "name: not a text" },
        { "name too long",
            SetText(R"({"m1": 100, "sd1": 15, "m2": 100, "sd2": 15, "r12": 0.7, "n": 9})", "",
                "\"" + std::string(501, 'x') + "\""),
            p + "name: over 500 characters" },
        { "name with a line break",
            SetText(R"({"m1": 100, "sd1": 15, "m2": 100, "sd2": 15, "r12": 0.7, "n": 9})", "", R"("a\nb")"),
            p + "name: holds a control character" },
        { "name with a C1 control",
            SetText(
                R"({"m1": 100, "sd1": 15, "m2": 100, "sd2": 15, "r12": 0.7, "n": 9})", "", R"("a\u0085b")"),
            p + "name: holds a control character" },
        { "missing citation", R"({"kelvane_retest_data": 1, "name": "x"})", p + "citation: missing" },
        { "no indexes",
            R"({"kelvane_retest_data": 1, "name": "x", "citation": "c", "sample": "s", "interval": "i", "forms": "f"})",
            p + "indexes: missing" },
        { "empty indexes",
            R"({"kelvane_retest_data": 1, "name": "x", "citation": "c", "sample": "s", "interval": "i", "forms": "f", "indexes": {}})",
            p + "indexes: holds no Index" },
        { "unknown Index",
            R"({"kelvane_retest_data": 1, "name": "x", "citation": "c", "sample": "s", "interval": "i", "forms": "f", "indexes": {"XX": {}}})",
            p + "indexes.XX: unknown key (the Indexes are IM, VC, La, At, DM, TS)" },
        { "unknown field", SetText("{" + im + R"(, "r12": 0.7, "n": 9, "m3": 1})"),
            p + "indexes.IM.m3: unknown key" },
        { "missing n", SetText("{" + im + R"(, "r12": 0.7})"), p + "indexes.IM.n: missing" },
        { "mean as text", SetText(R"({"m1": "100", "sd1": 15, "m2": 100, "sd2": 15, "r12": 0.7, "n": 9})"),
            p + "indexes.IM.m1: not a number" },
        { "mean below 40", SetText(R"({"m1": 39.9, "sd1": 15, "m2": 100, "sd2": 15, "r12": 0.7, "n": 9})"),
            p + "indexes.IM.m1: a mean outside 40 to 160" },
        { "mean above 160", SetText(R"({"m1": 100, "sd1": 15, "m2": 160.5, "sd2": 15, "r12": 0.7, "n": 9})"),
            p + "indexes.IM.m2: a mean outside 40 to 160" },
        { "SD zero", SetText(R"({"m1": 100, "sd1": 0, "m2": 100, "sd2": 15, "r12": 0.7, "n": 9})"),
            p + "indexes.IM.sd1: an SD not above 0" },
        { "SD negative", SetText(R"({"m1": 100, "sd1": 15, "m2": 100, "sd2": -1, "r12": 0.7, "n": 9})"),
            p + "indexes.IM.sd2: an SD not above 0" },
        { "r12 one", SetText("{" + im + R"(, "r12": 1, "n": 9})"),
            p + "indexes.IM.r12: a correlation outside (-1, 1)" },
        { "r12 minus one", SetText("{" + im + R"(, "r12": -1.0, "n": 9})"),
            p + "indexes.IM.r12: a correlation outside (-1, 1)" },
        { "n three", SetText("{" + im + R"(, "r12": 0.7, "n": 3})"),
            p + "indexes.IM.n: fewer than 4 people" },
        { "n fractional", SetText("{" + im + R"(, "r12": 0.7, "n": 9.5})"),
            p + "indexes.IM.n: not an integer" },
        { "n huge", SetText("{" + im + R"(, "r12": 0.7, "n": 1e300})"),
            p + "indexes.IM.n: more than 10000000 people" },
        { "between not 6 rows",
            SetText("{" + im + R"(, "r12": 0.7, "n": 9})", R"("between_occasions": [[1]], )"),
            p + "between_occasions: not 6 rows" },
        { "between entry for a missing Index",
            SetText("{" + im + R"(, "r12": 0.7, "n": 9})",
                R"("between_occasions": [[0.7,0,null,null,null,null],[null,null,null,null,null,null],[null,null,null,null,null,null],[null,null,null,null,null,null],[null,null,null,null,0.7,null],[null,null,null,null,null,null]], )"),
            p + "between_occasions[0][1]: not null for an Index the set does not hold" },
        { "between diagonal not r12",
            SetText("{" + im + R"(, "r12": 0.7, "n": 9})",
                R"("between_occasions": [[0.71,null,null,null,0.5,null],[null,null,null,null,null,null],[null,null,null,null,null,null],[null,null,null,null,null,null],[0.5,null,null,null,0.7,null],[null,null,null,null,null,null]], )"),
            p + "between_occasions[0][0]: not the Index's r12" },
        { "between missing entry",
            SetText("{" + im + R"(, "r12": 0.7, "n": 9})",
                R"("between_occasions": [[0.7,null,null,null,null,null],[null,null,null,null,null,null],[null,null,null,null,null,null],[null,null,null,null,null,null],[0.5,null,null,null,0.7,null],[null,null,null,null,null,null]], )"),
            p + "between_occasions[0][4]: not a number" },
        // Two Indexes correlating 0.63 within each occasion cannot correlate
        // 0.99 across occasions when each retests at 0.7 only.
        { "not positive definite",
            SetText("{" + im + R"(, "r12": 0.7, "n": 9})",
                R"("between_occasions": [[0.7,null,null,null,0.99,null],[null,null,null,null,null,null],[null,null,null,null,null,null],[null,null,null,null,null,null],[0.99,null,null,null,0.7,null],[null,null,null,null,null,null]], )"),
            p + "the population model of two occasions is not positive definite" },
    };
    for (const BadSet& bad : cases)
        EXPECT_EQ(RefusalOf(bad.text), bad.message) << bad.reason;
}

TEST(RetestData, RefusesFilesThatAreNoSmallRegularFile)
{
    KELVANE_SKIP_UNDER_NODE("named pipes");
    const std::filesystem::path folder
        = std::filesystem::temp_directory_path() / ("retest_data_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string big = (folder / "big.json").string();
    std::ofstream(big) << std::string(64 * 1024 + 1, ' ');
    const std::string missing = (folder / "missing.json").string();
    const std::string pipe = (folder / "pipe.json").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    auto refusal = [](const std::string& path) {
        try {
            ReadRetestDataFile(path);
        } catch (const RetestDataError& error) {
            return std::string(error.what());
        }
        return std::string("(accepted)");
    };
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
