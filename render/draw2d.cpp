// 2D drawing: pictures, meter parts and bitmap text as single textured quads
// on the virtual 640 x 480 screen (origin at the centre, y down), plus the
// hud actor's picture. Every call sets the blend, texture and material state
// it needs and leaves it behind for the next.
#include <GL/gl.h>

#include <cmath>
#include <utility>

#include "render/subs.h"
#include "render/world_fields.h"

namespace subs {

std::vector<DrawCall>* DrawLog = nullptr;

namespace {
bool g_drawing = true;
}  // namespace

void SetDrawing2D(bool drawing) { g_drawing = drawing; }
bool Drawing2D() { return g_drawing; }

namespace {

Layer gLayer;

// One call into the log, with the view that made it.
void Log(DrawCall call) {
  call.View = gLayer.View;
  DrawLog->push_back(std::move(call));
}

// Virtual screen units to normalised device coordinates.
float NdcX(float x) { return x * 2 / kBaseX; }
float NdcY(float y) { return -y * 2 / kBaseY; }

// Something that was loaded: a size and a texture name of its own. A
// missing picture (null) draws nothing.
bool Drawable(const Image* image) {
  return image && image->Width > 0 && image->Height > 0 && image->TexSlot < TexNames.size();
}

void SetBlend(unsigned mode) {
  switch (mode) {
    case 1:
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      break;
    case 2:
      glBlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_ZERO);
      break;
    case 4:
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      // Once on, the alpha test stays on for everything drawn later.
      glAlphaFunc(GL_GREATER, 0);
      glEnable(GL_ALPHA_TEST);
      break;
    default:  // 0 and 3; callers pass nothing above 4
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      break;
  }
}

// The texture bound and the lit colour of the quad: lighting stays on in 2D,
// so the colour goes in as ambient, diffuse, emission and specular.
void Prepare(const Image* image, float r, float g, float b, float a) {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, TexNames[image->TexSlot]);
  const GLfloat colour[4] = {r, g, b, a};
  glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, colour);
  glMaterialfv(GL_FRONT, GL_EMISSION, colour);
  glMaterialfv(GL_FRONT, GL_SPECULAR, colour);
}

// A quad from (left, bottom) to (right, top) in device coordinates showing
// the texture from (u0, v0) to (u1, v1); bottom-left, top-left, top-right,
// bottom-right.
void Quad(float left, float bottom, float right, float top, float u0, float v0, float u1,
          float v1) {
  glBegin(GL_QUADS);
  glTexCoord2f(u0, v0);
  glVertex2f(left, bottom);
  glTexCoord2f(u0, v1);
  glVertex2f(left, top);
  glTexCoord2f(u1, v1);
  glVertex2f(right, top);
  glTexCoord2f(u1, v0);
  glVertex2f(right, bottom);
  glEnd();
}

// The edges of a whole picture centred at virtual (x, y).
struct Edges {
  float left, bottom, right, top;
};

Edges PictureEdges(const Image* image, float x, float y, float scale) {
  float hw = static_cast<float>(image->Width) / kBaseX * scale;
  float hh = static_cast<float>(image->Height) / kBaseY * scale;
  float cx = NdcX(x), cy = NdcY(y);
  return {cx - hw, cy - hh, cx + hw, cy + hh};
}

}  // namespace

void DrawRect(float x, float y, float w, float h, const Color& colour, bool outline) {
  if (DrawLog)
    Log({DrawCall::Rect, nullptr, {}, x, y, w, h, 1, colour.A, outline ? 1u : 0u, colour, 0});
  if (!g_drawing) return;
  SetBlend(0);
  glDisable(GL_TEXTURE_2D);
  const GLfloat c[4] = {colour.R, colour.G, colour.B, colour.A};
  glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, c);
  glMaterialfv(GL_FRONT, GL_EMISSION, c);
  glMaterialfv(GL_FRONT, GL_SPECULAR, c);
  float left = NdcX(x), right = NdcX(x + w), top = NdcY(y), bottom = NdcY(y + h);
  glBegin(outline ? GL_LINE_LOOP : GL_QUADS);
  glVertex2f(left, bottom);
  glVertex2f(left, top);
  glVertex2f(right, top);
  glVertex2f(right, bottom);
  glEnd();
}

void DrawImageA(Image* image, float x, float y, float scale, float alpha, unsigned mode) {
  if (DrawLog) Log({DrawCall::Picture, image, {}, x, y, 0, 0, scale, alpha, mode, {}, 0});
  if (!g_drawing) return;
  if (!Drawable(image)) return;
  SetBlend(mode);
  Prepare(image, 1, 1, 1, alpha);
  Edges e = PictureEdges(image, x, y, scale);
  Quad(e.left, e.bottom, e.right, e.top, 0, 0, 1, 1);
}

