#include "settings/Settings.h"

namespace kelvane {

std::string KelvaneVersion()
{
    return KELVANE_VERSION;
}

std::string KelvaneBuildDate()
{
    return KELVANE_BUILD_DATE;
}

std::string KelvaneDocFolder()
{
    return KELVANE_DOC_DIR;
}

std::string CitationText()
{
    // Both report lines start with a blank that the running text drops.
    return CitationLine1.substr(1) + " " + CitationLine2.substr(1);
}

} // namespace kelvane
