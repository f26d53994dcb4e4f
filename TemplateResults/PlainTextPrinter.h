// Printing plain text the way a line printer would: from the top left of
// the printable area downwards, long lines continued on the next line, tabs
// at every eighth average character width, a new page when the next line
// would not fit.
#pragma once

#include <QString>

#include <memory>

class QFont;
class QPrinter;

namespace kelvane {

// A printer on the system's default printer, ready to print without a
// dialog. Throws std::runtime_error("No default printer is installed") when
// there is none.
std::unique_ptr<QPrinter> openDefaultPrinter();

// The font of printed reports: "Courier New" at 8 points.
QFont printFont();

// Prints text, whose lines are separated by '\n', as one print job in
// printFont(), in black. Each line is as high as the font plus 2 printer
// pixels, an empty line as high as the font. Throws std::runtime_error when
// the job cannot be started, a page cannot be begun or the job fails.
void printPlainText(QPrinter& printer, const QString& text);

} // namespace kelvane
