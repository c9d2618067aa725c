// The baker's sound synthesis: oscillators, noise, envelopes, filters,
// effects, mixing and the WAV writer.
#include "tools/baker/synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

// Makes sound one sample at a time and then works on finished buffers. The oscillator, noise,
// filter, echo and room objects keep their own state and move it on by one sample per call, so
// each voice or channel needs its own instance, run in sample order. The envelope functions hold
// no state and depend only on the time passed in. Mix, Normalize and Fade change a whole buffer in
// place, and Wav turns the result into file bytes.
int Samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

float NoteHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

// Zero would map to itself for ever; the constructor swaps a zero start for 1, and these steps
// never lead from a nonzero state to zero.
uint32_t Random::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

// The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and never rounds
// up to 1.
float Random::Uniform() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

float Random::Signed() { return Uniform() * 2 - 1; }

namespace {

// The step correction that takes the corner off a jump at phase 0.
float PolyBlep(float t, float dt) {
  // Just after the jump the correction climbs from -1 to 0: halfway through the step it is 0.5 +
  // 0.5 - 0.25 - 1 = -0.25. With dt 0 neither branch is taken, so nothing is divided by zero.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

}  // namespace

float Osc::Next(float hz) {
  // At most half a cycle per sample, so the single subtraction below is enough to wrap the phase.
  // A negative frequency holds the phase still.
  float dt = std::clamp(hz / kRate, 0.0f, 0.5f);
  float out = 0;
  switch (wave_) {
    case Wave::Sine:
      out = std::sin(kTwoPi * phase_);
      break;
    case Wave::Triangle:
      out = phase_ < 0.5f ? 4 * phase_ - 1 : 3 - 4 * phase_;
      break;
    case Wave::Saw:
      out = 2 * phase_ - 1 - PolyBlep(phase_, dt);
      break;
    case Wave::Square: {
      float w = std::clamp(width_, 0.05f, 0.95f);
      // The phase counted from the falling edge at w: with w 0.25 and phase 0.3 it is 1.05,
      // wrapped to 0.05. The rising edge at 0 adds its correction and the falling edge subtracts
      // one.
      float shifted = phase_ + 1 - w;
      if (shifted >= 1) shifted -= 1;
      out = (phase_ < w ? 1.0f : -1.0f) + PolyBlep(phase_, dt) - PolyBlep(shifted, dt);
      break;
    }
  }
  phase_ += dt;
  if (phase_ >= 1) phase_ -= 1;
  return out;
}

float Adsr::Level(float t, float hold) const {
  // The level while the note is held. A zero attack or decay fails its comparison and so is never
  // a divisor.
  auto held = [this](float at) {
    if (at < attack) return at / attack;
    float x = at - attack;
    if (x < decay) {
      float rest = 1 - x / decay;
      return sustain + (1 - sustain) * rest * rest;
    }
    return sustain;
  };
  if (t < 0) return 0;
  if (t < hold) return held(t);
  float r = t - hold;
  if (r >= release) return 0;
  float rest = 1 - r / release;
  // Release starts from the level reached at `hold`, so a note that ends during its attack fades
  // from there without a jump.
  return held(hold) * rest * rest;
}

float Decay(float t, float time) { return std::exp(-t / time); }

void Svf::Set(float hz, float q) {
  // The tangent grows without bound towards half the sample rate, so the cutoff stops just short
  // of it. Only coefficients change here; the filter's memory is kept, so the cutoff can move
  // while sound runs.
  hz = std::clamp(hz, 10.0f, 0.49f * kRate);
  float g = std::tan(kPi * hz / kRate);
  k_ = 1 / std::max(q, 0.1f);
  a1_ = 1 / (1 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

// Each call advances the two integrators. To use several outputs of the same sample, call this
// once rather than Low, Band and High in turn.
Svf::Out Svf::Run(float x) {
  float v3 = x - ic2_;
  float v1 = a1_ * ic1_ + a2_ * v3;
  float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  return {v2, v1, x - k_ * v1 - v2};
}

void OnePole::Set(float hz) { coef_ = 1 - std::exp(-kTwoPi * std::clamp(hz, 1.0f, 0.49f * kRate) / kRate); }

float BrownNoise::Next() {
  // The leak keeps the sum bounded: steps below 0.1 against a loss of 0.005 hold it within ±20,
  // which can still be well beyond ±1.
  state_ = state_ * 0.995f + random_.Signed() * 0.1f;
  return state_;
}

Echo::Echo(int delaySamples, float feedback, float damping)
    : left_(std::max(delaySamples, 1)), right_(std::max(delaySamples, 1)), feedback_(feedback) {
  toneL_.Set(damping);
  toneR_.Set(damping);
}

void Echo::Run(float inL, float inR, float* outL, float* outR) {
  // The slot is read before it is overwritten, so it holds what went in one delay ago. The outputs
  // carry the echo alone, without the dry input.
  float l = left_[pos_], r = right_[pos_];
  left_[pos_] = inL + feedback_ * toneR_.Low(r);
  right_[pos_] = inR + feedback_ * toneL_.Low(l);
  if (++pos_ == left_.size()) pos_ = 0;
  *outL = l;
  *outR = r;
}

Room::Room(float size, float damping) : feedback_(0.7f + 0.28f * size), damping_(damping) {
  static const int kCombs[4] = {558, 594, 638, 678};
  static const int kPasses[2] = {278, 220};
  // Both sides get the same mono input; the longer right-hand lines are what make them differ.
  const int spread = 12;
  for (int i = 0; i < 4; ++i) {
    combsL_[i].line.assign(kCombs[i], 0.0f);
    combsR_[i].line.assign(kCombs[i] + spread, 0.0f);
  }
  for (int i = 0; i < 2; ++i) {
    passL_[i].line.assign(kPasses[i], 0.0f);
    passR_[i].line.assign(kPasses[i] + spread, 0.0f);
  }
}

float Room::RunSide(float in, Comb* combs, AllPass* passes) {
  float out = 0;
  for (int i = 0; i < 4; ++i) {
    Comb& c = combs[i];
    float y = c.line[c.pos];
    // Damping smooths what is fed back, so high tones die sooner; 0 feeds the line back unchanged.
    c.store = y * (1 - damping_) + c.store * damping_;
    c.line[c.pos] = in + c.store * feedback_;
    if (++c.pos == c.line.size()) c.pos = 0;
    out += y;
  }
  for (int i = 0; i < 2; ++i) {
    AllPass& a = passes[i];
    float y = a.line[a.pos];
    a.line[a.pos] = out + y * 0.5f;
    if (++a.pos == a.line.size()) a.pos = 0;
    out = y - out;
  }
  return out;
}

void Room::Run(float inL, float inR, float* outL, float* outR) {
  float in = (inL + inR) * 0.03f;
  *outL = RunSide(in, combsL_, passL_);
  *outR = RunSide(in, combsR_, passR_);
}

void Mix(Buffer& into, const Buffer& from, float gain, size_t offset) {
  // Grown samples start at 0, so the loop can add to them like the rest.
  if (into.size() < offset + from.size()) into.resize(offset + from.size());
  for (size_t i = 0; i < from.size(); ++i) into[offset + i] += from[i] * gain;
}

float Peak(const Buffer& b) {
  float peak = 0;
  for (float v : b) peak = std::max(peak, std::fabs(v));
  return peak;
}

float Rms(const Buffer& b) {
  if (b.empty()) return 0;
  double sum = 0;
  for (float v : b) sum += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(sum / b.size()));
}

void Normalize(Buffer& b, float peak) {
  float now = Peak(b);
  if (now <= 0) return;
  float gain = peak / now;
  for (float& v : b) v *= gain;
}

void Fade(Buffer& b, float inSeconds, float outSeconds) {
  size_t in = std::min(b.size(), static_cast<size_t>(Samples(inSeconds)));
  size_t out = std::min(b.size(), static_cast<size_t>(Samples(outSeconds)));
  // The gain starts at 0 on the outermost sample. Fades longer than the buffer are cut to its
  // length, and where the two overlap both gains apply.
  for (size_t i = 0; i < in; ++i) b[i] *= 0.5f - 0.5f * std::cos(kPi * i / in);
  for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= 0.5f - 0.5f * std::cos(kPi * i / out);
}

float SoftClip(float x) { return std::tanh(x); }

namespace {

void PutLE(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::string Wav(const Buffer& samples, int channels) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string s;
  s.reserve(44 + dataBytes);
  s += "RIFF";
  // The RIFF size leaves out its own eight leading bytes: 44 of header less 8 is 36.
  PutLE(s, 36 + dataBytes, 4);
  s += "WAVEfmt ";
  PutLE(s, 16, 4);  // format chunk size
  PutLE(s, 1, 2);   // PCM
  PutLE(s, static_cast<uint32_t>(channels), 2);
  PutLE(s, kRate, 4);
  PutLE(s, static_cast<uint32_t>(kRate * channels * 2), 4);  // bytes per second
  PutLE(s, static_cast<uint32_t>(channels * 2), 2);          // bytes per frame
  PutLE(s, 16, 2);                                           // bits per sample
  s += "data";
  PutLE(s, dataBytes, 4);
  for (float v : samples) {
    // Scaling by 32767 keeps both ends symmetric: -1 becomes -32767.
    long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    PutLE(s, static_cast<uint32_t>(static_cast<int16_t>(q)) & 0xFFFF, 2);
  }
  return s;
}

}  // namespace synth
