#include "TemplateForm/window/RunningDataFileFolder.h"

#include "TemplateForm/core/DataFileLocation.h"
#include "TemplateForm/core/WorksheetDataFile.h"

#include <QCoreApplication>
#include <QDir>

namespace kelvane {

std::string runningDataFileFolder()
{
    // Qt writes the path with '/', the folder rule looks for the platform's
    // separator. Not QStandardPaths for the user's folder: it takes a
    // relative XDG_DATA_HOME as it stands and, without HOME, the root folder.
    return DataFileFolder(
        ProgramFolder(QDir::toNativeSeparators(QCoreApplication::applicationFilePath()).toStdString()),
        UserDataFolder(QCoreApplication::applicationName().toStdString()));
}

} // namespace kelvane
