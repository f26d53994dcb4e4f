// kelvane-report: the report of one or more Computes on the command line.
#include "app/kelvane_report_cli.h"
#include "app/settings/Settings.h"

#include <iostream>
#include <string_view>

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "--version")
        return (std::cout << "kelvane-report " << kelvane::KelvaneVersion() << '\n') ? 0 : 1;
    return kelvane::RunKelvaneReport(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
