// 2D drawing (placeholder until the drawer lands).
#include "render/subs.h"

namespace subs {
void DrawImageA(Image*, float, float, float, float, unsigned) {}
void DrawImageA_C(Image*, float, float, float, float, float, float, unsigned) {}
void DrawImageA_C2(Image*, float, float, float, float, float, float, unsigned) {}
void DrawChar(Image*, unsigned char, float, float, float, float, float, float) {}
void DrawChar(Image*, unsigned char, float, float, float, float, float, float, float) {}
void DrawText(Image*, const std::string&, float, float, float, float, float, float, float) {}
void DrawText(Image*, const std::string&, float, float, float, float, float, float, float, float) {}
void DrawImage(Image*, float, float, float, float) {}
}  // namespace subs
