#include "TemplateForm/core/DataFileLocation.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace kelvane {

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

std::string ChooseDataFileFolder(const std::string& executableFolder, const std::string& userDataFolder)
{
    return FolderIsWritable(executableFolder) ? executableFolder : userDataFolder;
}

} // namespace kelvane
