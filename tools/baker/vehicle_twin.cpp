// "TWINENIV" (unit6.msh, unit4.va): the fastest, a low graphite racer with
// lime glow, wheels under fenders, twin nose guns and the big cannon on its
// back. Also the key frames of unit4.va, which THUBID 05 shares.
#include "tools/baker/vehicle_models.h"

namespace garage {

namespace {

constexpr canvas::Rgb kGraphite{72, 78, 94};
constexpr canvas::Rgb kLime{150, 255, 40};
constexpr canvas::Rgb kInk{12, 14, 16};
constexpr float kBodyY = 9;
constexpr float kWheelX = 19, kWheelZ = 22, kWheelR = 8.5f;

}  // namespace

Model BuildTwin() {
  Model m{"unit6.msh", "unit_twin.bmp", Kit("unit_twin.bmp")};
  Kit& k = m.kit;
  const int body = k.AddPaint({kGraphite, 0.7f});
  const int dark = k.AddPaint({{34, 36, 42}, 0.2f});
  const int metal = k.AddPaint({{150, 156, 166}, 0.6f});
  const int glass = k.AddPaint({{40, 90, 60}, 1.0f});
  const int tyre = k.AddPaint({{36, 36, 40}});
  const int rim = k.AddPaint({{120, 126, 136}, 0.5f});
  const int spoke = k.AddPaint({{100, 200, 30}});
  const int lime = k.AddPaint({kLime, 0, true});
  const int lamp = k.AddPaint({{230, 255, 220}, 0, true});

  k.Part("body", "", {0, kBodyY, 0});
  // A long low wedge to a sharp nose, a green-tinted canopy.
  k.Hull({{-34, 10, -5, 4, 3}, {-12, 12, -6, 6, 4}, {14, 9, -6, 3, 3}, {42, 2.5f, -4, -2.5f, 1}}, body);
  k.Hull({{-4, 5, 5, 6, 2}, {4, 5.5f, 4, 10, 3}, {14, 4, 3, 4, 1}}, glass);
  // A lime stripe down the nose between the guns.
  k.Plate({2, 2.6f, 16}, {-4, 0, 0}, {0, -4.7f, 24}, 0.5f, 16, 64, Stripes({kInk, kLime, kInk}), dark);
  for (float s : {1.0f, -1.0f}) {
    // Fenders over the wheels, pods between them, struts to the hull.
    k.Hull({{12, 5, 8.5f, 11, 2}, {22, 5.5f, 8.5f, 12, 2.5f}, {33, 4.5f, 7.5f, 9, 1.5f}}, body, s * kWheelX);
    k.Hull({{-33, 4.5f, 7.5f, 10, 1.5f}, {-22, 5.5f, 8.5f, 12, 2.5f}, {-12, 5, 8.5f, 11, 2}}, body, s * kWheelX);
    k.Block({s > 0 ? 10.0f : -16.0f, -3, -12}, {s > 0 ? 16.0f : -10.0f, 3, 12}, dark);
    k.Block({s > 0 ? 9.0f : -15.0f, 5, 16}, {s > 0 ? 15.0f : -9.0f, 8.6f, 22}, dark);
    k.Block({s > 0 ? 9.0f : -15.0f, 5, -24}, {s > 0 ? 15.0f : -9.0f, 8.6f, -18}, dark);
    // Lime glow strips along the fenders' tops, the name on the pods.
    k.Block({s * kWheelX - 0.8f, 11.8f, 14}, {s * kWheelX + 0.8f, 12.4f, 30}, lime);
    k.Block({s * kWheelX - 0.8f, 11.8f, -30}, {s * kWheelX + 0.8f, 12.4f, -14}, lime);
    if (s > 0)
      k.Plate({16, -2.5f, 10}, {0, 0, -20}, {0, 5, 0}, 0.6f, 64, 16, Number("TWINENIV", kInk, kLime, {60, 64, 76}), dark);
    else
      k.Plate({-16, -2.5f, -10}, {0, 0, 20}, {0, 5, 0}, 0.6f, 64, 16, Number("TWINENIV", kInk, kLime, {60, 64, 76}), dark);
    // Twin jets behind, lamps in the nose.
    k.Rod('z', {s * 5.5f, 0, -34.4f}, 2.8f, 0.6f, 8, lime);
    k.Block({s > 0 ? 3.0f : -6.5f, -3.5f, 35}, {s > 0 ? 6.5f : -3.0f, -2.2f, 37}, lamp);
  }

  // The twin guns, one each side of the nose.
  for (float s : {1.0f, -1.0f}) {
    k.Part(s > 0 ? "gunL" : "gunR", "body", {s * 7, 3, 16});
    k.Block({-1.8f, -1, -3}, {1.8f, 1.5f, 3}, dark);
    k.Rod('z', {0, 0.6f, 12}, 1.3f, 11, 6, metal);
    k.Rod('z', {0, 0.6f, 23.6f}, 1.7f, 0.6f, 6, lime);
  }
  // The big-shot cannon on its pylon over the back.
  k.Part("cannon", "body", {0, 14, -16});
  k.Block({-2.5f, -8.5f, -8}, {2.5f, -3, 0}, dark);
  k.Block({-5, -4, -10}, {5, 4, -4}, dark);
  k.Rod('z', {0, 0, 8}, 4, 14, 8, body);
  k.Rod('z', {0, 0, 4}, 4.4f, 0.7f, 8, lime);
  k.Rod('z', {0, 0, 22.3f}, 4.6f, 0.7f, 8, lime);
  k.Rod('z', {0, 0, 23.1f}, 3, 0.2f, 8, dark);  // the bore

  struct W {
    const char* name;
    float x, z;
  };
  for (const W& w : {W{"wheelFL", kWheelX, kWheelZ}, W{"wheelFR", -kWheelX, kWheelZ}, W{"wheelRL", kWheelX, -kWheelZ},
                     W{"wheelRR", -kWheelX, -kWheelZ}}) {
    k.Part(w.name, "", {w.x, kWheelR, w.z});
    k.Wheel(kWheelR, 8, 10, w.x, tyre, rim, spoke);
  }
  return m;
}

AnimSheet RacerAnim() {
  AnimSheet a({"body", "wheelFL", "wheelFR", "wheelRL", "wheelRR"});
  const char* wheels[] = {"wheelFL", "wheelFR", "wheelRL", "wheelRR"};
  // Run: wheels turn once every 0.24 s, the nose lifts a touch as it pulls.
  const float pull[] = {0, 0.7f, 1, 0.8f, 0.5f, 0.2f, 0};
  for (int i = 0; i <= 6; i++) {
    float t = i * kKeyStep;
    std::map<std::string, AnimData> p;
    for (const char* w : wheels) p[w] = Pose(Spin(t, 0.24f), 0, 0);
    p["body"] = Pose(-220 * pull[i], 0, 0, {0, 0.5f * pull[i], 0});
    a.Key("Run", t, 0, p);
  }
  // Left and Right: lean out of the turn, front wheels steer, settle back.
  const float lean[] = {0, 0.75f, 1, 0.85f, 0.55f, 0.25f, 0};
  for (const char* seq : {"Left", "Right"}) {
    float side = seq[0] == 'L' ? 1.0f : -1.0f;
    for (int i = 0; i <= 6; i++) {
      float t = i * kKeyStep;
      std::map<std::string, AnimData> p;
      for (const char* w : wheels) p[w] = Pose(Spin(t, 0.24f), 0, 0);
      p["wheelFL"].Rotation.Yaw = p["wheelFR"].Rotation.Yaw = side * 3200 * lean[i];
      p["body"] = Pose(0, side * 250 * lean[i], side * 1100 * lean[i]);
      a.Key(seq, t, 0, p);
    }
  }
  return a;
}

}  // namespace garage
