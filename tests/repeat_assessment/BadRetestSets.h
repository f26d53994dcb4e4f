// The table of retest data sets that the reader refuses, each with the one
// line it gives: the reader's own test and kelvane-report's run every row.
#pragma once

#include <string>
#include <vector>

namespace kelvane::test_support {

// A valid set of two Indexes; `extra` is spliced in before "indexes".
inline std::string SetText(
    const std::string& im = R"({"m1": 100.4, "sd1": 14.6, "m2": 104.9, "sd2": 15.2, "r12": 0.78, "n": 223})",
    const std::string& extra = "", const std::string& name = R"("A set")")
{
    // The pieces are joined as raw JSON, with nothing quoted or checked, which is what lets a row
    // break one part and keep the rest valid. So `im` must bring its own braces, `name` its own
    // quotes, and `extra` must end in a comma when not empty. A name of `7` without quotes gives
    // `"name": 7`, the number the "name a number" row needs. DM is fixed with an r12 of 0.7, and
    // rows with a between_occasions matrix rely on that value: their entry [4][4] has to equal it.
    return R"({"kelvane_retest_data": 1, "name": )" + name
        + R"(, "citation": "Nobody 2000", "sample": "50 adults", "interval": "1 year", "forms": "A then B", )"
        + extra + R"("indexes": {"IM": )" + im
        + R"(, "DM": {"m1": 99, "sd1": 15, "m2": 101, "sd2": 15, "r12": 0.7, "n": 223}}})";
}

// One refused input with the exact line expected for it. The text is held as the file's whole
// content rather than as parsed JSON, since some rows are not JSON at all and others, such as a
// key given twice, would lose their fault in a parsed object.
struct BadRetestSet {
    const char* reason; // what is wrong, for the failure message
    std::string text;
    // Holds the full line including the file name prefix, so a test can compare for equality; a
    // caller that checks printed output has to add the line's end itself.
    std::string message; // without the line's end
};

// The rows' messages name the file as `fileName`.
inline std::vector<BadRetestSet> BadRetestSets(const std::string& fileName)
{
    // Begins every row's message, so `fileName` must be written just as the reader under test will
    // name the file. With "bad.json" the "missing n" row expects "Retest data bad.json:
    // indexes.IM.n: missing".
    const std::string p = "Retest data " + fileName + ": ";
    // Four valid fields without braces, so that a row can close the object with its own r12 and n,
    // or leave one out. The means and SDs are within the limits, which leaves the row's own
    // addition as the only thing to refuse. Changing a value here changes every row built on it.
    const std::string im = R"("m1": 100, "sd1": 15, "m2": 100, "sd2": 15)";
    // Each row expects one line, so a text with several gaps also pins which is reported first:
    // `{"name": "x"}` lacks nearly everything, yet the missing version is named. Limits are tried
    // just outside: 39.9 and 160.5 for means, 501 characters for a name, 3 for n. The unfinished
    // `{"name": ` is 9 bytes long, hence byte 10. Matrix rows and columns follow the order IM, VC,
    // La, At, DM, TS, so only positions 0 and 4 may hold numbers. In the last row, standardized IM
    // + DM at one occasion minus the other would have variance 6.52 - 6.76 = -0.24.
    return {
        { "not JSON", "{\"name\": ", p + "not valid JSON (at byte 10)" },
        { "a number beyond a double (found by the fuzzer)", "20000e0000004051636",
            p + "not valid JSON (a number out of range)" },
        { "an array", "[1, 2]", p + "not a JSON object" },
        { "unknown top key",
            SetText(R"({"m1": 100, "sd1": 15, "m2": 100, "sd2": 15, "r12": 0.7, "n": 9})",
                R"("colour": "red", )"),
            p + "colour: unknown key" },
        { "a key holding a line break, an escape and a C1 control (found by the fuzzer)",
            SetText(R"({"m1": 100, "sd1": 15, "m2": 100, "sd2": 15, "r12": 0.7, "n": 9})",
                R"("kelv\ne\u001b[2J\u0085*n": 100, )"),
            p + "kelv\\u000Ae\\u001B[2J\\u0085*n: unknown key" },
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
}

} // namespace kelvane::test_support
