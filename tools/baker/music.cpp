// The baker's music, sound/WR1..3.ogg with their .vlp loop files: three
// tracks written for a small tracker-style sequencer (drum kit, bass, pads,
// leads and arpeggios on a grid of sixteenth steps).
//
// Each track is an intro that plays once and a loop section of whole bars.
// The loop is rendered as one period of a repeating signal (the tails of its
// last bar ring on into its first), and the file carries two more bars of it
// past the loop end, so that what follows the loop end is exactly what
// follows the loop start: the game's jump back is seamless.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <future>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "tools/baker/baker.h"
#include "tools/baker/ogg_writer.h"
#include "tools/baker/synth.h"

namespace bake {

namespace {

using synth::Adsr;
using synth::Buffer;
using synth::Decay;
using synth::NoteHz;
using synth::Osc;
using synth::Random;
using synth::Stereo;
using synth::Svf;
using synth::Wave;

constexpr float kQuality = 0.35f;
constexpr int kStepsPerBar = 16;
constexpr float kMasterPeak = 0.68f;
constexpr float kMasterRms = 0.2f;  // every track equally loud: -14 dB before the peak limit

float Rise(float t, float seconds) { return t < seconds ? t / seconds : 1.0f; }

// ---------------------------------------------------------------------------
// Instruments. A voice renders one note of a given pitch (note number) and
// held length into a stereo buffer that includes its release.

using Voice = std::function<Stereo(float note, float seconds)>;

Stereo MonoToStereo(Buffer b) {
  Stereo s;
  s.right = b;
  s.left = std::move(b);
  return s;
}

// The drum kit's tuning, one per track.
struct Kit {
  float kickHz = 50, kickDecay = 0.22f, kickPunch = 2.5f;
  float snareHz = 190, snareDecay = 0.14f;
  float hatDecay = 0.03f;
};

// A sine kick dropping in pitch, with a click on top.
Voice Kick(Kit kit) {
  return [kit](float, float) {
    Osc sine(Wave::Sine);
    Random noise(101);
    Svf lp;
    lp.Set(3000, 0.7f);
    Buffer b(synth::Samples(0.45));
    for (size_t i = 0; i < b.size(); ++i) {
      float t = synth::Time(i);
      float body = sine.Next(kit.kickHz * (1 + kit.kickPunch * Decay(t, 0.03f))) * Decay(t, kit.kickDecay);
      float click = lp.Low(noise.Signed()) * Decay(t, 0.002f) * 0.4f;
      b[i] = std::tanh(1.6f * (body + click)) * Rise(t, 0.0008f);
    }
    synth::Fade(b, 0, 0.03f);
    return MonoToStereo(std::move(b));
  };
}

// A snare: a short tuned body and a rattle of noise.
Voice Snare(Kit kit) {
  return [kit](float, float) {
    Osc tone(Wave::Triangle);
    Random noise(102);
    Svf hp, bp;
    synth::OnePole soften;
    hp.Set(1800, 0.7f);
    bp.Set(800, 1.0f);
    soften.Set(6000);
    Buffer b(synth::Samples(0.4));
    for (size_t i = 0; i < b.size(); ++i) {
      float t = synth::Time(i);
      float n = noise.Signed();
      float body = tone.Next(kit.snareHz * (1 + 0.3f * Decay(t, 0.02f))) * Decay(t, 0.06f) * 0.55f;
      float rattle = soften.Low(hp.High(n)) * Decay(t, kit.snareDecay) + bp.Band(n) * Decay(t, 0.05f) * 0.8f;
      b[i] = (body + rattle) * Rise(t, 0.001f);
    }
    synth::Fade(b, 0, 0.04f);
    return MonoToStereo(std::move(b));
  };
}

// A hand clap: noise in a few quick bursts.
Voice Clap() {
  return [](float, float) {
    Random noise(103);
    Svf bp;
    bp.Set(1300, 1.2f);
    Buffer b(synth::Samples(0.35));
    for (size_t i = 0; i < b.size(); ++i) {
      float t = synth::Time(i);
      float env = 0;  // three quick hand slaps, then the room
      for (float at : {0.0f, 0.011f, 0.022f})
        if (t >= at) env += Decay(t - at, 0.004f);
      if (t >= 0.03f) env += 0.6f * Decay(t - 0.03f, 0.09f);
      b[i] = bp.Band(noise.Signed()) * env * Rise(t, 0.0005f) * 2;
    }
    synth::Fade(b, 0, 0.04f);
    return MonoToStereo(std::move(b));
  };
}

// Metal for hats and cymbals: six detuned squares (the classic drum-machine
// recipe) mixed with noise and kept to the top of the spectrum.
Buffer Metal(float seconds, float decay, float highPass, uint32_t noiseStart) {
  static const float kHz[] = {205.3f, 304.4f, 369.6f, 522.7f, 540.0f, 800.0f};
  Osc squares[6];
  for (auto& s : squares) s = Osc(Wave::Square);
  Random noise(noiseStart);
  Svf hp1, hp2;
  hp1.Set(highPass, 0.8f);
  hp2.Set(highPass, 0.8f);
  Buffer b(synth::Samples(seconds));
  for (size_t i = 0; i < b.size(); ++i) {
    float t = synth::Time(i);
    float metal = 0;
    for (int k = 0; k < 6; ++k) metal += squares[k].Next(kHz[k] * 1.7f);
    float x = hp2.High(hp1.High(metal * 0.12f + noise.Signed() * 0.6f));
    b[i] = x * Decay(t, decay) * Rise(t, 0.0005f);
  }
  synth::Fade(b, 0, std::min(0.05f, seconds / 3));
  return b;
}

Voice HatClosed(Kit kit) {
  return [kit](float, float) { return MonoToStereo(Metal(0.15f, kit.hatDecay, 7000, 104)); };
}
Voice HatOpen() {
  return [](float, float) { return MonoToStereo(Metal(0.5f, 0.15f, 6500, 105)); };
}
Voice Crash() {
  return [](float, float) {
    Stereo s;
    s.left = Metal(2.5f, 0.8f, 4000, 106);
    s.right = Metal(2.5f, 0.8f, 4000, 107);  // a different wash on each side
    return s;
  };
}

// A noise sweep rising through the held length, for build-ups.
Voice Riser() {
  return [](float, float seconds) {
    Random noise(108);
    Svf bpL, bpR;
    Stereo s;
    s.Resize(synth::Samples(seconds + 0.05f));
    for (size_t i = 0; i < s.Size(); ++i) {
      float t = synth::Time(i);
      float x = std::min(t / seconds, 1.0f);
      float hz = 300 * std::pow(20.0f, x);
      bpL.Set(hz, 2);
      bpR.Set(hz * 1.1f, 2);
      float n = noise.Signed();
      float level = x * x;
      s.left[i] = bpL.Band(n) * level;
      s.right[i] = bpR.Band(n) * level;
    }
    synth::Fade(s.left, 0, 0.05f);
    synth::Fade(s.right, 0, 0.05f);
    return s;
  };
}

// A melodic voice's colour.
struct Tone {
  Wave wave = Wave::Saw;
  float width = 0.5f;  // pulse width of a square
  float detune = 0;    // cents between the left and the right oscillator
  float sub = 0;       // a sine an octave below
  float cutoff = 2000, envCutoff = 0, resonance = 0.7f, filterDecay = 0.2f;  // low-pass opening per note
  Adsr env;
  float vibrato = 0;  // depth in semitones, fading in after the attack
  float drive = 1;    // saturation
};

Voice Melodic(Tone tone) {
  return [tone](float note, float seconds) {
    Osc a(tone.wave, tone.width), b(tone.wave, tone.width, 0.37f), sub(Wave::Sine), vibrato(Wave::Sine);
    Svf fl, fr;
    const float hz = NoteHz(note);
    const float spread = std::exp2(tone.detune / 2400);
    Stereo s;
    s.Resize(synth::Samples(tone.env.Length(seconds)) + 1);
    for (size_t i = 0; i < s.Size(); ++i) {
      float t = synth::Time(i);
      float bend = 1;
      if (tone.vibrato > 0 && t > 0.15f)
        bend = std::exp2(tone.vibrato * Rise(t - 0.15f, 0.3f) * vibrato.Next(5.5f) / 12);
      float la = a.Next(hz * spread * bend);
      float rb = tone.detune > 0 ? b.Next(hz / spread * bend) : la;
      float low = tone.sub > 0 ? sub.Next(hz * 0.5f * bend) * tone.sub : 0.0f;
      if (i % 4 == 0) {
        float cutoff = tone.cutoff + tone.envCutoff * Decay(t, tone.filterDecay);
        fl.Set(cutoff, tone.resonance);
        fr.Set(cutoff, tone.resonance);
      }
      float l = fl.Low(la + low), r = fr.Low(rb + low);
      if (tone.drive > 1) {
        l = std::tanh(l * tone.drive) / std::tanh(tone.drive);
        r = std::tanh(r * tone.drive) / std::tanh(tone.drive);
      }
      float env = tone.env.Level(t, seconds);
      s.left[i] = l * env;
      s.right[i] = r * env;
    }
    return s;
  };
}

// ---------------------------------------------------------------------------
// The sequencer.

// How a channel sits in the mix: level, pan (-1 left .. 1 right) and the
// sends to the echo and the room.
struct Place {
  float gain = 1, pan = 0, echo = 0, room = 0;
};

// One bus: dry sound plus the echo and room sends, each stereo.
struct Bus {
  Stereo dry, echo, room;
  void Resize(size_t n) {
    dry.Resize(n);
    echo.Resize(n);
    room.Resize(n);
  }
};

// A note name ("c4", "f#3", "bb2") as a note number, C4 = 60.
int ParseNote(std::string_view name) {
  static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  if (name.empty() || name[0] < 'a' || name[0] > 'g')
    throw std::runtime_error("music: bad note " + std::string(name));
  int note = kSemitone[name[0] - 'a'];
  size_t at = 1;
  if (at < name.size() && name[at] == '#')
    note++, at++;
  else if (at < name.size() && name[at] == 'b')
    note--, at++;
  if (at >= name.size()) throw std::runtime_error("music: note without octave " + std::string(name));
  int octave = std::stoi(std::string(name.substr(at)));
  return note + 12 * (octave + 1);
}

// A chord name ("Am", "F#m", "Bb", "G7", "Dsus4", "E5") as its root's pitch
// class and its intervals.
std::pair<int, std::vector<int>> ParseChord(std::string_view name) {
  static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};
  if (name.empty() || name[0] < 'A' || name[0] > 'G')
    throw std::runtime_error("music: bad chord " + std::string(name));
  int root = kSemitone[name[0] - 'A'];
  size_t at = 1;
  if (at < name.size() && name[at] == '#')
    root++, at++;
  else if (at < name.size() && name[at] == 'b')
    root--, at++;
  std::string_view quality = name.substr(at);
  std::vector<int> intervals;
  if (quality == "")
    intervals = {0, 4, 7};
  else if (quality == "m")
    intervals = {0, 3, 7};
  else if (quality == "7")
    intervals = {0, 4, 7, 10};
  else if (quality == "m7")
    intervals = {0, 3, 7, 10};
  else if (quality == "sus4")
    intervals = {0, 5, 7};
  else if (quality == "5")
    intervals = {0, 7, 12};
  else
    throw std::runtime_error("music: bad chord " + std::string(name));
  return {(root + 12) % 12, intervals};
}

class Song {
 public:
  // Bars are counted from the start of the track: the intro is bars
  // 0 .. introBars - 1, the loop the `loopBars` after it.
  Song(int bpm, int introBars, int loopBars) : introBars_(introBars), loopBars_(loopBars) {
    barSamples_ = synth::kRate * 240 / bpm;
    if (barSamples_ * bpm != synth::kRate * 240)
      throw std::runtime_error("music: a bar must be whole samples");
  }

