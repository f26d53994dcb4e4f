// Program-wide settings: the application title, the version, the worksheet
// data file's name, and the citation of Kelvane's methods note that the
// description and every report quote. The Index counts are in IndexCounts.h.
#pragma once

#include "settings/MethodsNotesPages.h"

#include <string>

namespace kelvane {

// The program's name, as the application names itself and as every message
// box is titled.
inline const std::string ProgramName = "Kelvane";
inline const std::string AppTitle = ProgramName + " - RBANS Index score profile analysis";
// The project version from the build (CMake's project version), as
// "kelvane --version" and "kelvane-report --version" print it.
std::string KelvaneVersion();
// The day the program was built, as yyyy-mm-dd in UTC (SOURCE_DATE_EPOCH's
// day when the build set it).
std::string KelvaneBuildDate();
// The folder the installed documents go to: the user guide, the methods
// notes, the examples (/usr/share/doc/kelvane for the Debian package).
std::string KelvaneDocFolder();

inline const std::string DataFileName = "Kelvane.txt";

// The methods note in its two report lines, split after the first part of
// its title; each line begins with one blank. The pages are those of the
// notes' PDF as built.
inline const std::string CitationLine1
    = " Kelvane Development Team (2026). Kelvane: Confidence limits, abnormality and";
inline const std::string CitationLine2
    = " base rates for RBANS Index score profiles. Kelvane Methods Notes, 1, 1-"
    + std::to_string(kMethodsNotesPages) + ".";

// The same citation as one sentence, as the worksheet's description opens.
std::string CitationText();

} // namespace kelvane
