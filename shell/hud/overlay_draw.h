// The overlay's drawing words: pictures and meter parts by file name through
// the image cache, texts in the overlay font, and fixed-width number fields.
#pragma once

#include <string>

#include "math/vector.h"

namespace overlay {

inline const Color White{1, 1, 1, 1};

// A menu's chosen entry stands out; the others are dimmed.
inline float MenuAlpha(bool chosen) { return chosen ? 0.99f : 0.33f; }

// The picture centred at (x, y), scale times its pixel size; blend 1 adds.
void Picture(const std::string& name, float x, float y, float scale, float alpha,
             unsigned blend = 0);
// The left w and lower h pixels of a meter picture, in place, added.
void Fill(const std::string& name, float x, float y, float w, float h);
// The meter picture without its left w columns, in place, added.
void Rest(const std::string& name, float x, float y, float w);
// A line of glyphs of size times the font's cell, spacing cells apart.
void Text(const std::string& s, float x, float y, const Color& colour, float spacing, float size);
// A white line of glyphs sized by the screen.
void Small(const std::string& s, float x, float y, float spacing);

// printf into a field of exactly width bytes: zero bytes pad a short text,
// a long one keeps its first width characters.
std::string Field(size_t width, const char* format, ...) __attribute__((format(printf, 2, 3)));

// What the watch says about a lost connection, across the middle of the screen.
void ConnectionFailed();

}  // namespace overlay
