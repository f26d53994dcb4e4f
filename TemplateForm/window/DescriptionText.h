// The worksheet's description paragraph, and when its box needs a scroll bar.
#pragma once

#include <string>

namespace kelvane {

// One paragraph without line breaks: the paper that Kelvane accompanies,
// two blanks, then what the program does.
std::string descriptionText();

// A description longer than 550 characters gets a vertical scroll bar.
bool descriptionNeedsScrollBar(int textLength);

} // namespace kelvane
