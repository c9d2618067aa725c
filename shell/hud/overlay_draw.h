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

// How far a group kept at one edge of the view's 2D layer moves from its
// place on the 640 x 480 column (all 0 on the column): a shared screen's
// half lays its overlay out on its own, wider and lower layer.
float FromLeft();
float FromRight();
float FromTop();
float FromBottom();
// True in a view with a layer of its own; its banners are drawn this much
// of their size on the column.
bool OwnLayer();
float BannerShare();

}  // namespace overlay
