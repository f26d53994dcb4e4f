// The worksheet's data file folder for the running program: DataFileFolder
// for the folder of its executable and the user's application-data folder
// (~/.local/share/Kelvane) under the name KelvaneApplication gives it.
#pragma once

#include <string>

namespace kelvane {

std::string runningDataFileFolder();

} // namespace kelvane
