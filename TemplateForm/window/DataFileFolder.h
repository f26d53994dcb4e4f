// The worksheet's data file folder for a program started from an executable
// folder: the Qt side of ChooseDataFileFolder, which supplies the user's
// application-data folder (~/.local/share/Kelvane on Linux).
#pragma once

#include <string>

namespace kelvane {

// QStandardPaths' AppDataLocation for the names KelvaneApplication gives the
// program, whether or not it exists yet.
std::string userDataFolder();

// ChooseDataFileFolder(executableFolder, userDataFolder()).
std::string dataFileFolderFor(const std::string& executableFolder);

// dataFileFolderFor the running executable's folder.
std::string runningDataFileFolder();

} // namespace kelvane
