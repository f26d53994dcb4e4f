/*
 * Reads a retest data set from JSON and stops at the first fault. The text is parsed with
 * duplicate keys refused, then the top-level keys, the texts, each Index's norms and the optional
 * correlation matrix are checked in turn. The matrix is compared with the norms, so those must be
 * in the set first. Last, the covariance matrix built from the set must be positive definite,
 * which catches numbers that are each in range but cannot hold together. A shared refusal object
 * carries the file's name into the messages.
 */
#include "RepeatAssessment/core/RetestData.h"

#include "RepeatAssessment/core/TwoOccasionModel.h"
#include "TemplateForm/core/NormativeModel.h"
#include "files/WholeFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>
#include <vector>

namespace kelvane {
namespace {

using Json = nlohmann::json;

// Beyond any retest sample, and small enough that N - 2 stays exact in every
// type the statistics use.
inline constexpr double kMaxRetestSampleSize = 10'000'000;

// The control character (C0, DEL or C1) that begins at text[i], and the
// bytes it takes in UTF-8; no bytes when none begins there.
struct ControlCharacter {
    unsigned code;
    std::size_t bytes;
};

ControlCharacter ControlCharacterAt(const std::string& text, std::size_t i)
{
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F)
        return { byte, 1 };
    // U+0080..U+009F are C2 80..C2 9F in UTF-8.
    if (byte == 0xC2 && i + 1 < text.size()) {
        // C2 also begins printable characters, such as the no-break space (C2 A0), so the second
        // byte decides. That byte equals the code point: C2 85 is U+0085.
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if (next >= 0x80 && next <= 0x9F)
            return { next, 2 };
    }
    return { 0, 0 };
}

// A key as the refusal names it: its control characters as \uXXXX, so that
// a key holding a line break or a terminal's escape sequence still gives one
// plain line.
std::string PrintableKey(const std::string& key)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string printable;
    for (std::size_t i = 0; i < key.size();) {
        const ControlCharacter control = ControlCharacterAt(key, i);
        if (control.bytes == 0) {
            printable += key[i++];
            continue;
        }
        printable += "\\u00";
        printable += kHex[control.code >> 4];
        printable += kHex[control.code & 0xF];
        i += control.bytes;
    }
    return printable;
}

// Gives the refusals made here one form. The call never returns, so the code after a failed check
// may rely on the condition without an else. An empty key stands for the whole file and leaves out
// the key part of the message.
class Refusal {
public:
    explicit Refusal(const std::string& fileName)
        : m_fileName(fileName)
    {
    }
    [[noreturn]] void operator()(const std::string& key, const std::string& reason) const
    {
        throw RetestDataError(
            "Retest data " + m_fileName + ": " + (key.empty() ? "" : PrintableKey(key) + ": ") + reason);
    }

private:
    std::string m_fileName;
};

// Duplicate keys would leave one of two values silently unread: the parser
// callback sees every key of every object and refuses a second one.
Json ParseRefusingDuplicates(std::string_view text, const Refusal& refuse)
{
    // A stack with one key set for each object still open, the innermost last. The same key may
    // thus appear in sibling objects, as "m1" does under each Index, but not twice in one.
    std::vector<std::set<std::string>> keysOfOpenObjects;
    const Json::parser_callback_t callback = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start)
            keysOfOpenObjects.emplace_back();
        else if (event == Json::parse_event_t::object_end)
            keysOfOpenObjects.pop_back();
        else if (event == Json::parse_event_t::key
            && !keysOfOpenObjects.back().insert(parsed.get<std::string>()).second)
            refuse(parsed.get<std::string>(), "given twice");
        return true;
    };
    // A duplicate key's RetestDataError, thrown from inside the callback, matches neither handler
    // below and so reaches the caller with its own message.
    try {
        return Json::parse(text.begin(), text.end(), callback);
    } catch (const Json::parse_error& error) {
        refuse("", "not valid JSON (at byte " + std::to_string(error.byte) + ")");
    } catch (const Json::out_of_range&) {
        // A number beyond a double's range ("1e999") is no parse error to
        // the parser, but it is no valid data set either.
        refuse("", "not valid JSON (a number out of range)");
    }
}