void DrawImageA_C(Image* image, float x, float y, float w, float h, float scale, float alpha,
                  unsigned mode) {
  if (DrawLog) Log({DrawCall::Fill, image, {}, x, y, w, h, scale, alpha, mode, {}, 0});
  if (!g_drawing) return;
  if (!Drawable(image)) return;
  SetBlend(mode);
  Prepare(image, WhiteColor.R, WhiteColor.G, WhiteColor.B, WhiteColor.A);
  // The lower-left w x h pixels, where they sit in the whole picture.
  Edges e = PictureEdges(image, x, y, scale);
  float right = e.left + w * scale * 2 / kBaseX;
  float top = e.bottom + h * scale * 2 / kBaseY;
  Quad(e.left, e.bottom, right, top, 0, 0, w / static_cast<float>(image->Width),
       h / static_cast<float>(image->Height));
}

void DrawImageA_C2(Image* image, float x, float y, float w, float h, float scale, float alpha,
                   unsigned mode) {
  if (DrawLog) Log({DrawCall::Rest, image, {}, x, y, w, h, scale, alpha, mode, {}, 0});
  if (!g_drawing) return;
  if (!Drawable(image)) return;
  SetBlend(mode);
  Prepare(image, WhiteColor.R, WhiteColor.G, WhiteColor.B, WhiteColor.A);
  // All but the left w columns and bottom h rows, where they sit.
  Edges e = PictureEdges(image, x, y, scale);
  float left = e.left + w * scale * 2 / kBaseX;
  float bottom = e.bottom + h * scale * 2 / kBaseY;
  Quad(left, bottom, e.right, e.top, w / static_cast<float>(image->Width),
       h / static_cast<float>(image->Height), 1, 1);
}

namespace {

// A picture loaded as a plain image has no cell size: no glyphs to draw.
bool HasGlyphs(const Image* font) { return Drawable(font) && std::isfinite(font->CharSize); }

// The state every glyph of a text is drawn with.
void PrepareGlyphs(Image* font, float r, float g, float b, float a) {
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  Prepare(font, r, g, b, a);
  glDisable(GL_DEPTH_TEST);
}

// The quad of one glyph cell with its top-left corner at virtual (x, y),
// scaled by (sx, sy), inside glBegin(GL_QUADS). The 16 x 16 grid is measured
// in the sheet's width on both axes.
void GlyphQuad(const Image* font, unsigned char c, float x, float y, float sx, float sy) {
  float column = static_cast<float>(c % 16), row = static_cast<float>(c / 16);
  float width = static_cast<float>(font->Width);
  float k = 16 * font->CharSize / width;
  float d = k / 16;
  float u0 = column * d;
  float v0 = 1 - (row + 1) * d;

  float cellW = font->CharSize * sx;
  float cellH = font->CharSize * static_cast<float>(font->Height) / width * sy;
  float left = NdcX(x), bottom = NdcY(y + cellH), right = NdcX(x + cellW), top = NdcY(y);
  glTexCoord2f(u0, v0);
  glVertex2f(left, bottom);
  glTexCoord2f(u0, v0 + d);
  glVertex2f(left, top);
  glTexCoord2f(u0 + d, v0 + d);
  glVertex2f(right, top);
  glTexCoord2f(u0 + d, v0);
  glVertex2f(right, bottom);
}

void Glyph(Image* font, unsigned char c, float x, float y, float r, float g, float b, float a,
           float sx, float sy) {
  if (!g_drawing) return;
  if (!HasGlyphs(font)) return;
  PrepareGlyphs(font, r, g, b, a);
  glBegin(GL_QUADS);
  GlyphQuad(font, c, x, y, sx, sy);
  glEnd();
}

// A whole text in one primitive: every glyph has the same state, and GL
// draws the quads in order, as it would draw them one call at a time.
void Glyphs(Image* font, const std::string& text, float x, float y, float r, float g, float b,
            float a, float spacing, float stepScale, float sx, float sy) {
  if (!g_drawing) return;
  if (!HasGlyphs(font) || text.empty()) return;
  PrepareGlyphs(font, r, g, b, a);
  glBegin(GL_QUADS);
  for (size_t i = 0; i < text.size(); i++)
    GlyphQuad(font, static_cast<unsigned char>(text[i]),
              x + static_cast<float>(i) * font->CharSize * spacing * stepScale, y, sx, sy);
  glEnd();
}

}  // namespace

