// The compiled-in normative model of the RBANS Indexes: order and report
// labels, means, standard deviations, reliabilities, intercorrelations, the
// table of abnormality criteria and the multiplier for 95% limits.
#pragma once

#include "matrix_handling/MatrixTypes.h"
#include "settings/IndexCounts.h"

#include <array>
#include <string>

namespace kelvane {

inline constexpr int kCriterionCount = 7;

// The criterion rows 0..6 as the percentages of the normative population
// that the worksheet's option captions show.
inline constexpr std::array<double, kCriterionCount> kCriterionPercents { 25, 15.87, 15, 10, 5, 2, 1 };

// The two-letter abbreviations of the Indexes, in Index order ([1..6]): the
// report's pair names and the keys of the JSON run record.
inline constexpr std::array<const char*, kIndexCount + 1> kIndexAbbreviations { "", "IM", "VC", "La", "At",
    "DM", "TS" };

struct CriterionRow {
    extended low_cutoff; // one-tailed z below which a score is abnormally low
    extended large_cutoff; // two-tailed z beyond which a difference is abnormal
};

struct NormativeModel {
    std::array<std::string, kIndexCount + 1> IndexLabels; // [1..6], 31 characters each
    std::array<std::string, kProfileIndexCount + 1> DevLabels; // [1..5], 16 characters each
    std::string SigMark; // " p < .05"
    std::string NotSigMark; // " not sig"
    tVector Means_vec;
    tVector SDs_vec;
    tVector relcompl_vec; // one minus the reliability, as published
    tVector rels_vec;
    tMatrix Cov_mat;
    tMatrix Corr_mat;
    extended Z95 = 0;
    std::array<CriterionRow, kCriterionCount> CriterionTable {}; // by RadioGroup1 item 0..6
};

void BuildNormativeModel(NormativeModel& model);

} // namespace kelvane
