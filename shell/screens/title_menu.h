// The title menu's entries, top to bottom: what each shows, where, and what
// choosing it does. The key handler moves the cursor over this list and
// chooses from it; the overlay draws it.
#pragma once

#include <cstddef>

namespace title_menu {

struct Entry {
  const char* Picture;  // its picture, or null for an entry in words
  const char* Words;    // the words of an entry without a picture
  float X, Y;           // its place on the virtual screen (a picture's centre, words' start)
  void (*Choose)();
};

// Start (single play), network, exit, and two players on this machine,
// below the rest so the others keep their places.
const Entry* Entries();
size_t Count();

}  // namespace title_menu
