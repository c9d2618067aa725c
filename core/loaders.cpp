// The resource loaders: meshes, images, font images and sounds, found by
// name (as given, then in their folders) and cached once per name.
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include "core/actor.h"
#include "platform/files.h"
#include "core/mother.h"
#include "render/subs.h"
#include "core/world.h"

namespace {

Image* LoadPicture(const std::string& name, const std::vector<std::string>& dirs,
                   bool (*reader)(const std::string&, Image*)) {
  Mother* m = Actor::M;
  auto hit = m->ImageCache.find(name);
  if (hit != m->ImageCache.end()) return &hit->second;
  std::string cut = subs::NullCut(name);
  if (cut.empty()) return nullptr;
  hit = m->ImageCache.find(cut);
  if (hit != m->ImageCache.end()) return &hit->second;
  std::string path;
  if (!files::Find(cut, dirs, &path)) return nullptr;
  Image image;
  // A picture the reader refuses counts as missing.
  if (!reader(path, &image)) return nullptr;
  return &m->ImageCache.emplace(cut, std::move(image)).first->second;
}

}  // namespace

namespace mother {

rMesh* rLoadMesh(const std::string& name) {
  Mother* m = Actor::M;
  auto hit = m->MeshCache.find(name);
  if (hit != m->MeshCache.end()) return &hit->second;
  if (name.empty()) return nullptr;
  std::string path;
  if (!files::Find(name, world::MeshDir, &path)) return nullptr;
  rMesh mesh;
  mesh.Load(path);
  return &m->MeshCache.emplace(name, std::move(mesh)).first->second;
}

Image* LoadImage(const std::string& name) { return LoadPicture(name, world::ImageDir, subs::LoadTex); }

Image* LoadFontImage(const std::string& name) { return LoadPicture(name, world::FontDir, subs::LoadFont); }

Sound* LoadSound(const std::string& name) {
  Mother* m = Actor::M;
  auto hit = m->SoundCache.find(name);
  if (hit != m->SoundCache.end()) return &hit->second;
  if (name.empty()) return nullptr;
  std::string path;
  if (!files::Find(name, world::SoundDir, &path)) return nullptr;
  Sound sound;
  // The mixer decodes the whole sound at once, so the bytes need not outlive
  // the call. A refused file is a silent sound, as a missing one is.
  std::string bytes;
  if (files::ReadNamed(path, files::kSound, &bytes))
    sound.Chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  return &m->SoundCache.emplace(name, sound).first->second;
}

}  // namespace mother