  int Channel(Voice voice, Place place) {
    channels_.push_back({std::move(voice), place});
    return static_cast<int>(channels_.size()) - 1;
  }

  // Drum hits, one character per step from the start of `bar`:
  // 'x' a full hit, 'o' a soft one, anything else nothing.
  void Drums(int channel, int bar, std::string_view hits) {
    for (size_t s = 0; s < hits.size(); ++s) {
      if (hits[s] == 'x') Add(channel, bar * kStepsPerBar + static_cast<int>(s), 0, 0, 1.0f);
      if (hits[s] == 'o') Add(channel, bar * kStepsPerBar + static_cast<int>(s), 0, 0, 0.45f);
    }
  }

  // A line of notes, one token per step from the start of `bar`: a note
  // name starts a note, "." holds it on, "-" lets it go (a rest).
  void Notes(int channel, int bar, std::string_view tokens, int transpose = 0, float velocity = 1) {
    std::istringstream in{std::string(tokens)};
    std::vector<std::string> steps;
    for (std::string token; in >> token;) steps.push_back(token);
    if (steps.size() % kStepsPerBar != 0)
      throw std::runtime_error("music: a line of notes must fill whole bars");
    for (size_t s = 0; s < steps.size(); ++s) {
      if (steps[s] == "." || steps[s] == "-") continue;
      size_t end = s + 1;
      while (end < steps.size() && steps[end] == ".") ++end;
      Add(channel, bar * kStepsPerBar + static_cast<int>(s), static_cast<int>(end - s),
          static_cast<float>(ParseNote(steps[s]) + transpose), velocity);
    }
  }

