// Small pieces shared by the report writers: rule lines and blank lines.
// Every report line is one entry of a line list; a blank line is empty.
#pragma once

#include <string>
#include <vector>

namespace kelvane {

using ReportLines = std::vector<std::string>;

// One blank followed by `count` underscores (the report's U<count> rules).
std::string UnderscoreRule(int count);

void AppendBlankLines(ReportLines& lines, int count);

} // namespace kelvane
