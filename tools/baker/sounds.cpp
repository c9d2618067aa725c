// The baker's sound effects, sound/*.wav: shots, explosions, crashes, traps,
// boosts, menu blips and item pick-ups, each built from a few layers.
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "tools/baker/baker.h"
#include "tools/baker/synth.h"

namespace bake {

namespace {

using synth::Adsr;
using synth::BrownNoise;
using synth::Buffer;
using synth::Decay;
using synth::NoteHz;
using synth::OnePole;
using synth::Osc;
using synth::Random;
using synth::SoftClip;
using synth::Svf;
using synth::Wave;

// One layer of a sound: `seconds` long, sample by sample from `at`(t),
// normalised so that layers mix by their gains alone.
Buffer Layer(float seconds, const std::function<float(float)>& at) {
  Buffer b(synth::Samples(seconds));
  for (size_t i = 0; i < b.size(); ++i) b[i] = at(synth::Time(i));
  synth::Normalize(b, 1);
  return b;
}

// The same layer starting `delay` seconds in.
Buffer Later(float delay, const Buffer& layer) {
  Buffer b(synth::Samples(delay), 0.0f);
  synth::Mix(b, layer, 1, b.size());
  return b;
}

// Two-operator FM: a sine carrier whose phase a sine modulator pushes
// about; `ratio` is modulator to carrier frequency, `index` the push.
class Fm {
 public:
  float Next(float hz, float ratio, float index) {
    float out = std::sin(synth::kTwoPi * carrier_ + index * std::sin(synth::kTwoPi * modulator_));
    carrier_ = std::fmod(carrier_ + hz / synth::kRate, 1.0f);
    modulator_ = std::fmod(modulator_ + hz * ratio / synth::kRate, 1.0f);
    return out;
  }

