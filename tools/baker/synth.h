// The baker's sound synthesis: oscillators, noise, envelopes, filters, echo
// and room effects, mixing helpers and the 16-bit PCM WAV writer. Everything
// runs at the game's mixing rate and is deterministic: noise comes from a
// generator started from a fixed random seed, so every bake sounds the same.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int kRate = 22050;
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2 * kPi;

using Buffer = std::vector<float>;

struct Stereo {
  Buffer left, right;
  size_t Size() const { return left.size(); }
  void Resize(size_t n) {
    left.resize(n);
    right.resize(n);
  }
};

// Samples in a duration, rounded to the nearest whole sample.
int Samples(double seconds);
// Seconds of sample index i.
inline float Time(size_t i) { return static_cast<float>(i) / kRate; }

// Frequency of a note number (69 = A4 = 440 Hz; fractions are allowed).
float NoteHz(float note);

// A small generator (xorshift32) so that the noise is the same every bake.
class Random {
 public:
  explicit Random(uint32_t start = 0x2545F491u) : state_(start ? start : 1u) {}  // the random seed
  uint32_t Next();
  float Uniform();  // [0, 1)
  float Signed();   // [-1, 1)

 private:
  uint32_t state_;
};

// An oscillator whose phase carries over from sample to sample, so that the
// frequency may change freely. Saw and square are band-limited (polyBLEP)
// to keep them from aliasing at this low rate.
enum class Wave { Sine, Triangle, Saw, Square };
class Osc {
 public:
  explicit Osc(Wave wave = Wave::Sine, float pulseWidth = 0.5f, float phase = 0)
      : wave_(wave), width_(pulseWidth), phase_(phase) {}
  float Next(float hz);
  void SetWidth(float width) { width_ = width; }

 private:
  Wave wave_;
  float width_;
  float phase_;
};

// Attack, decay to the sustain level, and release once a note of `hold`
// seconds ends. Level is 0 again at hold + release.
struct Adsr {
  float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.1f;
  float Level(float t, float hold) const;
  float Length(float hold) const { return hold + release; }
};

// exp(-t / time): the plain percussive decay.
float Decay(float t, float time);

// Zero-delay-feedback state-variable filter: low, band and high outputs of
// one input, cutoff in Hz, resonance as Q (0.5 gentle .. 10 ringing).
class Svf {
 public:
  struct Out {
    float low, band, high;
  };
  Svf() { Set(1000, 0.707f); }
  void Set(float hz, float q);
  Out Run(float x);
  float Low(float x) { return Run(x).low; }
  float Band(float x) { return Run(x).band; }
  float High(float x) { return Run(x).high; }

 private:
  float a1_ = 0, a2_ = 0, a3_ = 0, k_ = 1;
  float ic1_ = 0, ic2_ = 0;
};

// One-pole low-pass, the cheap smoothing filter.
class OnePole {
 public:
  void Set(float hz);
  float Low(float x) { return state_ += coef_ * (x - state_); }
  float High(float x) { return x - Low(x); }

 private:
  float coef_ = 1, state_ = 0;
};

// Filtered ("brown") noise for rumbles: white noise leaked through an
// integrator, roughly -6 dB per octave.
class BrownNoise {
 public:
  explicit BrownNoise(uint32_t start) : random_(start) {}
  float Next();

 private:
  Random random_;
  float state_ = 0;
};

// A ping-pong echo: the left input comes back on the right and so on, each
// repeat quieter and darker.
class Echo {
 public:
  Echo(int delaySamples, float feedback, float damping);
  void Run(float inL, float inR, float* outL, float* outR);

 private:
  std::vector<float> left_, right_;
  size_t pos_ = 0;
  float feedback_;
  OnePole toneL_, toneR_;
};

// A small room (four combs and two all-passes per side, Schroeder style).
class Room {
 public:
  Room(float size, float damping);
  void Run(float inL, float inR, float* outL, float* outR);

 private:
  struct Comb {
    std::vector<float> line;
    size_t pos = 0;
    float store = 0;
  };
  struct AllPass {
    std::vector<float> line;
    size_t pos = 0;
  };
  float RunSide(float in, Comb* combs, AllPass* passes);
  Comb combsL_[4], combsR_[4];
  AllPass passL_[2], passR_[2];
  float feedback_, damping_;
};

// Adds `from` × gain into `into` starting at sample `offset`, growing `into`.
void Mix(Buffer& into, const Buffer& from, float gain = 1, size_t offset = 0);
float Peak(const Buffer& b);
float Rms(const Buffer& b);
// Scales so that the largest magnitude is `peak`. A silent buffer stays.
void Normalize(Buffer& b, float peak);
// Raised-cosine fades at the two ends, so that no sound starts or stops
// with a click.
void Fade(Buffer& b, float inSeconds, float outSeconds);
// Gentle saturation: linear near 0, never beyond ±1.
float SoftClip(float x);

// A 16-bit PCM WAV file of the samples at kRate; `channels` 2 means the
// samples are interleaved left, right. Values beyond ±1 are clamped.
std::string Wav(const Buffer& samples, int channels = 1);

}  // namespace synth
