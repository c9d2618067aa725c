// The data baker's parts: each writes one family of the game's files into
// the working directory.
#pragma once

#include <string>

namespace bake {

// Where the files go. Write makes the sub-folders it needs and throws
// std::runtime_error when a file cannot be written.
class Out {
 public:
  explicit Out(std::string dir) : dir_(std::move(dir)) {}
  void Write(const std::string& relativePath, const std::string& bytes) const;
  const std::string& Dir() const { return dir_; }

 private:
  std::string dir_;
};

void DefaultIni(const Out& out);   // default.ini
void Pictures(const Out& out);     // hud/*.bmp: title, menus, banners, meters, counters
void Font(const Out& out);         // font/Fro_32.bmp
void Sounds(const Out& out);       // sound/*.wav
void Music(const Out& out);        // sound/WR1..3.ogg and their .vlp loop files
void Vehicles(const Out& out);     // mesh/unit*.msh, Anim/unit*.va and their textures
void Props(const Out& out);        // mesh/ shots, traps, items, effects and their textures
void Scenery(const Out& out);      // mesh/selback.msh, mesh/cleared.msh
void Stages(const Out& out);       // stage/*.stg and their level meshes

// Not game data: the desktop icon, hicolor/NxN/apps/wobble-racer.png at each size.
constexpr int kIconSizeCount = 5;
extern const int kIconSizes[kIconSizeCount];
void Icons(const Out& out);

}  // namespace bake
