#include "ReportText.h"

namespace kelvane {

std::string UnderscoreRule(int count)
{
    return " " + std::string(static_cast<std::size_t>(count), '_');
}

void AppendBlankLines(ReportLines& lines, int count)
{
    for (int i = 0; i < count; ++i)
        lines.emplace_back();
}

} // namespace kelvane
