// The pick-ups of network play. Items are drawn at half size and spin once a
// second about Y, so they are modelled at twice their size in the arena and
// float above the ground: the power item is a faceted gold crystal inside a
// tilted ring, the repair item a white medical disc with a green cross on
// both faces.
#include <cmath>

#include "tools/baker/prop_kit.h"

namespace props {

namespace {

void PowerItem(const bake::Out& out) {
  MeshBuilder b;
  Tris crystal, halo;
  Lathe(crystal, {0, 0, 0}, 'y', {{10, 0}, {36, 13}, {44, 13}, {72, 0}}, 6);
  const float tilt = 0.45f;
  Ring(halo, {0, 40, 0}, {1, 0, 0}, {0, std::sin(tilt), std::cos(tilt)}, 22, 27, 16);
  ShadedPart(b, "crystal", {1.0f, 0.8f, 0.25f, 1}, crystal, 80);
  ShadedPart(b, "halo", {1.0f, 0.62f, 0.15f, 1}, halo, 40);
  WriteMesh(out, "item_power.msh", b);
}

void RepairItem(const bake::Out& out) {
  MeshBuilder b;
  const Vector centre{0, 42, 0};
  Tris disc, cross;
  Lathe(disc, centre, 'z', {{-4, 0}, {-4, 19}, {-3, 21}, {3, 21}, {4, 19}, {4, 0}}, 12);
  Box(cross, centre, {14, 4.5f, 6.5f});
  Box(cross, centre, {4.5f, 14, 6.5f});
  ShadedPart(b, "disc", {0.95f, 0.96f, 0.94f, 1}, disc, 30);
  ShadedPart(b, "cross", {0.2f, 0.95f, 0.35f, 1}, cross, 30);
  WriteMesh(out, "item_repair.msh", b);
}

}  // namespace

void Items(const bake::Out& out) {
  PowerItem(out);
  RepairItem(out);
}

}  // namespace props
