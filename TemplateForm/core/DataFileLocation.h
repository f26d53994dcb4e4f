// Where the worksheet keeps its data file, decided once at start: beside the
// executable for portable use when that folder can be written, otherwise in
// the user's own application-data folder (an installed program's folder
// belongs to the system and is read-only for ordinary users).
#pragma once

#include <string>
#include <string_view>

namespace kelvane {

// True when the running user may create and replace files in folder, which
// is what the data file's save does (a temporary file renamed over the old
// one). False for a folder that does not exist, is no folder, or lies on a
// read-only file system.
bool FolderIsWritable(const std::string& folder);

// The user's own folder for the program named appName, by the XDG
// base-directory rule: $XDG_DATA_HOME/appName when XDG_DATA_HOME is an
// absolute path (a relative one is ignored, as the rule says), else
// HOME/.local/share/appName, HOME being the environment's when it is an
// absolute path and otherwise accountHome, the home folder of the user's
// account. Empty when neither gives one: the data file is then not kept,
// rather than put in whatever folder the program was started from. A null
// pointer stands for an unset variable.
std::string UserDataFolder(
    const char* xdgDataHome, const char* home, const char* accountHome, std::string_view appName);

// UserDataFolder for the running process: its environment and the home
// folder that the password database gives its user.
std::string UserDataFolder(std::string_view appName);

// The data file's folder, the one rule for where the worksheet keeps its
// scores: executableFolder when it can be written, else userDataFolder
// (which need not exist yet; the first save creates it; empty when there is
// none).
std::string DataFileFolder(const std::string& executableFolder, const std::string& userDataFolder);

} // namespace kelvane
