// How many Indexes Kelvane takes: the six that are entered, shown and kept in
// the worksheet's data file (five Indexes and the Total Scale), and the five
// that every profile statistic uses. Fixed when the program is built.
#pragma once

namespace kelvane {

inline constexpr int kIndexCount = 6; // Indexes entered and shown in the score table, 1..6
inline constexpr int kProfileIndexCount = 5; // Indexes in every profile statistic (never the Total Scale)

} // namespace kelvane
