// The weapons: the shot (also the large shot at 2.5 times and the ending's
// firework rocket at 0.4 times), the trap that both the Mine and the Binder
// lay, and the Binder's light cage that holds a caught vehicle.
#include "tools/baker/prop_kit.h"

namespace props {

namespace {

// The shot: a white-hot bolt with an orange tail, flying along +Z at about
// the height of the vehicles' guns (shots travel with their Location on the
// ground). 45 units long: at 2600 units a second it streaks about its own
// length each frame.
void Shot(const bake::Out& out) {
  MeshBuilder b;
  const Vector axis{0, 10, 0};
  Tris bolt, tail, tip;
  Lathe(bolt, axis, 'z', {{-2, 0}, {-1, 3.2f}, {4, 4.5f}, {10, 3.8f}, {14, 2.0f}, {15.5f, 0}}, 8);
  Lathe(tail, axis, 'z', {{-20, 0}, {-12, 2.4f}, {-4, 3.6f}, {0, 3.0f}, {0.5f, 0}}, 8, 1, 0.39f);
  Lathe(tip, axis, 'z', {{-30, 0}, {-20, 1.6f}, {-19.5f, 0}}, 6);
  ShadedPart(b, "bolt", {1.0f, 0.97f, 0.8f, 1}, bolt, 60);
  ShadedPart(b, "tail", {1.0f, 0.6f, 0.18f, 1}, tail, 20);
  ShadedPart(b, "tip", {1.0f, 0.25f, 0.08f, 1}, tip, 10);
  WriteMesh(out, "shot.msh", b);
}

// The trap: a squat disc mine lying on the ground, gunmetal with a band of
// warning stripes that creeps round it and a red lamp on top.
void Trap(const bake::Out& out) {
  MeshBuilder b;
  Tris shell, band, lamp;
  Lathe(shell, {0, 0, 0}, 'y', {{0, 0}, {0, 13.5f}, {1.5f, 14}}, 12);
  Lathe(shell, {0, 0, 0}, 'y', {{4.5f, 14}, {5.5f, 12}, {6.5f, 7}, {7.0f, 3}, {7.0f, 0}}, 12);
  Lathe(band, {0, 0, 0}, 'y', {{1.5f, 14}, {4.5f, 14}}, 12);
  Lathe(lamp, {0, 0, 0}, 'y', {{6.8f, 0}, {6.8f, 2.6f}, {8.4f, 2.3f}, {9.6f, 0}}, 8);
  ShadedPart(b, "shell", {0.5f, 0.53f, 0.6f, 1}, shell, 40);
  TexturedPart(b, "band", "band#U", {1, 1, 1, 1}, kHazardTex, band);
  ShadedPart(b, "lamp", {1.0f, 0.22f, 0.12f, 1}, lamp, 60);
  WriteMesh(out, "trap1.msh", b);
}

// The Binder's hold: a cage of cold blue light round the caught vehicle
// (which stays within about 65 units of the trap): a glowing ring on the
// ground, a curtain of streaks rising from it and motes drifting up inside.
void TrapLight(const bake::Out& out) {
  MeshBuilder b;
  Tris ring, curtain, motes;
  Ring(ring, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, 30, 56, 24);
  TubeY(curtain, {0, 0, 0}, 50, 72, 16, 2);
  TubeY(motes, {0, 0, 0}, 44, 56, 12, 2, 2);
  GlowPart(b, "ring#U", {0.35f, 0.6f, 1.0f, 1}, kRingTex, ring);
  GlowPart(b, "curtain", {0.3f, 0.45f, 0.9f, 1}, kStreakTex, curtain);
  GlowPart(b, "motes#V", {0.55f, 0.75f, 1.0f, 1}, kSparkleTex, motes);
  WriteMesh(out, "traplight.msh", b);
}

}  // namespace

void Weapons(const bake::Out& out) {
  Shot(out);
  Trap(out);
  TrapLight(out);
}

}  // namespace props
