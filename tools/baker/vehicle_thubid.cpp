// "THUBID 05" (unit5.msh, unit4.va): a purple and gold hot rod, big rear
// wheels and small front ones, the engine and its blower out in the open.
#include "tools/baker/vehicle_models.h"

namespace garage {

namespace {

constexpr canvas::Rgb kPurple{132, 54, 204};
constexpr canvas::Rgb kGold{236, 184, 50};
constexpr canvas::Rgb kInk{24, 14, 36};
constexpr float kBodyY = 10;

}  // namespace

Model BuildThubid() {
  Model m{"unit5.msh", "unit_thubid.bmp", Kit("unit_thubid.bmp")};
  Kit& k = m.kit;
  const int purple = k.AddPaint({kPurple, 0.45f});
  const int gold = k.AddPaint({kGold, 0.5f});
  const int dark = k.AddPaint({{50, 46, 58}, 0.1f});
  const int chrome = k.AddPaint({{200, 204, 214}, 0.9f});
  const int glass = k.AddPaint({{50, 30, 80}, 1.0f});
  const int tyre = k.AddPaint({{38, 36, 42}});
  const int rim = k.AddPaint({{236, 190, 70}, 0.5f});
  const int spoke = k.AddPaint({{80, 30, 120}});
  const int intake = k.AddPaint({{255, 140, 40}, 0, true});
  const int lamp = k.AddPaint({{255, 244, 210}, 0, true});
  const int tail = k.AddPaint({{255, 40, 90}, 0, true});

  k.Part("body", "", {0, kBodyY, 0});
  // A long tapering body, low in front; the driver sits far back.
  k.Hull({{-32, 9, -4, 4, 3}, {-10, 10, -5, 5, 3}, {20, 7, -5, 2, 2}, {40, 4, -4, -1, 1}}, purple);
  k.Hull({{-22, 6.5f, 4, 5, 2}, {-14, 7, 4, 10, 3}, {-6, 6.5f, 4, 9, 3}, {-1, 5, 4, 5, 1}}, glass);
  // The engine, its blower and the glowing intake.
  k.Block({-6, 2, 2}, {6, 8, 18}, dark);
  k.Block({-4.5f, 8, 6}, {4.5f, 11, 16}, gold);
  k.Block({-3, 11, 11}, {3, 13.5f, 15}, intake);
  // Gold stripes down the nose, under the gun.
  k.Plate({3, 2, 20}, {-6, 0, 0}, {0, -2.7f, 18}, 0.5f, 24, 64, Stripes({kGold, kPurple, kGold, kPurple, kGold}), gold);
  // Front axle beam, rear wing, side pipes.
  k.Block({-15, -3.6f, 26}, {15, -2.4f, 28}, chrome);
  for (float s : {1.0f, -1.0f}) {
    k.Rod('z', {s * 10, -2.5f, 6}, 1.5f, 11, 6, chrome);
    k.Rod('z', {s * 10, -2.5f, -5.5f}, 1.1f, 0.6f, 6, intake);
    k.Block({s * 6 - 0.7f, 4, -31}, {s * 6 + 0.7f, 13, -28}, dark);
    k.Block({s > 0 ? 13.0f : -14.5f, 9, -34}, {s > 0 ? 14.5f : -13.0f, 17, -25}, purple);
    k.Rod('z', {s * 2.5f, -1.5f, 39.5f}, 1.3f, 0.8f, 6, lamp);
    k.Block({s > 0 ? 4.0f : -8.0f, -2, -32.6f}, {s > 0 ? 8.0f : -4.0f, 1, -31.8f}, tail);
    // The number on the wing's end plates.
    if (s > 0)
      k.Plate({14.5f, 10, -26}, {0, 0, -7.5f}, {0, 6, 0}, 0.5f, 32, 26, Number("05", kGold, kInk, kGold), purple);
    else
      k.Plate({-14.5f, 10, -33.5f}, {0, 0, 7.5f}, {0, 6, 0}, 0.5f, 32, 26, Number("05", kGold, kInk, kGold), purple);
  }
  k.Block({-14.5f, 13, -35}, {14.5f, 15, -27}, gold);
  k.Plate({6, 15, -34}, {-12, 0, 0}, {0, 0, 6}, 0.4f, 64, 32, Number("THUBID", kPurple, kGold, kPurple), gold);

  // The gun rides on the nose in front of the engine.
  k.Part("gun", "body", {0, 3, 20});
  k.Block({-2.5f, -1, -2}, {2.5f, 1.5f, 3}, dark);
  k.Rod('z', {0, 0.8f, 10}, 1.8f, 9, 8, dark);
  k.Rod('z', {0, 0.8f, 19.5f}, 2.3f, 1, 8, gold);

  struct W {
    const char* name;
    float x, z, r, width;
    int sides;
  };
  for (const W& w : {W{"wheelFL", 15, 27, 7, 6, 10}, W{"wheelFR", -15, 27, 7, 6, 10},
                     W{"wheelRL", 19, -20, 12, 11, 12}, W{"wheelRR", -19, -20, 12, 11, 12}}) {
    k.Part(w.name, "", {w.x, w.r, w.z});
    k.Wheel(w.r, w.width, w.sides, w.x, tyre, rim, spoke);
  }
  return m;
}

}  // namespace garage
