// Program entry of the desktop program: --version, or the application, the
// regional decimal separator, the Qt platform, the worksheet (the main
// window) and the hidden results window, then the event loop.
#include "TemplateForm/window/TfrmTemplate.h"
#include "TemplateResults/TfrmTemplateResults.h"
#include "app/settings/Settings.h"
#include "numfmt/NumberFormat.h"
#include "platform/qt/KelvaneApplication.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/RegionalSettings.h"
#include "platform/qt/WindowLook.h"

#include <QLocale>

#include <iostream>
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
    kelvane::centreOnScreen(&frmTemplate);
    kelvane::centreOnScreen(&frmTemplateResults);

    frmTemplate.show();
    const int exitCode = application.exec();
    kelvane::InstallPlatform(nullptr);
    return exitCode;
}
