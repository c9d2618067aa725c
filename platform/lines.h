// Splitting text into lines the way every file of the game does it.
#pragma once

#include <string>
#include <vector>

namespace text {

// Lines end at CR, LF or CR LF (the ending is not part of the line); text
// after the last ending forms a final line, an empty remainder none.
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace text
