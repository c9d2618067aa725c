// Splitting text into lines the way every file of the game does it.
#pragma once

#include <string>
#include <vector>

namespace text {

// Lines end at CR, LF or CR LF (the ending is not part of the line); text
// after the last ending forms a final line, an empty remainder none.
std::vector<std::string> SplitLines(const std::string& text);

// A value from a file as a message shows it: in quotes, control bytes
// written out ("\0", "\x1b") so that none acts on the terminal, and cut
// after MOST bytes with its length said ("aaaa..." (500000 bytes)).
std::string Quoted(const std::string& value, size_t most = 40);

}  // namespace text
