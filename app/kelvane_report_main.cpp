// kelvane-report: the report of one or more Computes on the command line.
#include "app/kelvane_report_cli.h"

#include <iostream>

int main(int argc, char** argv)
{
    return kelvane::RunKelvaneReport(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
