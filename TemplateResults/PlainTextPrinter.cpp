/*
 * Opens the system's default printer and prints a text on a given printer, turning each failure it
 * detects into an exception.
 */
#include "TemplateResults/PlainTextPrinter.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <stdexcept>

namespace kelvane {

std::unique_ptr<QPrinter> openDefaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw std::runtime_error("No default printer is installed");
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

void printPlainText(QPrinter& printer, const QString& text)
{
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("The print job could not be started");
    PaintReportPages(printer, painter, { ReportSection { text, std::nullopt, {}, {} } });
    // The explicit end() gives a result to test; leaving it to the painter's destructor would lose
    // a failure.
    if (!painter.end())
        throw std::runtime_error("The print job failed");
}

} // namespace kelvane
