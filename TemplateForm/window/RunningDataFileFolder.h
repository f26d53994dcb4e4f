// The worksheet's data file folder for a program started from an executable
// folder: the Qt side of ChooseDataFileFolder, which supplies the user's
// application-data folder (~/.local/share/Kelvane).
#pragma once

#include <string>

namespace kelvane {

// UserDataFolder for the application name KelvaneApplication gives the
// program, whether or not the folder exists yet; empty when the user has no
// home folder.
std::string userDataFolder();

// ChooseDataFileFolder(executableFolder, userDataFolder()).
std::string dataFileFolderFor(const std::string& executableFolder);

// dataFileFolderFor the running executable's folder.
std::string runningDataFileFolder();

} // namespace kelvane
