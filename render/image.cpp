// BMP decoding and texture upload (placeholder until the decoder lands).
#include "render/image.h"

namespace subs {
std::vector<GLuint> TexNames;
uint32_t Texs = 0;
bool LoadTex(const std::string&, Image*) { return false; }
bool LoadFont(const std::string&, Image*) { return false; }
std::string between(const std::string&, const std::string&, const std::string&) { return {}; }
}  // namespace subs
