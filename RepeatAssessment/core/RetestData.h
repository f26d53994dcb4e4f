// A retest data set: the means, SDs and test-retest correlation of each
// Index on two occasions in a sample retested over a stated interval, with
// the provenance every repeat-assessment report prints. Read from a small
// JSON file that is refused whole, with one line naming the file, the key
// and the reason, when anything in it is wrong.
#pragma once

#include "settings/IndexCounts.h"

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelvane {

// The format's version, the value of its "kelvane_retest_data" key.
inline constexpr int kRetestDataVersion = 1;
// The largest retest data file read, and the longest text field.
inline constexpr std::size_t kMaxRetestDataBytes = 64 * 1024;
inline constexpr std::size_t kMaxRetestTextLength = 500;
// Limits of a mean on either occasion, and the smallest sample.
inline constexpr double kMinRetestMean = 40;
inline constexpr double kMaxRetestMean = 160;
inline constexpr int kMinRetestSampleSize = 4;

// One Index in the retest sample.
struct RetestIndexNorms {
    double m1 = 0; // mean on the first occasion
    double sd1 = 0;
    double m2 = 0; // mean on the second occasion
    double sd2 = 0;
    double r12 = 0; // correlation of the first and second occasions' scores
    int n = 0; // people retested
    bool operator==(const RetestIndexNorms&) const = default;
};

struct RetestDataSet {
    std::string name;
    std::string citation;
    std::string sample;
    std::string interval;
    std::string forms;
    std::array<std::optional<RetestIndexNorms>, kIndexCount> indexes; // in Index order
    // Correlations between Index i on the first occasion (row) and Index j on
    // the second (column); empty when the set gives none (then r12 on the
    // diagonal and the normative correlations elsewhere). An entry of an
    // Index the set does not hold is empty.
    std::optional<std::array<std::array<std::optional<double>, kIndexCount>, kIndexCount>> betweenOccasions;
    bool operator==(const RetestDataSet&) const = default;
};

// A data set refused: what() is one line, "Retest data FILE: KEY: REASON"
// (without "KEY: " when the fault is the whole file's).
class RetestDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The data set in `text`; `fileName` is the name the messages give it.
// Throws RetestDataError.
RetestDataSet ParseRetestData(std::string_view text, const std::string& fileName);

// The data set in the file at path: a regular file of at most
// kMaxRetestDataBytes. Throws RetestDataError, a file that cannot be read
// included.
RetestDataSet ReadRetestDataFile(const std::string& path);

} // namespace kelvane
