// What the fuzz targets share: a private working directory per process
// (with the baked game folders linked into it), writing an input there as a
// file, and the world on the off-screen GL context, made once per process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class stage;

namespace fuzz {

// Makes the process's working directory on first use (a fresh directory
// under /tmp, removed at exit) and returns its path. With game set, the
// baked folders (mesh, tex, hud, font, Anim, sound, stage) are linked into
// it, so the loaders find the game's own files by their usual names.
const std::string& WorkDir(bool game = false);

// Writes the bytes as the named file (relative to the working directory)
// and returns its absolute path.
std::string Put(const std::string& name, const uint8_t* data, size_t size);
std::string Put(const std::string& name, const std::string& bytes);

// The headless platform, the world manager and a small off-screen screen,
// made once; the vehicle table is built. Later calls do nothing.
void World();

// The stage actor of the world.
std::shared_ptr<stage> Stage();

// Removes every actor but those the world was made with (the light, the
// level and the stage actor), and whatever the frame before left destroyed.
void ClearActors();

// Runs one frame as the main loop does.
void Frame();

}  // namespace fuzz
