// "SCP-40" (unit.msh, unit.va): the all-rounder, a red and white racing
// buggy on four open wheels with one nose gun and a rear wing, number 40.
#include "tools/baker/vehicle_models.h"

namespace garage {

namespace {

constexpr canvas::Rgb kRed{200, 30, 32};
constexpr canvas::Rgb kWhite{236, 236, 232};
constexpr canvas::Rgb kInk{16, 16, 22};

// Where the wheels sit: the front pair steers.
constexpr float kFrontZ = 23, kRearZ = -22;
constexpr float kFrontR = 9, kRearR = 10;
constexpr float kFrontX = 19, kRearX = 19.5f;
constexpr float kBodyY = 9;  // the body's pivot above the ground

}  // namespace

Model BuildScp40() {
  Model m{"unit.msh", "unit_scp40.bmp", Kit("unit_scp40.bmp")};
  Kit& k = m.kit;
  const int red = k.AddPaint({kRed, 0.35f});
  const int white = k.AddPaint({kWhite, 0.2f});
  const int dark = k.AddPaint({{58, 60, 68}, 0.1f});
  const int metal = k.AddPaint({{150, 154, 164}, 0.5f});
  const int glass = k.AddPaint({{40, 70, 130}, 1.0f});
  const int tyre = k.AddPaint({{40, 40, 44}});
  const int rim = k.AddPaint({{200, 200, 206}, 0.4f});
  const int spoke = k.AddPaint({{96, 20, 22}});
  const int lamp = k.AddPaint({{255, 244, 200}, 0, true});
  const int tail = k.AddPaint({{255, 50, 36}, 0, true});

  k.Part("body", "", {0, kBodyY, 0});
  // The tub: wide at the cockpit, tapering to a low nose.
  k.Hull({{-34, 13, -5, 5, 3}, {-20, 14, -6, 6, 4}, {10, 13, -6, 4, 4}, {30, 10, -5, 1, 3}, {42, 7, -4, -2, 1}}, red);
  // Engine cover behind the driver, canopy, roll hoop.
  k.Hull({{-32, 8, 4, 8, 3}, {-8, 9, 4, 11, 4}}, white);
  k.Hull({{-8, 7, 4, 11, 4}, {4, 7, 3, 10, 4}, {13, 5, 2, 3, 1}}, glass);
  k.Block({-1.5f, 11, -10}, {1.5f, 14, -6}, dark);
  for (float s : {1.0f, -1.0f}) {
    // Side pod between the wheels, with the racing number on its flank.
    k.Block({s > 0 ? 12.0f : -18.0f, -5, -11}, {s > 0 ? 18.0f : -12.0f, 2, 13}, white);
    if (s > 0)
      k.Plate({18, -4.5f, 11}, {0, 0, -20}, {0, 6, 0}, 0.8f, 64, 20, Number("40", kWhite, kInk, kRed), red);
    else
      k.Plate({-18, -4.5f, -9}, {0, 0, 20}, {0, 6, 0}, 0.8f, 64, 20, Number("40", kWhite, kInk, kRed), red);
    // Wishbones out to the wheels.
    k.Block({s > 0 ? 9.0f : -16.0f, -2, kFrontZ - 1}, {s > 0 ? 16.0f : -9.0f, -0.5f, kFrontZ + 1}, dark);
    k.Block({s > 0 ? 11.0f : -15.5f, -1, kRearZ - 1}, {s > 0 ? 15.5f : -11.0f, 0.5f, kRearZ + 1}, dark);
    // Rear wing: strut and end plate.
    k.Block({s * 6 - 0.6f, 6, -32}, {s * 6 + 0.6f, 15, -29}, dark);
    k.Block({s > 0 ? 16.0f : -17.5f, 10, -35}, {s > 0 ? 17.5f : -16.0f, 18, -27}, red);
    // Lamps: two round ones in the nose, tail lamps on the back.
    k.Rod('z', {s * 5.5f, -1.4f, 39}, 1.8f, 1.2f, 6, lamp);
    k.Block({s > 0 ? 7.0f : -11.0f, -1, -35}, {s > 0 ? 11.0f : -7.0f, 2, -33.5f}, tail);
  }
  k.Block({-16, 14, -35}, {16, 16, -28}, white);
  // Blue-white stripes over the nose.
  k.Plate({4, 4, 10}, {-8, 0, 0}, {0, -3, 20}, 0.6f, 32, 64, Stripes({kWhite, {40, 60, 190}, kWhite, kRed, kWhite, {40, 60, 190}, kWhite}), white);

  // The gun on the nose, ahead of the driver.
  k.Part("gun", "body", {0, 4, 14});
  k.Block({-2.5f, 0, -3}, {2.5f, 3, 4}, dark);
  k.Rod('z', {0, 1.8f, 14}, 1.6f, 12, 8, metal);
  k.Rod('z', {0, 1.8f, 27}, 2.2f, 1.5f, 8, dark);

  // Wheels: roots of their own, so that the body leans over them.
  struct W {
    const char* name;
    float x, z, r, width;
  };
  for (const W& w : {W{"wheelFL", kFrontX, kFrontZ, kFrontR, 7}, W{"wheelFR", -kFrontX, kFrontZ, kFrontR, 7},
                     W{"wheelRL", kRearX, kRearZ, kRearR, 9}, W{"wheelRR", -kRearX, kRearZ, kRearR, 9}}) {
    k.Part(w.name, "", {w.x, w.r, w.z});
    k.Wheel(w.r, w.width, 10, w.x, tyre, rim, spoke);
  }
  return m;
}

AnimSheet Scp40Anim() {
  AnimSheet a({"body", "wheelFL", "wheelFR", "wheelRL", "wheelRR"});
  const char* wheels[] = {"wheelFL", "wheelFR", "wheelRL", "wheelRR"};
  // Run: wheels turn once every 0.24 s; the body bobs on its springs.
  const float bob[] = {0, 0.5f, 0.8f, 0.5f, 0.2f, 0.5f, 0};
  for (int i = 0; i <= 6; i++) {
    float t = i * kKeyStep;
    std::map<std::string, AnimData> p;
    for (const char* w : wheels) p[w] = Pose(Spin(t, 0.24f), 0, 0);
    p["body"] = Pose(i == 0 || i == 6 ? 0 : -120, 0, 0, {0, bob[i], 0});
    a.Key("Run", t, 0, p);
  }
  // Left and Right: the body leans out of the turn, the front wheels steer,
  // and everything settles back within half a second.
  const float lean[] = {0, 0.75f, 1, 0.85f, 0.55f, 0.25f, 0};
  for (const char* seq : {"Left", "Right"}) {
    float side = seq[0] == 'L' ? 1.0f : -1.0f;
    for (int i = 0; i <= 6; i++) {
      float t = i * kKeyStep;
      std::map<std::string, AnimData> p;
      for (const char* w : wheels) p[w] = Pose(Spin(t, 0.24f), 0, 0);
      p["wheelFL"].Rotation.Yaw = p["wheelFR"].Rotation.Yaw = side * 3600 * lean[i];
      p["body"] = Pose(0, side * 300 * lean[i], side * 1300 * lean[i]);
      a.Key(seq, t, 0, p);
    }
  }
  return a;
}

}  // namespace garage
