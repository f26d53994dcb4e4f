// Printing plain text the way a line printer would, as one print job on a
// printer; the layout itself is the report pages' (ReportPages.h).
#pragma once

#include "ReportFiles/ReportPages.h"

#include <QString>

#include <memory>

class QPrinter;

namespace kelvane {

// A printer on the system's default printer, ready to print without a
// dialog. Throws std::runtime_error("No default printer is installed") when
// there is none.
std::unique_ptr<QPrinter> openDefaultPrinter();

// Prints text, whose lines are separated by '\n', as one print job laid out
// by PaintReportPages, with the page footers. Throws std::runtime_error when the job cannot be
// started, a page cannot be begun or the job fails.
void printPlainText(QPrinter& printer, const QString& text);

} // namespace kelvane