// Whether the UTF-8 text holds a control character (C0, DEL or C1): a text
// field is printed into the report, one line each.
bool HoldsControlCharacter(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        if (ControlCharacterAt(text, i).bytes != 0)
            return true;
    return false;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so the length limit is in
// characters, not bytes: "é", stored as C3 A9, counts once.
std::size_t CodePoints(const std::string& text)
{
    std::size_t count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

// A required text field. Its type is tested before get, which would otherwise throw the JSON
// library's own exception instead of a refusal naming the key.
std::string TextField(const Json& object, const char* key, const Refusal& refuse)
{
    if (!object.contains(key))
        refuse(key, "missing");
    const Json& value = object.at(key);
    if (!value.is_string())
        refuse(key, "not a text");
    const std::string text = value.get<std::string>();
    if (text.empty())
        refuse(key, "empty");
    if (CodePoints(text) > kMaxRetestTextLength)
        refuse(key, "over " + std::to_string(kMaxRetestTextLength) + " characters");
    if (HoldsControlCharacter(text))
        refuse(key, "holds a control character");
    return text;
}

// The path is put before the key only in messages, such as "indexes.IM." before "m1"; the lookup
// uses the bare key. Integers and fractions are both accepted, so 100 and 100.0 give the same
// double.
double NumberField(const Json& object, const std::string& path, const char* key, const Refusal& refuse)
{
    if (!object.contains(key))
        refuse(path + key, "missing");
    const Json& value = object.at(key);
    if (!value.is_number())
        refuse(path + key, "not a number");
    return value.get<double>();
}

// Refusing unknown keys here and missing ones in NumberField means that an entry holds exactly the
// six keys, so a misspelt key cannot pass unnoticed.
RetestIndexNorms IndexNorms(const Json& entry, const std::string& path, const Refusal& refuse)
{
    if (!entry.is_object())
        refuse(path, "not an object");
    for (const auto& item : entry.items())
        if (item.key() != "m1" && item.key() != "sd1" && item.key() != "m2" && item.key() != "sd2"
            && item.key() != "r12" && item.key() != "n")
            refuse(path + "." + item.key(), "unknown key");
    const std::string prefix = path + ".";
    RetestIndexNorms norms;
    for (const auto& [key, mean] : { std::pair { "m1", &norms.m1 }, std::pair { "m2", &norms.m2 } }) {
        *mean = NumberField(entry, prefix, key, refuse);
        if (!(*mean >= kMinRetestMean && *mean <= kMaxRetestMean))
            refuse(prefix + key, "a mean outside 40 to 160");
    }
    for (const auto& [key, sd] : { std::pair { "sd1", &norms.sd1 }, std::pair { "sd2", &norms.sd2 } }) {
        *sd = NumberField(entry, prefix, key, refuse);
        if (!(*sd > 0))
            refuse(prefix + key, "an SD not above 0");
    }
    norms.r12 = NumberField(entry, prefix, "r12", refuse);
    // Both ends are excluded: at exactly 1 or -1 one occasion's score would fix the other's, and
    // the covariance matrix of the two would be singular.
    if (!(norms.r12 > -1 && norms.r12 < 1))
        refuse(prefix + "r12", "a correlation outside (-1, 1)");
    const double n = NumberField(entry, prefix, "n", refuse);
    // The sample size is read as a double, so 50.0 passes and 50.5 is refused. Both limits are
    // tested before the cast to int, because converting a double beyond int's range is undefined
    // behaviour.
    if (n != std::floor(n))
        refuse(prefix + "n", "not an integer");
    if (n < kMinRetestSampleSize)
        refuse(prefix + "n", "fewer than " + std::to_string(kMinRetestSampleSize) + " people");
    if (n > kMaxRetestSampleSize)
        refuse(prefix + "n", "more than 10000000 people");
    norms.n = static_cast<int>(n);
    return norms;
}

// Returns the 1-based Index number, which leaves 0 free to mean that no Index has this name. The
// comparison is exact, case included.
int IndexNamed(const std::string& name)
{
    for (int k = 1; k <= kIndexCount; ++k)
        if (name == kIndexAbbreviations[k])
            return k;
    return 0;
}

// Reads the matrix against the Indexes already stored in the set, so it must run after them. Rows
// and columns are zero-based in the messages as in the arrays.
BetweenOccasions BetweenOccasionsMatrix(const Json& value, const RetestDataSet& set, const Refusal& refuse)
{
    const std::string key = "between_occasions";
    if (!value.is_array() || value.size() != kIndexCount)
        refuse(key, "not 6 rows");
    BetweenOccasions matrix;
    for (int i = 0; i < kIndexCount; ++i) {
        const Json& row = value[i];
        const std::string rowKey = key + "[" + std::to_string(i) + "]";
        if (!row.is_array() || row.size() != kIndexCount)
            refuse(rowKey, "not 6 entries");
        for (int j = 0; j < kIndexCount; ++j) {
            const Json& entry = row[j];
            const std::string entryKey = rowKey + "[" + std::to_string(j) + "]";
            // An entry needs both its row's and its column's Index. If the set lacks the second
            // Index, for example, the whole of row [1] and of column [1] must be null, and those
            // entries stay empty in the matrix.
            const bool held = set.indexes[i].has_value() && set.indexes[j].has_value();
            if (!held) {
                if (!entry.is_null())
                    refuse(entryKey, "not null for an Index the set does not hold");
                continue;
            }
            if (!entry.is_number())
                refuse(entryKey, "not a number");
            const double r = entry.get<double>();
            if (!(r > -1 && r < 1))
                refuse(entryKey, "a correlation outside (-1, 1)");
            // The diagonal states r12 a second time, and the two must be the same double. 0.8 and
            // 0.80 agree; 0.8 and 0.801 do not.
            if (i == j && r != set.indexes[i]->r12)
                refuse(entryKey, "not the Index's r12");
            matrix[i][j] = r;
        }
    }
    return matrix;
}

} // namespace

RetestDataSet ParseRetestData(std::string_view text, const std::string& fileName)
{
    const Refusal refuse(fileName);
    const Json root = ParseRefusingDuplicates(text, refuse);
    if (!root.is_object())
        refuse("", "not a JSON object");
    // Unknown keys are looked for before the version is, so a file with another version number and
    // a new key is refused for the key.
    for (const auto& item : root.items())
        if (item.key() != "kelvane_retest_data" && item.key() != "name" && item.key() != "citation"
            && item.key() != "sample" && item.key() != "interval" && item.key() != "forms"
            && item.key() != "indexes" && item.key() != "between_occasions")
            refuse(item.key(), "unknown key");
    if (!root.contains("kelvane_retest_data"))
        refuse("kelvane_retest_data", "missing");
    if (root.at("kelvane_retest_data") != Json(kRetestDataVersion))
        refuse("kelvane_retest_data", "not 1, the only version Kelvane reads");

    RetestDataSet set;
    set.name = TextField(root, "name", refuse);
    set.citation = TextField(root, "citation", refuse);
    set.sample = TextField(root, "sample", refuse);
    set.interval = TextField(root, "interval", refuse);
    set.forms = TextField(root, "forms", refuse);

    if (!root.contains("indexes"))
        refuse("indexes", "missing");
    const Json& indexes = root.at("indexes");
    if (!indexes.is_object())
        refuse("indexes", "not an object");
    if (indexes.empty())
        refuse("indexes", "holds no Index");
    for (const auto& item : indexes.items()) {
        const int k = IndexNamed(item.key());
        if (k == 0)
            refuse("indexes." + item.key(), "unknown key (the Indexes are IM, VC, La, At, DM, TS)");
        set.indexes[k - 1] = IndexNorms(item.value(), "indexes." + item.key(), refuse);
    }
    // Without this key betweenOccasions stays empty, and the model falls back on its own
    // correlations. An explicit null is not the same as leaving the key out: it is refused as not
    // being 6 rows.
    if (root.contains("between_occasions"))
        set.betweenOccasions = BetweenOccasionsMatrix(root.at("between_occasions"), set, refuse);

    // The model covers the first five Indexes, as the base rate and the
    // profile test do.
    std::vector<int> modelled;
    // Collects 1-based Index numbers, as the model expects, while the set's array is zero-based. A
    // set that holds none of these Indexes gives an empty model, which passes the test below.
    for (int k = 1; k <= kProfileIndexCount; ++k)
        if (set.indexes[k - 1])
            modelled.push_back(k);
    if (!IsPositiveDefinite(BuildTwoOccasionModel(set.indexes, set.betweenOccasions, modelled)))
        refuse("", "the population model of two occasions is not positive definite");
    return set;
}

RetestDataSet ReadRetestDataFile(const std::string& path)
{
    std::string text;
    try {
        // The size limit is applied while reading, before any parsing. A FileError becomes a
        // RetestDataError, so callers have one exception type to handle for both unreadable and
        // refused files.
        text = ReadWholeFile(path, kMaxRetestDataBytes, "retest data file");
    } catch (const FileError& error) {
        throw RetestDataError("Retest data " + path + ": cannot be read: " + error.reason());
    }
    return ParseRetestData(text, path);
}

} // namespace kelvane
