// wobble-bake: writes the game's working directory, every data file the game
// loads, from code. Usage: wobble-bake OUTPUT_DIR
#include <cstdio>
#include <string>

#include "core/files.h"

static bool WriteDefaultIni(const std::string& dir) {
  const std::string text =
      "[Global]\r\n"
      "Width=640\r\n"
      "Height=480\r\n"
      "FullScreen=0\r\n"
      "AntiAlias=0\r\n"
      "ReceivePort=8228\r\n"
      "SendPort=8228\r\n";
  return files::WriteWhole(dir + "/default.ini", text);
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wobble-bake OUTPUT_DIR\n");
    return 2;
  }
  std::string dir = argv[1];
  if (!files::EnsureDirectory(dir)) {
    std::fprintf(stderr, "wobble-bake: cannot make %s\n", dir.c_str());
    return 1;
  }
  if (!WriteDefaultIni(dir)) {
    std::fprintf(stderr, "wobble-bake: cannot write into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
