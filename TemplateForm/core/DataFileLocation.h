// Where the worksheet keeps its data file, decided once at start: beside the
// executable for portable use when that folder can be written, otherwise in
// the user's own application-data folder (an installed program's folder
// belongs to the system and is read-only for ordinary users).
#pragma once

#include <string>

namespace kelvane {

// True when the running user may create and replace files in folder, which
// is what the data file's save does (a temporary file renamed over the old
// one). False for a folder that does not exist, is no folder, or lies on a
// read-only file system.
bool FolderIsWritable(const std::string& folder);

// The data file's folder: executableFolder when it can be written, else
// userDataFolder (which need not exist yet; the first save creates it).
std::string ChooseDataFileFolder(const std::string& executableFolder, const std::string& userDataFolder);

} // namespace kelvane
