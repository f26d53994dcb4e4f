#include "TemplateForm/window/DataFileFolder.h"

#include "TemplateForm/core/DataFileLocation.h"
#include "TemplateForm/core/WorksheetDataFile.h"

#include <QCoreApplication>
#include <QDir>

namespace kelvane {

std::string userDataFolder()
{
    // Not QStandardPaths: it takes a relative XDG_DATA_HOME as it stands and,
    // without HOME, the root folder.
    return UserDataFolder(QCoreApplication::applicationName().toStdString());
}

std::string dataFileFolderFor(const std::string& executableFolder)
{
    return ChooseDataFileFolder(executableFolder, userDataFolder());
}

std::string runningDataFileFolder()
{
    // Qt writes the path with '/', the folder rule looks for the platform's
    // separator.
    return dataFileFolderFor(
        DataFileFolder(QDir::toNativeSeparators(QCoreApplication::applicationFilePath()).toStdString()));
}

} // namespace kelvane