  // One note by number, `length` steps long, at `step` of `bar`.
  void Note(int channel, int bar, int step, int note, int length, float velocity = 1) {
    Add(channel, bar * kStepsPerBar + step, length, static_cast<float>(note), velocity);
  }

  // A chord held for `steps`, voiced close within the octave from `low`.
  void Chord(int channel, int bar, int step, std::string_view name, int steps, int low, float velocity = 1) {
    auto [root, intervals] = ParseChord(name);
    for (int interval : intervals) {
      int note = low + ((root + interval - low) % 12 + 12) % 12;
      if (interval == 12) note += 12;
      Add(channel, bar * kStepsPerBar + step, steps, static_cast<float>(note), velocity);
    }
  }

  // The chord's root in the octave from `low`.
  static int Root(std::string_view chord, int low) {
    int root = ParseChord(chord).first;
    return low + ((root - low) % 12 + 12) % 12;
  }

  // One note of the chord: `index` counts up through the chord tones and
  // on into the octaves above, from the octave at `low`.
  static int ChordTone(std::string_view chord, int index, int low) {
    auto [root, intervals] = ParseChord(chord);
    int size = static_cast<int>(intervals.size());
    int base = low + ((root - low) % 12 + 12) % 12;
    return base + intervals[index % size] % 12 + 12 * (index / size);
  }

  double LoopStart() const { return Seconds(introBars_ * barSamples_); }
  double LoopEnd() const { return Seconds((introBars_ + loopBars_) * barSamples_); }

