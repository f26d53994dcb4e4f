#include "TemplateForm/core/ReportText.h"

namespace kelvane {

std::string UnderscoreRule(int count)
{
    // Built in place: GCC 12 warns falsely (-Wrestrict) about " " + std::string.
    std::string rule(static_cast<std::size_t>(count) + 1, '_');
    rule[0] = ' ';
    return rule;
}

void AppendBlankLines(ReportLines& lines, int count)
{
    for (int i = 0; i < count; ++i)
        lines.emplace_back();
}

} // namespace kelvane
