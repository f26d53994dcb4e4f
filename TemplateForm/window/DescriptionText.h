// The worksheet's description paragraph, and when its box needs a scroll bar.
#pragma once

#include <string>

namespace kelvane {

// One paragraph without line breaks: the paper that Kelvane accompanies,
// two blanks, then what the program does, ending with the version and the
// day it was built: "(Kelvane 1.0.0, built 2026-12-16).".
std::string descriptionText();

// A description longer than 550 characters gets a vertical scroll bar.
bool descriptionNeedsScrollBar(int textLength);

} // namespace kelvane
