// The worksheet's Help menu: the user guide and the methods notes opened by
// the desktop from the installed documents' folder, and the About box.
#include "TemplateForm/window/TfrmTemplate.h"

#include "platform/Platform.h"
#include "platform/qt/Guarded.h"
#include "settings/Settings.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QUrl>

namespace kelvane {

void TfrmTemplate::createHelpMenu()
{
    QMenu* help = m_menuBar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    const struct {
        const char* name;
        const char* caption;
        QKeySequence shortcut;
        void (TfrmTemplate::*handler)();
    } items[] = {
        { "mnuUserGuide", "User Guide", QKeySequence(QKeySequence::HelpContents),
            &TfrmTemplate::mnuUserGuideClick },
        { "mnuMethods", "Methods", QKeySequence(), &TfrmTemplate::mnuMethodsClick },
        { "mnuAbout", "About Kelvane", QKeySequence(), &TfrmTemplate::mnuAboutClick },
    };
    for (const auto& item : items) {
        QAction* action = help->addAction(QLatin1String(item.caption));
        action->setObjectName(QLatin1String(item.name));
        action->setShortcut(item.shortcut);
        // F1 works wherever the focus is in the worksheet.
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, guardedSlot(this, item.handler));
    }
}

void TfrmTemplate::openDocument(const QString& name, const QString& fragment)
{
    const QString path = QDir(m_documentFolder).filePath(name);
    if (!QFileInfo::exists(path)) {
        ShowError("The document " + path.toStdString() + " is not installed.");
        return;
    }
    QUrl url = QUrl::fromLocalFile(path);
    if (!fragment.isEmpty())
        url.setFragment(fragment);
    // The desktop says false when no program is set to open the file; the
    // user would otherwise press F1 and see nothing happen.
    if (!m_openUrl(url))
        ShowError("No program on this computer could open " + path.toStdString()
            + ". Open it with a web browser or a text editor.");
}

QString TfrmTemplate::installedPage(const QString& html, const QString& markdown) const
{
    return QFileInfo::exists(QDir(m_documentFolder).filePath(html)) ? html : markdown;
}

void TfrmTemplate::mnuUserGuideClick()
{
    openDocument(installedPage(QStringLiteral("user-guide.html"), QStringLiteral("user-guide.md")));
}

void TfrmTemplate::mnuMethodsClick()
{
    // The methods notes, or, where they are not installed, the user guide's
    // account of what each part of the report computes.
    const QString methods = QStringLiteral("methods.html");
    if (QFileInfo::exists(QDir(m_documentFolder).filePath(methods)))
        openDocument(methods);
    else
        openDocument(installedPage(QStringLiteral("user-guide.html"), QStringLiteral("user-guide.md")),
            QStringLiteral("reading-the-report"));
}

std::unique_ptr<QMessageBox> TfrmTemplate::createAboutBox()
{
    const QString text
        = QStringLiteral("Kelvane %1, built %2\n"
                         "RBANS Index score profile analysis.\n\n"
                         "Licence: MIT (Expat); see %3.\n\n"
                         "To cite Kelvane: %4\n\n"
                         "The scores of the last Compute are kept in %5.\n"
                         "The user guide and the methods notes are in %6.")
              .arg(QString::fromStdString(KelvaneVersion()), QString::fromStdString(KelvaneBuildDate()),
                  QDir(m_documentFolder).filePath(QStringLiteral("copyright")),
                  QString::fromStdString(CitationText()),
                  QDir::toNativeSeparators(QString::fromStdString(m_dataFilePath)),
                  QDir::toNativeSeparators(m_documentFolder));
    auto box = std::make_unique<QMessageBox>(
        QMessageBox::Information, QStringLiteral("About Kelvane"), text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("aboutBox"));
    box->setTextFormat(Qt::PlainText);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return box;
}

void TfrmTemplate::mnuAboutClick()
{
    createAboutBox()->exec();
}

} // namespace kelvane
