// Module subs: the screen set-up and the 2D drawing of pictures, meters and
// bitmap text on the virtual 640 x 480 screen, plus small helpers shared by
// the loaders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "math/vector.h"
#include "platform/platform.h"
#include "render/image.h"
#include "render/world_fields.h"

namespace subs {

inline const Color WhiteColor{1, 1, 1, 1};

// Opens the window with its GL context, sets the permanent GL state, tells
// the world manager the screen size and starts everySecond as the
// one-second timer.
// Throws std::runtime_error ("Couldn't initialize SDL", "Couldn't set GL mode").
platform::Screen* SetGLScreen(int width, int height, int bitsPerPixel, uint32_t videoFlags,
                              bool bAntiAlias, platform::TimerCallback everySecond);

void DrawImageA(Image* image, float x, float y, float scale, float alpha, unsigned mode = 0);
void DrawImageA_C(Image* image, float x, float y, float w, float h, float scale, float alpha,
                  unsigned mode);
void DrawImageA_C2(Image* image, float x, float y, float w, float h, float scale, float alpha,
                   unsigned mode);
void DrawChar(Image* font, unsigned char c, float x, float y, float r, float g, float b, float a);
void DrawChar(Image* font, unsigned char c, float x, float y, float r, float g, float b, float a,
              float scale);
void DrawText(Image* font, const std::string& text, float x, float y, float r, float g, float b,
              float a, float spacing);
void DrawText(Image* font, const std::string& text, float x, float y, float r, float g, float b,
              float a, float spacing, float scale);
void DrawImage(Image* image, float x, float y, float, float);
// A plain rectangle of colour (a dark backing behind text), w x h virtual
// pixels centred at (x, y), blended over what is there.
void DrawPanel(float x, float y, float w, float h, const Color& colour);
// A panel over the whole viewport, also where a wide or tall window reaches
// past the 4:3 virtual screen.
void DrawShade(const Color& colour);
// An untextured rectangle with its top-left corner at virtual (x, y), w by h,
// filled or (outline) only its edges, in the colour given.
void DrawRect(float x, float y, float w, float h, const Color& colour, bool outline);

// The 2D layer of the view being drawn, on the virtual screen: the 640 x 480
// column (-320, -240)-(320, 240), centred in any window, or a view's own
// layer as wide as the view and `Bottom - Top` units tall (a shared screen's
// half in a match), centred on (0, 0) too. View numbers the view: 0 the
// whole screen or the top half, 1 the lower half.
struct Layer {
  float Left = -kBaseX / 2, Top = -kBaseY / 2, Right = kBaseX / 2, Bottom = kBaseY / 2;
  bool Own = false;  // a view's own layer, not the column
  int View = 0;
  float Height() const { return Bottom - Top; }
};
// The column, or the layer a view of this width and height, `height`
// virtual units tall (0: the column), has.
Layer LayerFor(int width, int height, float layerHeight, int view);
const Layer& CurrentLayer();
// Sets the layer; while DrawLog and LayerLog point at lists, a logged one
// is kept at its view's place in LayerLog.
void SetLayer(const Layer& layer, bool logged = true);
extern std::vector<Layer>* LayerLog;

// A record of one picture, meter-part, text or rectangle call. While DrawLog points at
// a list (tests set it; the game leaves it null) every such call appends one,
// whether or not its picture was found.
struct DrawCall {
  enum Kinds { Picture, Fill, Rest, Text, Panel, Rect };
  Kinds Kind = Picture;
  const Image* Target = nullptr;  // the picture, or the font of a text
  std::string Chars;              // a text's bytes, zero bytes included
  float X = 0, Y = 0;
  float W = 0, H = 0;  // shown (Fill) or cut (Rest) size
  float Scale = 1;     // a text's size; 0 for the screen-sized cells
  float Alpha = 1;
  unsigned Mode = 0;  // a rectangle's: 1 outline, 0 filled
  Color Colour;  // a text's or a rectangle's colour
  float Spacing = 0;
  int View = 0;  // the view that drew it (Layer::View)
};
extern std::vector<DrawCall>* DrawLog;
// Off while the world steps: the 2D layer's calls are logged (when a log
// is set) but draw nothing, since the frame's own drawing clears and draws
// the whole picture after the steps.
void SetDrawing2D(bool drawing);
bool Drawing2D();

std::string NullCut(const std::string& text);
// Truncates toward zero to four decimal places.
float about(float v);
void PlaySound(const std::string& name);

}  // namespace subs
