// kelvane-report: the report or the figures of one or more Computes on the
// command line.
#include "app/kelvane_report_cli.h"
#include "app/settings/Settings.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    return kelvane::RunKelvaneReport(
        std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}