  // The whole track: the intro, the loop and two bars of the loop once more,
  // the last of them fading out.
  Stereo Render() {
    const size_t intro = static_cast<size_t>(introBars_) * barSamples_;
    const size_t period = static_cast<size_t>(loopBars_) * barSamples_;
    const size_t total = intro + period + 2 * barSamples_;

    Bus introBus, loopBus;
    introBus.Resize(intro);  // what rings on past the intro is cut there
    loopBus.Resize(period);
    for (const Event& e : events_) {
      const Stereo& sound = Sound(e);
      const Place& place = channels_[e.channel].place;
      size_t at = StepSample(e.step);
      bool inLoop = at >= intro;
      Bus& bus = inLoop ? loopBus : introBus;
      if (inLoop) at -= intro;
      float gain = place.gain * e.velocity;
      float gl = gain * std::min(1.0f, 1 - place.pan), gr = gain * std::min(1.0f, 1 + place.pan);
      for (size_t i = 0; i < sound.Size(); ++i) {
        size_t n = at + i;
        if (inLoop)
          n %= period;  // the loop's tails wrap round into its start
        else if (n >= bus.dry.Size())
          break;
        float l = sound.left[i] * gl, r = sound.right[i] * gr;
        bus.dry.left[n] += l;
        bus.dry.right[n] += r;
        bus.echo.left[n] += l * place.echo;
        bus.echo.right[n] += r * place.echo;
        bus.room.left[n] += l * place.room;
        bus.room.right[n] += r * place.room;
      }
    }
    Stereo introMix = Effects(introBus, false);
    Stereo loopMix = Effects(loopBus, true);

    // The intro's own sound stops at the loop start (a short fade just
    // before it) so that the loop start sounds alike every time round.
    const size_t introFade = synth::Samples(0.03);
    Stereo out;
    out.Resize(total);
    for (size_t i = 0; i < total; ++i) {
      float l = 0, r = 0;
      if (i < intro) {
        float w = 1;
        if (i + introFade > intro) w = 0.5f - 0.5f * std::cos(synth::kPi * (intro - i) / introFade);
        l = introMix.left[i] * w;
        r = introMix.right[i] * w;
      } else {
        size_t p = (i - intro) % period;
        l = loopMix.left[p];
        r = loopMix.right[p];
      }
      out.left[i] = l;
      out.right[i] = r;
    }
    // Master: a common loudness with gentle saturation of the peaks, then
    // headroom. Both act on each sample alone (with gains fixed for the
    // whole track), so the loop stays exactly periodic.
    double energy = 0;
    for (size_t i = 0; i < total; ++i) energy += out.left[i] * out.left[i] + out.right[i] * out.right[i];
    const float rms = static_cast<float>(std::sqrt(energy / (2.0 * total)));
    const float drive = rms > 0 ? kMasterRms / rms : 1.0f;  // the loudest peaks get rounded off
    float peak = 0;
    for (size_t i = 0; i < total; ++i) {
      out.left[i] = std::tanh(out.left[i] * drive);
      out.right[i] = std::tanh(out.right[i] * drive);
      peak = std::max({peak, std::fabs(out.left[i]), std::fabs(out.right[i])});
    }
    // Headroom for the encoder, whose decoded waves overshoot the input.
    float gain = peak > 0 ? kMasterPeak / peak : 1.0f;
    for (size_t i = 0; i < total; ++i) {
      out.left[i] *= gain;
      out.right[i] *= gain;
    }
    synth::Fade(out.left, 0.01f, 0);
    synth::Fade(out.right, 0.01f, 0);
    // Only the last bar fades out; the bar right after the loop end is exact.
    const size_t tail = barSamples_;
    for (size_t i = 0; i < tail; ++i) {
      float w = 0.5f + 0.5f * std::cos(synth::kPi * i / tail);
      out.left[total - tail + i] *= w;
      out.right[total - tail + i] *= w;
    }
    return out;
  }

 private:
  struct ChannelInfo {
    Voice voice;
    Place place;
  };
  struct Event {
    int channel, step, length;
    float note, velocity;
  };

  void Add(int channel, int step, int length, float note, float velocity) {
    if (step >= (introBars_ + loopBars_) * kStepsPerBar)
      throw std::runtime_error("music: a note past the loop end");
    events_.push_back({channel, step, length, note, velocity});
  }

  // Steps fall on whole samples; the pattern is the same in every bar.
  size_t StepSample(int step) const {
    size_t bar = static_cast<size_t>(step / kStepsPerBar), within = static_cast<size_t>(step % kStepsPerBar);
    return bar * barSamples_ + within * barSamples_ / kStepsPerBar;
  }
  double Seconds(size_t samples) const { return static_cast<double>(samples) / synth::kRate; }

  // Notes repeat a lot in a loop; each distinct one is rendered once.
  const Stereo& Sound(const Event& e) {
    auto key = std::make_tuple(e.channel, e.note, e.length);
    auto hit = cache_.find(key);
    if (hit != cache_.end()) return hit->second;
    float seconds = static_cast<float>(Seconds(static_cast<size_t>(e.length) * barSamples_ / kStepsPerBar));
    return cache_.emplace(key, channels_[e.channel].voice(e.note, seconds)).first->second;
  }

