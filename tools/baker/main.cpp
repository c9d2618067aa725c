// wobble-bake: writes the game's working directory, every data file the game
// loads, from code. Usage: wobble-bake OUTPUT_DIR; wobble-bake --icons DIR
// writes the desktop icon instead, in the icon theme's layout below DIR.
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "platform/files.h"
#include "tools/baker/baker.h"

namespace bake {

void Out::Write(const std::string& relativePath, const std::string& bytes) const {
  std::string path = dir_;
  size_t start = 0;
  for (size_t slash; (slash = relativePath.find('/', start)) != std::string::npos; start = slash + 1)
    files::EnsureDirectory(dir_ + "/" + relativePath.substr(0, slash));
  path += "/" + relativePath;
  if (!files::WriteWhole(path, bytes)) throw std::runtime_error("cannot write " + path);
}

void DefaultIni(const Out& out) {
  out.Write("default.ini",
            "[Global]\r\n"
            "Width=640\r\n"
            "Height=480\r\n"
            "FullScreen=0\r\n"
            "AntiAlias=0\r\n"
            "ReceivePort=8228\r\n"
            "SendPort=8228\r\n");
}

}  // namespace bake

int main(int argc, char** argv) {
  bool icons = argc == 3 && std::string(argv[1]) == "--icons";
  if (argc != 2 && !icons) {
    std::fprintf(stderr, "usage: wobble-bake OUTPUT_DIR | wobble-bake --icons DIR\n");
    return 2;
  }
  bake::Out out(argv[icons ? 2 : 1]);
  if (!files::EnsureDirectory(out.Dir())) {
    std::fprintf(stderr, "wobble-bake: cannot make %s\n", out.Dir().c_str());
    return 1;
  }
  try {
    if (icons) {
      bake::Icons(out);
      return 0;
    }
    bake::DefaultIni(out);
    bake::Pictures(out);
    bake::Font(out);
    bake::Sounds(out);
    bake::Music(out);
    bake::Vehicles(out);
    bake::Props(out);
    bake::Scenery(out);
    bake::Stages(out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wobble-bake: %s\n", e.what());
    return 1;
  }
  return 0;
}
