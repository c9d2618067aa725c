// "HBK-verS" (unit2.msh, unit2.va): the nimble one, a teal and white hover
// bike on two pontoons with a swept wing, tail fins and a ducted fan.
#include <cmath>

#include "tools/baker/vehicle_models.h"

namespace garage {

namespace {

constexpr canvas::Rgb kTeal{20, 160, 170};
constexpr canvas::Rgb kWhite{230, 236, 236};
constexpr canvas::Rgb kYellow{250, 200, 30};
constexpr float kBodyY = 13;  // the hover height of the fuselage's middle
constexpr float kPodX = 20, kPodY = -6;

// A pontoon along Z: rings of octagons, a point at the front.
std::vector<std::vector<Vector>> Pontoon(float x, float y) {
  const float zs[] = {-30, -24, 10, 22, 30};
  const float rs[] = {3.5f, 5, 5, 3.2f, 0.4f};
  std::vector<std::vector<Vector>> rings;
  for (int k = 0; k < 5; k++) {
    std::vector<Vector> ring;
    for (int i = 0; i < 8; i++) {
      float a = 2 * 3.14159265f * (i + 0.5f) / 8;
      ring.push_back({x + rs[k] * std::cos(a), y + rs[k] * std::sin(a), zs[k]});
    }
    rings.push_back(ring);
  }
  return rings;
}

}  // namespace

Model BuildHbk() {
  Model m{"unit2.msh", "unit_hbk.bmp", Kit("unit_hbk.bmp")};
  Kit& k = m.kit;
  const int teal = k.AddPaint({kTeal, 0.4f});
  const int white = k.AddPaint({kWhite, 0.25f});
  const int yellow = k.AddPaint({kYellow, 0.2f});
  const int dark = k.AddPaint({{50, 56, 64}, 0.1f});
  const int metal = k.AddPaint({{160, 166, 176}, 0.5f});
  const int glass = k.AddPaint({{30, 50, 90}, 1.0f});
  const int jet = k.AddPaint({{120, 255, 250}, 0, true});
  const int lamp = k.AddPaint({{255, 246, 210}, 0, true});

  k.Part("body", "", {0, kBodyY, 0});
  // Fuselage to a needle nose, bubble canopy.
  k.Hull({{-30, 5, -3, 3, 2}, {-18, 7, -5, 6, 3}, {8, 7, -5, 5, 3}, {26, 5, -4, 2, 2}, {42, 1, -2, -1, 0.5f}}, teal);
  k.Hull({{-8, 4.5f, 5, 6, 2}, {0, 5, 4, 10, 3}, {10, 4.5f, 4, 8, 3}, {18, 3, 3, 4, 1}}, glass);
  // The swept wing joining the pontoons, yellow tips.
  auto wingRing = [](float x, float zBack, float zFront, float y) {
    return std::vector<Vector>{{x, y - 1, zBack}, {x, y - 1, zFront}, {x, y + 1, zFront - 4}, {x, y + 1, zBack + 2}};
  };
  k.Tube({wingRing(-kPodX, -22, -4, -4), wingRing(0, -14, 14, -1), wingRing(kPodX, -22, -4, -4)}, white);
  for (float s : {1.0f, -1.0f}) {
    k.Tube(Pontoon(s * kPodX, kPodY), white);
    // Yellow fins on the pontoons' tails and chevrons on their backs.
    k.SideProfile({{-2, -30}, {-2, -17}, {9, -27}, {9, -32}}, s * kPodX - 0.7f, s * kPodX + 0.7f, yellow);
    k.Plate({s * kPodX + 1.7f, kPodY + 4.62f, -6}, {-3.4f, 0, 0}, {0, 0, 16}, 0.5f, 16, 64,
            Chevrons(kTeal, kYellow, 3), white);
    // Jets on the pontoons' backs, a lamp on each tip.
    k.Rod('z', {s * kPodX, kPodY, -30.4f}, 2.8f, 0.6f, 8, jet);
    k.Rod('z', {s * kPodX, kPodY, 29.2f}, 0.9f, 1.2f, 6, lamp);
    // The name along the pontoons' flanks.
    const float flank = s * (kPodX + 4.62f);
    if (s > 0)
      k.Plate({flank, kPodY - 1.7f, 8}, {0, 0, -30}, {0, 3.4f, 0}, 0.5f, 128, 16, Number("HBK-verS", kWhite, kTeal, kYellow), yellow);
    else
      k.Plate({flank, kPodY - 1.7f, -22}, {0, 0, 30}, {0, 3.4f, 0}, 0.5f, 128, 16, Number("HBK-verS", kWhite, kTeal, kYellow), yellow);
  }
  // The fan's shroud at the tail.
  k.Block({-6.5f, -6, -33}, {-5, 6, -29}, white);
  k.Block({5, -6, -33}, {6.5f, 6, -29}, white);
  k.Block({-6.5f, 5, -33}, {6.5f, 6.5f, -29}, yellow);

  // The needle gun under the nose.
  k.Part("gun", "body", {0, -4.5f, 28});
  k.Block({-2, -1, -6}, {2, 1.2f, 2}, dark);
  k.Rod('z', {0, 0, 5}, 1.1f, 9, 6, metal);
  k.Rod('z', {0, 0, 14}, 1.6f, 1, 6, dark);

  // The fan: four blades about Z round a glowing hub.
  k.Part("fan", "body", {0, 0, -31});
  k.Rod('z', {0, 0, 0}, 1.4f, 1.2f, 6, jet);
  for (int b = 0; b < 4; b++) {
    float a = 3.14159265f / 2 * b + 0.3f;
    Vector along{std::cos(a), std::sin(a), 0}, across{-std::sin(a) * 1.1f, std::cos(a) * 1.1f, 0};
    auto ring = [&](float z) {
      return std::vector<Vector>{along * 1.2f - across + Vector{0, 0, z}, along * 5.2f - across * 1.3f + Vector{0, 0, z},
                                 along * 5.2f + across * 1.3f + Vector{0, 0, z}, along * 1.2f + across + Vector{0, 0, z}};
    };
    k.Tube({ring(-0.4f), ring(0.4f)}, b % 2 == 0 ? dark : metal);
  }
  return m;
}

AnimSheet HbkAnim() {
  AnimSheet a({"body", "fan"});
  // Run: the fan spins; the craft bobs on its air cushion.
  const float bob[] = {0, 0.6f, 1.0f, 0.7f, 0.3f, 0.1f, 0};
  for (int i = 0; i <= 6; i++) {
    float t = i * kKeyStep;
    a.Key("Run", t, 0, {{"fan", Pose(0, 0, Spin(t, 0.24f))}, {"body", Pose(i == 0 || i == 6 ? 0 : -90, 0, 0, {0, bob[i], 0})}});
  }
  // Left and Right: it banks into the turn like a motorbike.
  const float bank[] = {0, 0.7f, 1, 0.9f, 0.6f, 0.25f, 0};
  for (const char* seq : {"Left", "Right"}) {
    float side = seq[0] == 'L' ? 1.0f : -1.0f;
    for (int i = 0; i <= 6; i++) {
      float t = i * kKeyStep;
      a.Key(seq, t, 0,
            {{"fan", Pose(0, 0, Spin(t, 0.24f))},
             {"body", Pose(0, side * 700 * bank[i], -side * 2600 * bank[i], {0, 0.6f * bank[i], 0})}});
    }
  }
  return a;
}

}  // namespace garage
