// Program entry of the desktop program: --version, or the application, the
// regional decimal separator, the Qt platform, the worksheet (the main
// window), the hidden results and repeat-assessment windows, then the event
// loop.
#include "RepeatAssessment/window/RepeatAssessmentWindow.h"
#include "TemplateForm/window/RunningDataFileFolder.h"
#include "TemplateForm/window/TfrmTemplate.h"
#include "TemplateResults/TfrmTemplateResults.h"
#include "numfmt/NumberFormat.h"
#include "platform/qt/KelvaneApplication.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/RegionalSettings.h"
#include "settings/Settings.h"

#include <QLocale>
#include <QSettings>

#include <iostream>
#include <memory>
#include <string_view>

int main(int argc, char* argv[])
{
    // Answered before the application starts, so that it needs no display.
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << "kelvane " << kelvane::KelvaneVersion() << '\n';
        return std::cout ? 0 : 1;
    }

    kelvane::KelvaneApplication application(argc, argv);
    kelvane::SetDecimalSeparator(kelvane::decimalSeparatorOf(QLocale::system()));
    kelvane::QtPlatform platform;
    kelvane::InstallPlatform(&platform);

    // The worksheet is created first: its creation sets the worksheet
    // settings and restores the score fields.
    kelvane::TfrmTemplate frmTemplate;
    kelvane::TfrmTemplateResults frmTemplateResults;
    frmTemplate.setResultsWindow(&frmTemplateResults);
    frmTemplateResults.setWorksheet(&frmTemplate);
    // Its scores file lies beside the worksheet's data file; the recently
    // used data sets are kept in ~/.config/Kelvane/Kelvane.ini (the program
    // names no organization, which QSettings would otherwise need).
    kelvane::RepeatAssessmentWindow frmRepeatAssessment(kelvane::runningDataFileFolder(),
        std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kelvane"),
            QStringLiteral("Kelvane")));
    frmRepeatAssessment.setWorksheet(&frmTemplate);
    frmRepeatAssessment.setResultsWindow(&frmTemplateResults);
    frmTemplate.setRepeatAssessmentWindow(&frmRepeatAssessment);

    frmTemplate.show();
    const int exitCode = application.exec();
    kelvane::InstallPlatform(nullptr);
    return exitCode;
}
