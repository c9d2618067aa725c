// "TPR 2nd" (unit4.msh, unit3.va): the armoured brute, a desert tank on two
// tracks with a ram blade, a turret and one long cannon.
#include <cmath>
#include <string>

#include "tools/baker/vehicle_models.h"

namespace garage {

namespace {

constexpr canvas::Rgb kSand{196, 172, 112};
constexpr canvas::Rgb kBrown{104, 82, 56};
constexpr canvas::Rgb kOrange{240, 124, 24};
constexpr canvas::Rgb kInk{22, 20, 18};
constexpr float kPi = 3.14159265f;

constexpr float kBodyY = 10;
constexpr float kTrackX = 20.5f, kTrackHalf = 3.8f;
constexpr float kEndR = 7.5f, kFrontEnd = 29, kRearEnd = -27;
constexpr int kWheels = 4;
constexpr float kWheelZ[kWheels] = {-24.5f, -8.2f, 8.2f, 24.5f};
constexpr float kWheelR = 6.6f;

// The track's side outline: round ends, straight runs cut into links.
std::vector<std::pair<float, float>> TrackLoop() {
  std::vector<std::pair<float, float>> yz;
  const int runLinks = 4;
  for (int i = 0; i <= 6; i++) {  // front end, bottom to top
    float a = -kPi / 2 + kPi * i / 6;
    yz.push_back({kEndR + kEndR * std::sin(a), kFrontEnd + kEndR * std::cos(a)});
  }
  for (int i = 1; i < runLinks; i++) yz.push_back({2 * kEndR, kFrontEnd + (kRearEnd - kFrontEnd) * i / runLinks});
  for (int i = 0; i <= 6; i++) {  // rear end, top to bottom
    float a = kPi / 2 + kPi * i / 6;
    yz.push_back({kEndR + kEndR * std::sin(a), kRearEnd + kEndR * std::cos(a)});
  }
  for (int i = 1; i < runLinks; i++) yz.push_back({0, kRearEnd + (kFrontEnd - kRearEnd) * i / runLinks});
  return yz;
}

}  // namespace

Model BuildTpr() {
  Model m{"unit4.msh", "unit_tpr.bmp", Kit("unit_tpr.bmp")};
  Kit& k = m.kit;
  const int sand = k.AddPaint({kSand, 0.15f});
  const int brown = k.AddPaint({kBrown, 0.15f});
  const int orange = k.AddPaint({kOrange, 0.2f});
  const int dark = k.AddPaint({{62, 60, 56}, 0.1f});
  const int metal = k.AddPaint({{120, 118, 108}, 0.4f});
  const int link = k.AddPaint({{44, 42, 40}});
  const int link2 = k.AddPaint({{70, 66, 60}});
  const int rim = k.AddPaint({{96, 92, 82}, 0.2f});
  const int spoke = k.AddPaint({{150, 128, 84}});
  const int lamp = k.AddPaint({{255, 236, 180}, 0, true});
  const int fire = k.AddPaint({{255, 150, 40}, 0, true});
  const int tail = k.AddPaint({{255, 50, 36}, 0, true});

  k.Part("body", "", {0, kBodyY, 0});
  // Lower hull with its sloped glacis, the deck above it.
  k.Hull({{-33, 16, -6, 5, 1.5f}, {27, 16, -6, 5, 1.5f}, {38, 15, -4, -1, 1}}, brown);
  k.Hull({{-32, 15, 5, 8, 2}, {20, 15, 5, 8, 2}, {27, 14, 5, 5.5f, 1}}, sand);
  // The ram blade on two arms, striped.
  k.Block({-16, -9, 37.5f}, {16, -2, 41}, orange);
  k.Plate({-15.5f, -8.5f, 41}, {31, 0, 0}, {0, 6, 0}, 0.6f, 128, 24, Hazard(kOrange, kInk, 8), dark);
  for (float s : {1.0f, -1.0f}) {
    k.Block({s * 10 - 1.5f, -6, 34}, {s * 10 + 1.5f, -3, 38}, dark);
    // Skirts over the tracks, with the name on them.
    k.Block({s > 0 ? 16.0f : -25.5f, 2, -31}, {s > 0 ? 25.5f : -16.0f, 7.5f, 31}, sand);
    if (s > 0)
      k.Plate({25.5f, 2.5f, 16}, {0, 0, -32}, {0, 4.5f, 0}, 0.6f, 96, 14, Number("TPR 2nd", kSand, kInk, kBrown), brown);
    else
      k.Plate({-25.5f, 2.5f, -16}, {0, 0, 32}, {0, 4.5f, 0}, 0.6f, 96, 14, Number("TPR 2nd", kSand, kInk, kBrown), brown);
    k.Block({s > 0 ? 16.0f : -25.5f, 2, 31}, {s > 0 ? 25.5f : -16.0f, 4, 36}, orange);
    // Exhaust stacks glowing on the rear deck; lamps; tail lamps.
    k.Rod('y', {s * 9, 9.5f, -27}, 1.6f, 1.5f, 6, dark);
    k.Rod('y', {s * 9, 11.1f, -27}, 1.2f, 0.2f, 6, fire);
    k.Block({s * 8 - 2, -1.2f, 32}, {s * 8 + 2, 1.2f, 34.5f}, lamp);
    k.Block({s > 0 ? 11.0f : -14.0f, 0, -33.6f}, {s > 0 ? 14.0f : -11.0f, 3, -32.8f}, tail);
  }

  // The turret and its gun.
  k.Part("turret", "body", {0, 8, -4});
  k.Hull({{-16, 9.5f, 0, 8, 3}, {6, 11, 0, 9.5f, 4}, {14, 7, 0, 6, 2.5f}}, sand);
  k.Rod('y', {-4, 9.9f, -7}, 3, 0.9f, 8, brown);
  k.Block({5, 7, -14}, {5.6f, 19, -13.4f}, dark);  // aerial
  k.Plate({10.8f, 0.3f, 4}, {-1.25f, 0, -14}, {0, 3.5f, 0}, 0.4f, 64, 16, Number("2nd", kOrange, kInk, kBrown), sand);
  k.Plate({-9.55f, 0.3f, -10}, {-1.25f, 0, 14}, {0, 3.5f, 0}, 0.4f, 64, 16, Number("2nd", kOrange, kInk, kBrown), sand);
  k.Part("gun", "turret", {0, 4.5f, 12});
  k.Block({-4, -2.5f, -2}, {4, 2.5f, 2.5f}, brown);
  k.Rod('z', {0, 0, 14}, 2.4f, 12, 8, metal);
  k.Block({-3.4f, -2.2f, 25}, {3.4f, 2.2f, 29}, dark);

  // Tracks and their road wheels, which stay on the ground when the hull rocks.
  const auto loop = TrackLoop();
  for (float s : {1.0f, -1.0f}) {
    k.Part(s > 0 ? "trackL" : "trackR", "", {s * kTrackX, 0, 0});
    std::vector<Vector> in, out;
    for (const auto& [y, z] : loop) {
      in.push_back({-kTrackHalf, y, z});
      out.push_back({kTrackHalf, y, z});
    }
    k.BandedTube({in, out}, {link, link2});
    for (int i = 0; i < kWheels; i++) {
      k.Part(std::string(s > 0 ? "wheelL" : "wheelR") + std::to_string(i + 1), "",
             {s * (kTrackX + kTrackHalf + 0.6f), kEndR, kWheelZ[i]});
      k.Disc(kWheelR, 2, 8, s, rim, spoke);
    }
  }
  return m;
}

AnimSheet TprAnim() {
  std::vector<std::string> parts = {"body", "turret"};
  for (const char* side : {"wheelL", "wheelR"})
    for (int i = 1; i <= kWheels; i++) parts.push_back(side + std::to_string(i));
  AnimSheet a(parts);
  // Both tracks' wheels at `left` and `right` turns after time t.
  auto wheels = [&](std::map<std::string, AnimData>& p, float left, float right) {
    for (int i = 1; i <= kWheels; i++) {
      p["wheelL" + std::to_string(i)] = Pose(left, 0, 0);
      p["wheelR" + std::to_string(i)] = Pose(right, 0, 0);
    }
  };
  // Run: the road wheels turn once every 0.32 s; the heavy hull rocks back
  // on its springs and settles.
  const float rock[] = {0, 0.6f, 1, 0.9f, 0.6f, 0.35f, 0.15f, 0.05f, 0};
  for (int i = 0; i <= 8; i++) {
    float t = i * kKeyStep;
    std::map<std::string, AnimData> p;
    wheels(p, Spin(t, 0.32f), Spin(t, 0.32f));
    p["body"] = Pose(-160 * rock[i], 0, 0, {0, 0.4f * rock[i], 0});
    a.Key("Run", t, 0, p);
  }
  // Left and Right: the inner track slows, the hull sways out a little and
  // the turret holds its aim against the turn, then swings back.
  const float sway[] = {0, 0.6f, 0.9f, 1, 0.85f, 0.6f, 0.35f, 0.12f, 0};
  for (const char* seq : {"Left", "Right"}) {
    float side = seq[0] == 'L' ? 1.0f : -1.0f;
    for (int i = 0; i <= 8; i++) {
      float t = i * kKeyStep;
      std::map<std::string, AnimData> p;
      float slow = Spin(t, 0.64f), fast = Spin(t, 0.32f);
      wheels(p, side > 0 ? slow : fast, side > 0 ? fast : slow);
      p["body"] = Pose(0, 0, side * 500 * sway[i]);
      p["turret"] = Pose(0, -side * 2200 * sway[i], 0);
      a.Key(seq, t, 0, p);
    }
  }
  return a;
}

}  // namespace garage