 private:
  float carrier_ = 0, modulator_ = 0;
};

// Attack ramp of `seconds`.
float Rise(float t, float seconds) { return t < seconds ? t / seconds : 1.0f; }

// Mixes the layers, saturates by `drive` (1 leaves it clean), takes off any
// offset, fades both ends and normalises to `peak`.
std::string Finish(std::initializer_list<std::pair<const Buffer*, float>> layers, float drive, float peak,
                   float fadeOut) {
  Buffer b;
  for (auto [layer, gain] : layers) synth::Mix(b, *layer, gain);
  synth::Normalize(b, 1);
  if (drive != 1) {
    for (float& v : b) v = SoftClip(v * drive);
  }
  OnePole dc;
  dc.Set(20);
  for (float& v : b) v = dc.High(v);
  synth::Fade(b, 0.003f, fadeOut);
  synth::Normalize(b, peak);
  return synth::Wav(b);
}

// A vehicle's gun: a bright square zap falling fast, a small thump and a
// click for the punch.
std::string Shot() {
  Osc a(Wave::Square), b(Wave::Square, 0.3f);
  Svf lp;
  Buffer zap = Layer(0.26f, [&](float t) {
    float hz = 230 + 1700 * Decay(t, 0.035f);
    lp.Set(900 + 7000 * Decay(t, 0.05f), 1.4f);
    return lp.Low(a.Next(hz) + 0.6f * b.Next(hz * 1.503f)) * Rise(t, 0.002f) * Decay(t, 0.07f);
  });
  Osc sub(Wave::Sine);
  Buffer thump =
      Layer(0.12f, [&](float t) { return sub.Next(55 + 190 * Decay(t, 0.018f)) * Decay(t, 0.04f); });
  Random noise(11);
  Svf hp;
  hp.Set(2500, 0.7f);
  Buffer click = Layer(0.02f, [&](float t) { return hp.High(noise.Signed()) * Decay(t, 0.004f); });
  return Finish({{&zap, 1.0f}, {&thump, 0.7f}, {&click, 0.35f}}, 1.6f, 0.8f, 0.04f);
}

// An explosion: a noise burst closing from bright to dark over a long low
// rumble and a deep boom, with crackle in the first half second.
std::string Expl() {
  Random noise(21);
  Svf lp;
  Buffer burst = Layer(1.8f, [&](float t) {
    lp.Set(160 + 5200 * Decay(t, 0.16f), 0.9f);
    return lp.Low(noise.Signed()) * Rise(t, 0.006f) * Decay(t, 0.38f);
  });
  BrownNoise brown(22);
  Svf rumbleLp;
  rumbleLp.Set(130, 0.8f);
  Buffer rumble =
      Layer(1.8f, [&](float t) { return rumbleLp.Low(brown.Next()) * Rise(t, 0.03f) * Decay(t, 0.6f); });
  Osc boomOsc(Wave::Sine);
  Buffer boom =
      Layer(0.9f, [&](float t) { return boomOsc.Next(36 + 75 * Decay(t, 0.07f)) * Decay(t, 0.22f); });
  Random sparks(23);
  Svf crackleBp;
  crackleBp.Set(2600, 2.0f);
  Buffer crackle = Layer(0.8f, [&](float t) {
    float pop = sparks.Uniform() < 0.03f * Decay(t, 0.25f) ? sparks.Signed() * 8 : 0.0f;
    return crackleBp.Band(pop);
  });
  return Finish({{&burst, 1.0f}, {&rumble, 0.6f}, {&boom, 0.6f}, {&crackle, 0.35f}}, 1.8f, 0.95f, 0.25f);
}

// Two vehicles ramming: a struck metal plate (inharmonic partials), a
// grainy crunch and a short body thud.
std::string Crush() {
  static const float kHz[] = {523, 1187, 1643, 2311, 2979, 3870};
  static const float kDecay[] = {0.18f, 0.12f, 0.1f, 0.08f, 0.06f, 0.05f};
  static const float kGain[] = {1, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f};
  Osc partials[6];
  Buffer metal = Layer(0.4f, [&](float t) {
    float sum = 0;
    for (int p = 0; p < 6; ++p) sum += partials[p].Next(kHz[p]) * kGain[p] * Decay(t, kDecay[p]);
    return sum * Rise(t, 0.001f);
  });
  Random noise(31), grains(32);
  Svf bp;
  bp.Set(1800, 0.8f);
  float gate = 1, nextGrain = 0;
  Buffer crunch = Layer(0.35f, [&](float t) {
    if (t >= nextGrain) {  // the crunch is the noise chopped into uneven grains
      gate = 0.15f + 0.85f * grains.Uniform();
      nextGrain = t + 0.005f + 0.012f * grains.Uniform();
    }
    return bp.Band(noise.Signed()) * gate * Rise(t, 0.002f) * Decay(t, 0.09f);
  });
  Osc body(Wave::Sine);
  Buffer thud = Layer(0.15f, [&](float t) { return body.Next(60 + 40 * Decay(t, 0.03f)) * Decay(t, 0.05f); });
  return Finish({{&metal, 0.6f}, {&crunch, 1.0f}, {&thud, 0.6f}}, 2.0f, 0.75f, 0.05f);
}

// A binder catching a vehicle: an FM zap on contact, then a buzzing,
// wavering electric hum with sparks crackling over it.
std::string Bind() {
  Fm fm;
  Buffer zap = Layer(0.3f, [&](float t) {
    float hz = 300 + 900 * Decay(t, 0.05f);
    return fm.Next(hz, 1.41f, 6 * Decay(t, 0.06f)) * Rise(t, 0.002f) * Decay(t, 0.08f);
  });
  Osc sawA(Wave::Saw), sawB(Wave::Saw), tremolo(Wave::Sine);
  Svf bp;
  const Adsr humEnv{0.01f, 0.1f, 0.8f, 0.35f};
  Buffer hum = Layer(1.15f, [&](float t) {
    float sweep = t < 0.25f ? 400 + 1400 * t / 0.25f : 600 + 1200 * Decay(t - 0.25f, 0.3f);
    bp.Set(sweep, 4);
    float buzz = sawA.Next(110) + sawB.Next(110.7f);
    return bp.Band(buzz) * (0.6f + 0.4f * tremolo.Next(14)) * humEnv.Level(t, 0.8f);
  });
  Random noise(41), sparks(42);
  Svf hp;
  hp.Set(3000, 0.7f);
  float sparkEnd = -1;
  Buffer crackle = Layer(1.15f, [&](float t) {
    if (t > sparkEnd && sparks.Uniform() < 0.004f) sparkEnd = t + 0.003f + 0.005f * sparks.Uniform();
    float on = t <= sparkEnd ? 1.0f : 0.0f;
    return hp.High(noise.Signed()) * on * humEnv.Level(t, 0.8f);
  });
  return Finish({{&zap, 0.8f}, {&hum, 0.7f}, {&crackle, 0.35f}}, 1.3f, 0.8f, 0.1f);
}

// A mine going off under a vehicle: a sharp crack, a fast-closing noise
// body, a hard low whump and falling debris.
std::string Mine() {
  Random noise(51), bodyNoise(52);
  Svf hp, lp;
  hp.Set(1500, 0.7f);
  Buffer crack =
      Layer(0.12f, [&](float t) { return hp.High(noise.Signed()) * Rise(t, 0.001f) * Decay(t, 0.015f); });
  Buffer body = Layer(1.0f, [&](float t) {
    lp.Set(250 + 4500 * Decay(t, 0.1f), 0.8f);
    return lp.Low(bodyNoise.Signed()) * Rise(t, 0.002f) * Decay(t, 0.2f);
  });
  Osc sine(Wave::Sine);
  Buffer whump = Layer(0.8f, [&](float t) {
    return sine.Next(32 + 95 * Decay(t, 0.05f)) * Rise(t, 0.002f) * Decay(t, 0.28f);
  });
  BrownNoise brown(53);
  Svf debrisLp;
  debrisLp.Set(400, 0.7f);
  Buffer debris =
      Layer(1.2f, [&](float t) { return debrisLp.Low(brown.Next()) * Rise(t, 0.05f) * Decay(t, 0.4f); });
  return Finish({{&crack, 1.0f}, {&body, 1.0f}, {&whump, 0.55f}, {&debris, 0.3f}}, 2.2f, 0.95f, 0.2f);
}

// Laying a trap: the latch clicks twice, then the trap beeps itself armed.
std::string MineSet() {
  Random noise(61);
  Svf bp;
  bp.Set(3500, 2);
  Osc wood(Wave::Sine);
  auto click = [&](float t) {
    return bp.Band(noise.Signed()) * Decay(t, 0.003f) + 0.5f * wood.Next(900) * Decay(t, 0.01f);
  };
  Buffer clack = Layer(0.05f, click);
  Buffer clickB = Later(0.045f, Layer(0.05f, click));
  Osc beep(Wave::Square, 0.25f);
  Svf lp;
  lp.Set(4500, 0.7f);
  const Adsr env{0.002f, 0.02f, 0.8f, 0.012f};
  Buffer beeps = Layer(0.32f, [&](float t) {
    if (t >= 0.09f && t < 0.17f) return lp.Low(beep.Next(1568)) * env.Level(t - 0.09f, 0.06f);
    if (t >= 0.19f && t < 0.29f) return lp.Low(beep.Next(2093)) * env.Level(t - 0.19f, 0.08f);
    return lp.Low(0);
  });
  return Finish({{&clack, 1.0f}, {&clickB, 0.8f}, {&beeps, 0.45f}}, 1.0f, 0.7f, 0.02f);
}

// Boost pressed: the burner lights with a soft whoomp and the jet spools up
// for the dash that follows about 0.9 s later.
std::string Boost00() {
  Random noise(71);
  Svf lp;
  Osc low(Wave::Sine);
  Buffer ignite = Layer(0.5f, [&](float t) {
    lp.Set(500 + 1800 * Rise(t, 0.04f) * Decay(t, 0.1f), 0.8f);
    return (lp.Low(noise.Signed()) + 0.6f * low.Next(75) * Decay(t, 0.08f)) * Rise(t, 0.012f) *
           Decay(t, 0.14f);
  });
  Osc whine(Wave::Saw), whine2(Wave::Sine);
  Svf whineBp;
  Buffer spool = Layer(1.0f, [&](float t) {
    float hz = 180 * std::exp2(t * 2.3f);
    whineBp.Set(hz * 2, 1.5f);
    float level = std::pow(Rise(t, 0.9f), 1.5f) * (t > 0.9f ? 1 - (t - 0.9f) / 0.1f : 1.0f);
    return (whineBp.Band(whine.Next(hz)) + 0.4f * whine2.Next(hz * 2)) * level;
  });
  Random air(72);
  Svf airBp;
  Buffer airflow = Layer(1.0f, [&](float t) {
    airBp.Set(400 + 2600 * t, 1.5f);
    return airBp.Band(air.Signed()) * Rise(t, 0.85f);
  });
  return Finish({{&ignite, 0.7f}, {&spool, 0.45f}, {&airflow, 0.6f}}, 1.2f, 0.8f, 0.08f);
}

// The boost dash: a jet blast sweeping down from a hiss to a roar, with
// the engine's tone dropping past like a fly-by.
std::string Boost01() {
  Random noise(81);
  Svf bp;
  Buffer blast = Layer(1.1f, [&](float t) {
    bp.Set(500 + 3200 * Decay(t, 0.25f), 0.9f);
    return bp.Band(noise.Signed()) * Rise(t, 0.015f) * Decay(t, 0.35f);
  });
  BrownNoise brown(82);
  Svf roarLp;
  roarLp.Set(250, 0.8f);
  Buffer roar =
      Layer(1.1f, [&](float t) { return roarLp.Low(brown.Next()) * Rise(t, 0.03f) * Decay(t, 0.45f); });
  Osc engine(Wave::Saw);
  Svf toneLp;
  toneLp.Set(1500, 0.8f);
  Buffer tone = Layer(0.8f, [&](float t) {
    return toneLp.Low(engine.Next(260 + 260 * Decay(t, 0.25f))) * Rise(t, 0.01f) * Decay(t, 0.22f);
  });
  return Finish({{&blast, 1.0f}, {&roar, 0.7f}, {&tone, 0.35f}}, 1.5f, 0.9f, 0.15f);
}

// Menu cursor: a short soft square blip with a tiny upward flick.
std::string Move() {
  Osc sq(Wave::Square);
  Svf lp;
  lp.Set(3500, 0.7f);
  Buffer blip = Layer(0.07f, [&](float t) {
    return lp.Low(sq.Next(1320 + 160 * Rise(t, 0.02f))) * Rise(t, 0.002f) * Decay(t, 0.02f);
  });
  return Finish({{&blip, 1.0f}}, 1.0f, 0.55f, 0.015f);
}

// One bell-like chime note: a sine lightly frequency-modulated at twice
// its pitch, with a quiet square edge for the arcade sparkle.
Buffer Chime(float hz, float seconds, float ring) {
  Fm bell;
  Osc edge(Wave::Square);
  return Layer(seconds, [&, hz](float t) {
    return (bell.Next(hz, 2, 1.5f * Decay(t, 0.05f)) + 0.15f * edge.Next(hz) * Decay(t, 0.03f)) *
           Rise(t, 0.002f) * Decay(t, ring);
  });
}

// Menu confirm: two bright chime notes a fifth apart, the second ringing.
std::string Sel() {
  Buffer first = Chime(NoteHz(84), 0.2f, 0.1f);                   // C6
  Buffer second = Later(0.075f, Chime(NoteHz(91), 0.37f, 0.2f));  // G6
  return Finish({{&first, 0.8f}, {&second, 1.0f}}, 1.0f, 0.7f, 0.05f);
}

// Power item: a quick rising arpeggio of pulse notes, the top note held
// with vibrato, and an echo for the shine.
std::string Power() {
  static const int kNotes[] = {72, 76, 79, 84, 88, 91, 96};  // C5 E5 G5 C6 E6 G6 C7
  const float kStep = 0.055f;
  Buffer dry;
  for (int n = 0; n < 7; ++n) {
    bool last = n == 6;
    float hz = NoteHz(static_cast<float>(kNotes[n]));
    Osc pulse(Wave::Square, 0.25f), vibrato(Wave::Sine);
    Buffer note = Layer(last ? 0.32f : 0.09f, [&](float t) {
      float bend = 1 - 0.03f * (1 - Rise(t, 0.015f));  // each note slides up into pitch
      float wobble = last ? 1 + 0.012f * vibrato.Next(7) * Rise(t, 0.08f) : 1.0f;
      return pulse.Next(hz * bend * wobble) * Rise(t, 0.002f) * Decay(t, last ? 0.12f : 0.06f);
    });
    synth::Mix(dry, note, 0.8f, synth::Samples(n * kStep));
  }
  Buffer echo = Later(0.11f, dry);
  return Finish({{&dry, 1.0f}, {&echo, 0.35f}}, 1.0f, 0.75f, 0.04f);
}

// Repair item: a soft major chord gliding up an octave, with faint high
// sparkles, like a healing shimmer.
std::string Repair() {
  static const int kChord[] = {72, 76, 79};  // C5 E5 G5
  const Adsr env{0.12f, 0.2f, 0.85f, 0.35f};
  Buffer pad;
  for (int n = 0; n < 3; ++n) {
    float hz = NoteHz(static_cast<float>(kChord[n]));
    Osc voiceA(Wave::Triangle), voiceB(Wave::Sine);
    Buffer voice = Layer(1.1f, [&](float t) {
      float x = std::fmin(t / 0.9f, 1.0f);
      float glide = std::exp2(x * x * (3 - 2 * x));  // smooth rise by one octave
      return (voiceA.Next(hz * glide) + 0.6f * voiceB.Next(hz * glide * 1.004f)) * env.Level(t, 0.7f);
    });
    synth::Mix(pad, voice, 1.0f / 3);
  }
  OnePole soften;
  soften.Set(4000);
  for (float& v : pad) v = soften.Low(v);
  static const int kSparkle[] = {96, 100, 103, 108, 103, 108};  // C7 E7 G7 C8 ...
  Buffer sparkle;
  for (int n = 0; n < 6; ++n) {
    float hz = NoteHz(static_cast<float>(kSparkle[n]));
    Osc sine(Wave::Sine);
    Buffer ping = Layer(0.2f, [&](float t) { return sine.Next(hz) * Rise(t, 0.003f) * Decay(t, 0.06f); });
    synth::Mix(sparkle, ping, 1, synth::Samples(0.15f + n * 0.11f));
  }
  return Finish({{&pad, 1.0f}, {&sparkle, 0.25f}}, 1.0f, 0.7f, 0.1f);
}

}  // namespace

void Sounds(const Out& out) {
  out.Write("sound/shot.wav", Shot());
  out.Write("sound/expl.wav", Expl());
  out.Write("sound/crush.wav", Crush());
  out.Write("sound/bind.wav", Bind());
  out.Write("sound/mine.wav", Mine());
  out.Write("sound/mineset.wav", MineSet());
  out.Write("sound/mboost00.wav", Boost00());
  out.Write("sound/mboost01.wav", Boost01());
  out.Write("sound/move.wav", Move());
  out.Write("sound/sel.wav", Sel());
  out.Write("sound/power.wav", Power());
  out.Write("sound/repair2.wav", Repair());
}

}  // namespace bake
