// kelvane-report run in-process for tests: its exit status and what it
// wrote to standard output and standard error, and output split into lines.
#pragma once

#include "TemplateForm/core/ReportText.h"
#include "app/kelvane_report_cli.h"

#include <sstream>
#include <string>
#include <vector>

namespace kelvane::test_support {

struct ToolOutcome {
    ExitStatus status;
    std::string out;
    std::string err;
};

inline ToolOutcome RunTool(const std::vector<std::string>& arguments)
{
    std::ostringstream out;
    std::ostringstream err;
    const ExitStatus status = RunKelvaneReport(arguments, out, err);
    return { status, out.str(), err.str() };
}

inline ReportLines SplitLines(const std::string& text)
{
    ReportLines lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
        lines.push_back(line);
    return lines;
}

} // namespace kelvane::test_support

namespace kelvane {

// Names the status in test failures instead of dumping its bytes.
inline void PrintTo(ExitStatus status, std::ostream* os)
{
    *os << static_cast<int>(status);
}

} // namespace kelvane
