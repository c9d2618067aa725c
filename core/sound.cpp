// Sound effects on the mixer's channels and the one music track with its
// loop points.
#include <SDL/SDL_mixer.h>

#include <charconv>
#include <cmath>

#include "core/actor.h"
#include "platform/files.h"
#include "platform/lines.h"
#include "core/mother.h"
#include "render/subs.h"

int Mother::PlaySound(Sound* sound) {
  if (!sound || !sound->Chunk) return -1;
  return Mix_PlayChannel(-1, sound->Chunk, 0);
}

void Mother::PlaySound(Sound* sound, int channel) {
  if (!sound || !sound->Chunk) return;
  Mix_PlayChannel(channel, sound->Chunk, 0);
}

void Mother::StopMusic() {
  if (Music) {
    Mix_HaltMusic();
    Mix_FreeMusic(Music);
    Music = nullptr;
  }
  MusicName.clear();
  MusicTime = 0;
}

bool Mother::bPlayingMusic() { return Mix_PlayingMusic() != 0; }

// The loop-point file: the music file's name with its extension replaced by "vlp".
static std::string LoopFileName(const std::string& file) {
  size_t dot = file.rfind('.');
  size_t slash = file.find_last_of("\\/");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file + ".vlp";
  return file.substr(0, dot) + ".vlp";
}


// The leading decimal number of a line ("12.5", " 60 s"); a line that does
// not start with one, or a number too big to be a time, counts as 0. Read
// the same whatever the C locale says a decimal point is.
static double LeadingSeconds(const std::string& line) {
  const char* p = line.data();
  const char* end = p + line.size();
  while (p < end && (*p == ' ' || *p == '\t')) p++;
  if (p < end && *p == '+') p++;
  double value = 0;
  if (std::from_chars(p, end, value).ec != std::errc()) return 0;
  return std::isfinite(value) ? value : 0;
}

void Mother::PlayMusic(const std::string& fileName) {
  if (!files::CheckNamed(fileName, files::kMusic)) return;
  Mother::StopMusic();
  MusicLoopStart = MusicLoopEnd = 0;
  std::string text;
  std::string loopFile = LoopFileName(fileName);
  if (files::ReadNamed(loopFile, files::kLoopPoints, &text)) {
    std::vector<std::string> lines = text::SplitLines(text);
    if (lines.size() >= 2) {
      MusicLoopStart = LeadingSeconds(lines[0]);
      MusicLoopEnd = LeadingSeconds(lines[1]);
    }
    // A loop that ends before it starts (or at once) would send the track
    // back to its start on every frame: such a file means no loop at all.
    if (MusicLoopStart < 0 || MusicLoopEnd <= MusicLoopStart) MusicLoopStart = MusicLoopEnd = 0;
  }
  MusicTime = 0;
  Music = Mix_LoadMUS(files::GamePath(fileName).c_str());
  if (Music) Mix_PlayMusic(Music, -1);
  MusicName = Music ? fileName : "";
}

namespace subs {

void PlaySound(const std::string& name) { Actor::M->PlaySound(mother::LoadSound(name)); }

}  // namespace subs