void DrawChar(Image* font, unsigned char c, float x, float y, float r, float g, float b, float a) {
  Glyph(font, c, x, y, r, g, b, a, ScreenScaleX(), ScreenScaleY());
}

void DrawChar(Image* font, unsigned char c, float x, float y, float r, float g, float b, float a,
              float scale) {
  Glyph(font, c, x, y, r, g, b, a, scale, scale);
}

// Every byte is drawn, spaces and zero bytes too; nothing wraps.
void DrawText(Image* font, const std::string& text, float x, float y, float r, float g, float b,
              float a, float spacing) {
  if (DrawLog) Log({DrawCall::Text, font, text, x, y, 0, 0, 0, a, 0, {r, g, b, a}, spacing});
  if (!font) return;
  Glyphs(font, text, x, y, r, g, b, a, spacing, 1, ScreenScaleX(), ScreenScaleY());
}

void DrawText(Image* font, const std::string& text, float x, float y, float r, float g, float b,
              float a, float spacing, float scale) {
  if (DrawLog) Log({DrawCall::Text, font, text, x, y, 0, 0, scale, a, 0, {r, g, b, a}, spacing});
  if (!font) return;
  Glyphs(font, text, x, y, r, g, b, a, spacing, scale, scale, scale);
}

void DrawPanel(float x, float y, float w, float h, const Color& colour) {
  if (DrawLog) Log({DrawCall::Panel, nullptr, {}, x, y, w, h, 1, colour.A, 0, colour, 0});
  if (!g_drawing) return;
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_TEXTURE_2D);
  const GLfloat c[4] = {colour.R, colour.G, colour.B, colour.A};
  glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, c);
  glMaterialfv(GL_FRONT, GL_EMISSION, c);
  glMaterialfv(GL_FRONT, GL_SPECULAR, c);
  Quad(NdcX(x - w / 2), NdcY(y + h / 2), NdcX(x + w / 2), NdcY(y - h / 2), 0, 0, 1, 1);
  glEnable(GL_TEXTURE_2D);
}

Layer LayerFor(int width, int height, float layerHeight, int view) {
  Layer l;
  l.View = view;
  if (layerHeight <= 0 || width <= 0 || height <= 0) return l;
  float w = layerHeight * static_cast<float>(width) / static_cast<float>(height);
  l = {-w / 2, -layerHeight / 2, w / 2, layerHeight / 2, true, view};
  return l;
}

const Layer& CurrentLayer() { return gLayer; }
std::vector<Layer>* LayerLog = nullptr;

void SetLayer(const Layer& layer, bool logged) {
  gLayer = layer;
  if (!logged || !DrawLog || !LayerLog || layer.View < 0) return;
  if (LayerLog->size() <= static_cast<size_t>(layer.View)) LayerLog->resize(static_cast<size_t>(layer.View) + 1);
  (*LayerLog)[static_cast<size_t>(layer.View)] = layer;
}

void DrawShade(const Color& colour) {
  // A view's own layer covers the view already.
  if (gLayer.Own) {
    DrawPanel(0, 0, gLayer.Right - gLayer.Left + 2, gLayer.Height() + 2, colour);
    return;
  }
  GLint view[4] = {0, 0, 640, 480};
  glGetIntegerv(GL_VIEWPORT, view);
  // The 2D layer is the centred 4:3 column: past it the window reaches
  // this much further, in virtual units.
  float aspect = view[3] > 0 ? static_cast<float>(view[2]) / static_cast<float>(view[3]) : kBaseX / kBaseY;
  float base = kBaseX / kBaseY;
  float w = aspect > base ? kBaseX * aspect / base : kBaseX;
  float h = aspect < base ? kBaseY * base / aspect : kBaseY;
  DrawPanel(0, 0, w + 2, h + 2, colour);
}

// The hud picture: placed in device coordinates scaled by the screen, both
// half extents measured against 640 and the horizontal scale.
void DrawImage(Image* image, float x, float y, float, float) {
  if (!g_drawing) return;
  if (!Drawable(image)) return;
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  Prepare(image, WhiteColor.R, WhiteColor.G, WhiteColor.B, WhiteColor.A);
  float sx = ScreenScaleX(), sy = ScreenScaleY();
  float cx = x * sx, cy = y * sy;
  float hw = static_cast<float>(image->Width) / kBaseX * sx;
  float hh = static_cast<float>(image->Height) / kBaseX * sx;
  Quad(cx - hw, cy - hh, cx + hw, cy + hh, 0, 0, 1, 1);
}

}  // namespace subs
