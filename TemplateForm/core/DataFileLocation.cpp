#include "TemplateForm/core/DataFileLocation.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace kelvane {
namespace {

bool IsAbsoluteFolder(const char* folder)
{
    return folder && folder[0] == '/';
}

// folder and name joined by one '/' ("/" and "x" make "/x", not "//x").
std::string Joined(std::string folder, std::string_view name)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder.back() != '/')
        folder += '/';
    return folder.append(name);
}

} // namespace

std::string UserDataFolder(
    const char* xdgDataHome, const char* home, const char* accountHome, std::string_view appName)
{
    if (IsAbsoluteFolder(xdgDataHome))
        return Joined(xdgDataHome, appName);
    const char* homeFolder = IsAbsoluteFolder(home) ? home : accountHome;
    if (!IsAbsoluteFolder(homeFolder))
        return {};
    return Joined(Joined(homeFolder, ".local/share"), appName);
}

std::string UserDataFolder(std::string_view appName)
{
    const passwd* account = ::getpwuid(::getuid());
    return UserDataFolder(
        std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), account ? account->pw_dir : nullptr, appName);
}

bool FolderIsWritable(const std::string& folder)
{
    std::error_code ignored;
    if (!std::filesystem::is_directory(folder, ignored))
        return false;
    // Creating and renaming an entry needs write and search permission on
    // the folder; access() also answers EROFS for a read-only file system.
    // It checks the real user, which is the effective one for a program
    // that is not setuid.
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string DataFileFolder(const std::string& executableFolder, const std::string& userDataFolder)
{
    return FolderIsWritable(executableFolder) ? executableFolder : userDataFolder;
}

} // namespace kelvane