  // The echo (three steps, ping-pong) and the room over a bus. A periodic
  // bus runs twice round so that the effects' tails from the end of the
  // loop are in its start; the second round is kept.
  Stereo Effects(const Bus& bus, bool periodic) const {
    const size_t n = bus.dry.Size();
    synth::Echo echo(static_cast<int>(3 * barSamples_ / kStepsPerBar), 0.38f, 3000);
    synth::Room room(0.6f, 0.4f);
    Stereo out = bus.dry;
    const size_t rounds = periodic ? 2 : 1;
    for (size_t k = 0; k < rounds * n; ++k) {
      size_t i = k % n;
      float el, er, rl, rr;
      echo.Run(bus.echo.left[i], bus.echo.right[i], &el, &er);
      room.Run(bus.room.left[i], bus.room.right[i], &rl, &rr);
      if (k + n >= rounds * n) {
        out.left[i] += el + rl;
        out.right[i] += er + rr;
      }
    }
    return out;
  }

  int introBars_, loopBars_;
  size_t barSamples_;
  std::vector<ChannelInfo> channels_;
  std::vector<Event> events_;
  std::map<std::tuple<int, float, int>, Stereo> cache_;
};

// A finished track: the encoded music and its loop file.
struct Track {
  std::string ogg, vlp;
};

// The chords bar by bar of every track's form: a four-bar intro, then the
// loop of eight bars of A, eight of B and eight of A again.
std::vector<const char*> ChordChart(const char* const (&intro)[4], const char* const (&a)[8],
                                    const char* const (&b)[8]) {
  std::vector<const char*> chords(intro, intro + 4);
  for (int section = 0; section < 3; ++section)
    for (int bar = 0; bar < 8; ++bar) chords.push_back(section == 1 ? b[bar] : a[bar]);
  return chords;
}

Track Finish(Song& song) {
  Stereo pcm = song.Render();
  Track track;
  track.ogg = EncodeOggVorbis(pcm.left, pcm.right, synth::kRate, kQuality);
  // In microseconds, well within one sample of the bar line.
  char vlp[64];
  std::snprintf(vlp, sizeof vlp, "%.6f\r\n%.6f\r\n", song.LoopStart(), song.LoopEnd());
  track.vlp = vlp;
  return track;
}

// ---------------------------------------------------------------------------
// The tracks.

// WR1, the selection screen: bright and bouncy, D major at 125 BPM.
Track SelectionTheme() {
  Song song(125, 4, 24);
  Kit kit;
  kit.kickHz = 52;
  const int kick = song.Channel(Kick(kit), {0.5f, 0, 0, 0});
  const int clap = song.Channel(Clap(), {1.4f, 0.05f, 0, 0.35f});
  const int snare = song.Channel(Snare(kit), {0.9f, 0, 0, 0.3f});
  const int hat = song.Channel(HatClosed(kit), {1.5f, 0.3f, 0, 0});
  const int openHat = song.Channel(HatOpen(), {0.65f, 0.3f, 0, 0});
  const int crash = song.Channel(Crash(), {0.7f, -0.1f, 0, 0.2f});
  Tone bassTone{Wave::Saw, 0.5f, 0, 0.5f, 450, 1800, 2.0f, 0.09f, {0.003f, 0.15f, 0.6f, 0.04f}};
  const int bass = song.Channel(Melodic(bassTone), {0.5f, 0, 0, 0});
  Tone padTone{Wave::Saw, 0.5f, 14, 0, 1400, 400, 0.7f, 1.0f, {0.15f, 0.5f, 0.8f, 0.5f}};
  const int pad = song.Channel(Melodic(padTone), {0.16f, 0, 0, 0.4f});
  Tone leadTone{Wave::Square, 0.5f, 8, 0, 3500, 2000, 0.8f, 0.2f, {0.005f, 0.15f, 0.7f, 0.08f}, 0.2f};
  const int lead = song.Channel(Melodic(leadTone), {0.3f, 0, 0.3f, 0.2f});
  Tone arpTone{Wave::Square, 0.25f, 0, 0, 2200, 3000, 0.9f, 0.05f, {0.002f, 0.09f, 0.0f, 0.03f}};
  const int arp = song.Channel(Melodic(arpTone), {0.38f, -0.4f, 0.35f, 0});

  // Loop: A (8 bars), B (8 bars), A again with the arpeggio on top.
  const char* kA[] = {"D", "A", "Bm", "G", "D", "A", "Bm", "G"};
  const char* kB[] = {"G", "A", "F#m", "Bm", "G", "A", "D", "A"};
  const char* kIntro[] = {"D", "A", "Bm", "G"};
  const std::vector<const char*> chords = ChordChart(kIntro, kA, kB);

  const char* melodyA[] = {
      "a4 . d5 . f#5 . a5 . . . f#5 . a5 . b5 .",  "a5 . . . e5 . . . c#5 . e5 . a5 . . .",
      "b5 . . . f#5 . d5 . f#5 . b5 . a5 . f#5 .", "g5 . . . . . f#5 . e5 . . . d5 . e5 .",
      "a4 . d5 . f#5 . a5 . . . f#5 . a5 . b5 .",  "e5 . . . a5 . . . c#6 . . . b5 . a5 .",
      "d6 . . . c#6 . b5 . a5 . . . f#5 . a5 .",   "g5 . . . f#5 . . . e5 . f#5 . g5 . a5 .",
  };
  const char* melodyB[] = {
      "b5 . . . . . a5 . b5 . . . d6 . . .",   "c#6 . . . . . b5 . a5 . . . e5 . . .",
      "f#5 . . . a5 . . . c#6 . . . a5 . . .", "b5 . . . . . . . d6 . c#6 . b5 . a5 .",
      "g5 . . . b5 . . . d6 . . . e6 . d6 .",  "c#6 . . . e6 . . . c#6 . a5 . e5 . . .",
      "f#5 . . . a5 . d6 . . . . . . . . .",   "e6 . . . c#6 . . . a5 . . . - . - .",
  };

  for (int bar = 0; bar < 28; ++bar) {
    const char* chord = chords[bar];
    bool intro = bar < 4;
    int inSection = intro ? bar : (bar - 4) % 8;
    bool fill = inSection == 7 || bar == 3;
    // Drums: four on the floor, claps on two and four, open hats on the off-beats.
    if (!intro || bar >= 2) song.Drums(kick, bar, "x...x...x...x...");
    if (!intro) {
      song.Drums(clap, bar, "....x.......x...");
      song.Drums(hat, bar, "o.o.o.o.o.o.o.o.");
      song.Drums(openHat, bar, fill ? "..x...x...x....." : "..x...x...x...x.");
      if (fill) song.Drums(snare, bar, "............xoxx");
      if (inSection == 0) song.Drums(crash, bar, "x...............");
    } else {
      song.Drums(hat, bar, bar < 2 ? "....x.......x..." : "o.o.o.o.o.o.o.o.");
      if (bar == 3) song.Drums(snare, bar, "........x.x.xxxx");
    }
    // Bass: bouncing octaves on the root.
    const int root = Song::Root(chord, 38);  // from D2
    for (int s = 0; s < 16; s += 2) song.Note(bass, bar, s, (s / 2) % 2 ? root + 12 : root, 1);
    song.Chord(pad, bar, 0, chord, 16, 62);  // close voicing from D4
    // Arpeggio: in the intro and over the last A.
    if (intro || bar >= 20) {
      static const int kPattern[] = {0, 1, 2, 3, 1, 2, 3, 4, 2, 3, 4, 5, 4, 3, 2, 1};
      for (int s = 0; s < 16; ++s)
        song.Note(arp, bar, s, Song::ChordTone(chord, kPattern[s], 62), 1, s % 4 ? 0.7f : 1.0f);
    }
    if (!intro) {
      int section = (bar - 4) / 8;
      song.Notes(lead, bar, section == 1 ? melodyB[inSection] : melodyA[inSection], 0,
                 section == 2 ? 0.9f : 1.0f);
    }
  }
  return Finish(song);
}

// WR2, single play: a driving rock chase, A minor at 150 BPM, with chugging
// power chords under a singing saw lead.
Track BattleTheme() {
  Song song(150, 4, 24);
  Kit kit;
  kit.kickHz = 55;
  kit.kickDecay = 0.18f;
  kit.snareHz = 200;
  kit.snareDecay = 0.12f;
  kit.hatDecay = 0.025f;
  const int kick = song.Channel(Kick(kit), {0.55f, 0, 0, 0});
  const int snare = song.Channel(Snare(kit), {0.65f, 0, 0, 0.3f});
  const int hat = song.Channel(HatClosed(kit), {0.8f, 0.25f, 0, 0});
  const int openHat = song.Channel(HatOpen(), {0.55f, 0.25f, 0, 0});
  const int crash = song.Channel(Crash(), {0.5f, -0.2f, 0, 0.2f});
  const int riser = song.Channel(Riser(), {0.5f, 0, 0, 0.3f});
  Tone bassTone{Wave::Saw, 0.5f, 0, 0.6f, 350, 1500, 1.2f, 0.07f, {0.003f, 0.1f, 0.7f, 0.03f}, 0, 2.0f};
  const int bass = song.Channel(Melodic(bassTone), {0.35f, 0, 0, 0});
  Tone chugTone{Wave::Saw, 0.5f, 16, 0, 1400, 2600, 0.9f, 0.05f, {0.002f, 0.08f, 0.35f, 0.03f}, 0, 4.0f};
  const int chug = song.Channel(Melodic(chugTone), {0.3f, 0, 0, 0.1f});
  Tone leadTone{Wave::Saw, 0.5f, 10, 0, 3800, 1500, 1.0f, 0.3f, {0.006f, 0.2f, 0.75f, 0.1f}, 0.25f, 1.5f};
  const int lead = song.Channel(Melodic(leadTone), {0.4f, 0.05f, 0.3f, 0.2f});
  Tone harmonyTone{Wave::Square, 0.35f, 6, 0, 2400, 800, 0.8f, 0.3f, {0.01f, 0.2f, 0.7f, 0.1f}, 0.2f};
  const int harmony = song.Channel(Melodic(harmonyTone), {0.16f, -0.35f, 0.2f, 0.2f});

  const char* kA[] = {"Am", "F", "G", "Am", "Am", "F", "G", "E"};
  const char* kB[] = {"F", "G", "Am", "Am", "F", "G", "E", "E"};
  const char* kIntro[] = {"Am", "F", "G", "E"};
  const std::vector<const char*> chords = ChordChart(kIntro, kA, kB);

  const char* melodyA[] = {
      "e5 . e5 . a5 . . . g5 . a5 . . . c6 .", "c6 . a5 . . . f5 . . . a5 . c6 . d6 .",
      "d6 . . . b5 . g5 . . . b5 . d6 . e6 .", "e6 . . . . . . . d6 . c6 . b5 . c6 .",
      "e5 . e5 . a5 . . . g5 . a5 . . . c6 .", "c6 . a5 . . . f5 . . . a5 . c6 . a5 .",
      "b5 . . . d6 . . . g5 . b5 . d6 . . .",  "e6 . . . b5 . . . g#5 . . . e5 . - .",
  };
  const char* melodyB[] = {
      "a5 . . . . . c6 . . . f6 . . . e6 .",    "d6 . . . . . b5 . . . g5 . . . d6 .",
      "e6 . . . . . . . . . . . c6 . d6 .",     "e6 . d6 . c6 . b5 . a5 . . . . . - .",
      "f6 . . . e6 . . . c6 . . . a5 . . .",    "g6 . . . f6 . . . d6 . . . b5 . . .",
      "g#5 . b5 . e6 . . . g#6 . . . e6 . . .", "e6 . . . d6 . . . b5 . . . g#5 . . .",
  };

  for (int bar = 0; bar < 28; ++bar) {
    const char* chord = chords[bar];
    bool intro = bar < 4;
    int inSection = intro ? bar : (bar - 4) % 8;
    int section = intro ? -1 : (bar - 4) / 8;
    bool fill = inSection == 7 || bar == 3;
    // Drums: a rock beat, pushed along by sixteenth hats in the middle part.
    if (!intro || bar >= 2) {
      song.Drums(kick, bar, fill ? "x.....x.x.x.x.x." : "x.....x.x.....x.");
      song.Drums(snare, bar, fill ? "....x.......xoxx" : "....x.......x...");
    } else {
      song.Drums(kick, bar, "x.......x.......");
    }
    if (section == 1)
      song.Drums(hat, bar, "xoxoxoxoxoxoxoxo");
    else
      song.Drums(hat, bar, "x.o.x.o.x.o.x.o.");
    if (!intro && inSection % 2 == 1 && !fill) song.Drums(openHat, bar, "..............x.");
    if (!intro && inSection == 0) song.Drums(crash, bar, "x...............");
    if (bar == 3) song.Drums(snare, bar, "........oxoxxxxx");
    if (bar == 2) song.Note(riser, bar, 0, 60, 32);
    // Bass: straight eighths on the root, up the octave at the bar's end.
    int root = Song::Root(chord, 33);  // from A1
    if (!intro || bar >= 2)
      for (int s = 0; s < 16; s += 2)
        song.Note(bass, bar, s, s >= 12 ? root + 12 : root, 2, s % 4 ? 0.8f : 1.0f);
    // Power chords chugging on the eighths.
    std::string power = std::string(chord).substr(0, chord[1] == '#' || chord[1] == 'b' ? 2 : 1) + "5";
    for (int s = 0; s < 16; s += 2) song.Chord(chug, bar, s, power, 1, 45, s % 4 ? 0.7f : 1.0f);
    if (!intro) {
      const char* line = section == 1 ? melodyB[inSection] : melodyA[inSection];
      song.Notes(lead, bar, line);
      if (section == 2) song.Notes(harmony, bar, line, -12);  // the last round doubled below
    }
  }
  return Finish(song);
}

// WR3, network play and the later stages: dark and relentless, C minor at
// 120 BPM over a rolling sixteenth bass, with a flat-second shadow chord.
Track ShowdownTheme() {
  Song song(120, 4, 24);
  Kit kit;
  kit.kickHz = 45;
  kit.kickDecay = 0.3f;
  kit.kickPunch = 3.0f;
  kit.snareHz = 170;
  kit.snareDecay = 0.2f;
  kit.hatDecay = 0.022f;
  const int kick = song.Channel(Kick(kit), {0.6f, 0, 0, 0});
  const int snare = song.Channel(Snare(kit), {0.65f, 0, 0.1f, 0.5f});
  const int hat = song.Channel(HatClosed(kit), {0.8f, 0.3f, 0, 0});
  const int openHat = song.Channel(HatOpen(), {0.5f, 0.3f, 0, 0.1f});
  const int crash = song.Channel(Crash(), {0.5f, -0.2f, 0, 0.3f});
  const int riser = song.Channel(Riser(), {0.55f, 0, 0, 0.4f});
  Tone bassTone{Wave::Saw, 0.5f, 8, 0.5f, 250, 900, 1.5f, 0.12f, {0.003f, 0.1f, 0.6f, 0.03f}, 0, 1.5f};
  const int bass = song.Channel(Melodic(bassTone), {0.5f, 0, 0, 0});
  Tone padTone{Wave::Saw, 0.5f, 18, 0, 900, 300, 0.8f, 1.5f, {0.3f, 0.6f, 0.8f, 0.6f}};
  const int pad = song.Channel(Melodic(padTone), {0.2f, 0, 0, 0.5f});
  Tone leadTone{Wave::Square, 0.3f, 15, 0, 2200, 1800, 1.2f, 0.25f, {0.008f, 0.25f, 0.7f, 0.12f}, 0.3f, 1.3f};
  const int lead = song.Channel(Melodic(leadTone), {0.33f, 0, 0.45f, 0.3f});
  Tone arpTone{Wave::Triangle, 0.5f, 0, 0, 3000, 2000, 0.9f, 0.06f, {0.002f, 0.12f, 0.0f, 0.05f}};
  const int arp = song.Channel(Melodic(arpTone), {0.55f, 0.4f, 0.4f, 0.1f});

  const char* kA[] = {"Cm", "Cm", "Db", "Db", "Cm", "Cm", "Bb", "G"};
  const char* kB[] = {"Ab", "Bb", "Cm", "Cm", "Ab", "Bb", "G", "G"};
  const char* kIntro[] = {"Cm", "Db", "Cm", "G"};
  const std::vector<const char*> chords = ChordChart(kIntro, kA, kB);

  const char* melodyA[] = {
      "c5 . . . g4 . . . c5 . d5 . eb5 . . .",  "d5 . c5 . . . g4 . . . . . . . . .",
      "ab4 . . . db5 . . . f5 . . . ab5 . . .", "g5 . f5 . . . db5 . . . . . c5 . db5 .",
      "c5 . . . g4 . . . c5 . d5 . eb5 . . .",  "d5 . eb5 . . . g5 . . . . . eb5 . d5 .",
      "f5 . . . d5 . . . bb4 . . . d5 . f5 .",  "g5 . . . . . b4 . d5 . . . f5 . . .",
  };
  const char* melodyB[] = {
      "eb5 . . . c5 . . . ab4 . . . c5 . eb5 .", "f5 . . . d5 . . . bb4 . . . d5 . f5 .",
      "g5 . . . . . . . eb5 . . . c5 . d5 .",    "eb5 . . . d5 . . . c5 . . . - . - .",
      "c6 . . . bb5 . . . ab5 . . . g5 . . .",   "f5 . . . g5 . . . ab5 . . . bb5 . . .",
      "b5 . . . . . . . g5 . . . d5 . . .",      "f5 . . . eb5 . . . d5 . . . b4 . . .",
  };

  for (int bar = 0; bar < 28; ++bar) {
    const char* chord = chords[bar];
    bool intro = bar < 4;
    int inSection = intro ? bar : (bar - 4) % 8;
    int section = intro ? -1 : (bar - 4) / 8;
    bool fill = inSection == 7 || bar == 3;
    // Drums: heavy kick, a snare with a long room, ticking sixteenth hats.
    if (intro) {
      song.Drums(kick, bar, "x.......x.......");
      if (bar >= 2) song.Drums(hat, bar, "xoxoxoxoxoxoxoxo");
      if (bar == 3) song.Drums(snare, bar, "....x...x.x.xxxx");
      if (bar == 2) song.Note(riser, bar, 0, 60, 32);
    } else {
      song.Drums(kick, bar, fill ? "x.....x...x.x.xx" : "x.....x...x.....");
      song.Drums(snare, bar, fill ? "....x.......x.oo" : "....x.......x..o");
      song.Drums(hat, bar, "xoxoxoxoxoxoxoxo");
      if (inSection % 2 == 1 && !fill) song.Drums(openHat, bar, "..............x.");
      if (inSection == 0) song.Drums(crash, bar, "x...............");
    }
    // Bass: rolling sixteenths on the root, the octave on the third of each four.
    int root = Song::Root(chord, 36);  // from C2
    if (!intro || bar >= 1)
      for (int s = 0; s < 16; ++s)
        song.Note(bass, bar, s, s % 4 == 2 ? root + 12 : root, 1, s % 4 == 0 ? 1.0f : 0.7f);
    song.Chord(pad, bar, 0, chord, 16, 55);  // low and close, from G3
    // An arpeggio ostinato over the last round.
    if (section == 2) {
      static const int kPattern[] = {0, 2, 1, 3, 2, 4, 3, 5, 0, 2, 1, 3, 2, 4, 3, 1};
      for (int s = 0; s < 16; ++s)
        song.Note(arp, bar, s, Song::ChordTone(chord, kPattern[s], 67), 1, s % 4 ? 0.7f : 1.0f);
    }
    if (!intro) song.Notes(lead, bar, section == 1 ? melodyB[inSection] : melodyA[inSection]);
  }
  return Finish(song);
}

}  // namespace

void Music(const Out& out) {
  // The three tracks are independent; they are made side by side and
  // written in order.
  auto wr1 = std::async(std::launch::async, SelectionTheme);
  auto wr2 = std::async(std::launch::async, BattleTheme);
  auto wr3 = std::async(std::launch::async, ShowdownTheme);
  const std::pair<const char*, Track> tracks[] = {{"WR1", wr1.get()}, {"WR2", wr2.get()}, {"WR3", wr3.get()}};
  for (const auto& [name, track] : tracks) {
    out.Write(std::string("sound/") + name + ".ogg", track.ogg);
    out.Write(std::string("sound/") + name + ".vlp", track.vlp);
  }
}

}  // namespace bake
