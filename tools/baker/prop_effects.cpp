// The effects: flashes, explosions, exhaust and boost flames, ripples, the
// repair column, the large shot's shock wave and the power pick-up's burst.
// They all grow from nothing to a final scale, so each is modelled at the
// size that final scale should show in the arena (noted at each). Effects
// that face the camera turn only about Y and show their +Z side; flames and
// flashes roll about their Z axis and so are built round it.
#include <cmath>

#include "tools/baker/prop_kit.h"

namespace props {

namespace {

constexpr float kPi = 3.14159265358979f;
const Vector kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

// Thin glow cards radiating in the XY plane from r0 to r1.
void Rays(Tris& t, const Vector& centre, int count, float r0, float r1, float halfWidth, float phase) {
  for (int i = 0; i < count; i++) {
    const float a = phase + 2 * kPi * i / count;
    const Vector d{std::cos(a), std::sin(a), 0}, side{-std::sin(a), std::cos(a), 0};
    Card(t, centre + d * ((r0 + r1) / 2), d, side, (r1 - r0) / 2, halfWidth);
  }
}

// The lamp's marker (half strength, high over the arena), the muzzle flash
// (scale 2, in front of the gun) and the flash of a vehicle hitting a wall
// (scale 6): a four-rayed star facing along Z with a soft glow that still
// shows from the side.
void Light(const bake::Out& out) {
  MeshBuilder b;
  Tris flare, glow;
  Card(flare, {0, 0, 0}, kX, kY, 24, 24);
  Card(glow, {0, 0, 0.1f}, kX, kY, 10, 10);
  Card(glow, {0, 0, 0}, kX, kZ, 8, 8);
  Card(glow, {0, 0, 0}, kZ, kY, 8, 8);
  GlowPart(b, "flare", {1.0f, 0.9f, 0.68f, 1}, kStarTex, flare);
  GlowPart(b, "glow", {1.0f, 0.75f, 0.4f, 1}, kGlowTex, glow);
  WriteMesh(out, "light.msh", b);
}

// The explosion, facing the camera: a billowing fireball round a white-hot
// core, flame rays and a flash ring on the ground. Scale 5 (a shot, a mine,
// a wreck: about 55 units of fire, rays to 85) or 10 (the large shot).
void Explosion(const bake::Out& out) {
  MeshBuilder b;
  const Vector centre{0, 3, 0};
  Tris fireball, core, rays, flash;
  // One card of fireball: a second one turned by an eighth doubled the
  // fill of the largest part for little more billow.
  Card(fireball, centre, kX, kY, 11, 11);
  Card(core, centre + Vector{0, 0, 0.2f}, kX, kY, 4.5f, 4.5f);
  Rays(rays, centre, 8, 3, 17, 1.6f, 0.2f);
  Ring(flash, {0, 0, 0}, kZ, kX, 6, 14, 16);
  GlowPart(b, "fireball", {1.0f, 0.88f, 0.75f, 1}, kFireballTex, fireball);
  GlowPart(b, "core", {1.0f, 0.88f, 0.62f, 1}, kGlowTex, core);
  GlowPart(b, "rays", {1.0f, 0.55f, 0.18f, 1}, kGlowTex, rays);
  GlowPart(b, "flash", {1.0f, 0.45f, 0.12f, 1}, kRingTex, flash);
  WriteMesh(out, "exp.msh", b);
}

// A flame trailing back along -Z from its rider's centre: a sheaf of flame
// tongues round a hotter core, and a puff of glow facing back at the
// vehicle's tail so that the flame shows from the chase camera too. Exhaust
// flames show it at 0.8 (a flame of about 80 units, the puff at the tail),
// burning wrecks at 2.
struct FlameLook {
  const char* name;
  Color outer, core;
  float length, width, coreLength, coreWidth;
};

void Flame(const bake::Out& out, const FlameLook& look) {
  MeshBuilder b;
  Tris flame, core, puff;
  Sheaf(flame, 3, -4, -4 - look.length, look.width);
  Sheaf(core, 2, -3, -3 - look.coreLength, look.coreWidth, kPi / 4);
  Card(puff, {0, 0, -48}, kX, kY, look.width, look.width);
  GlowPart(b, "flame", look.outer, kFlameTex, flame);
  GlowPart(b, "core", look.core, kFlameTex, core);
  GlowPart(b, "puff", look.outer, kGlowTex, puff);
  WriteMesh(out, look.name, b);
}

// The boost flame: a blue jet with a white core and a glow at the tail;
// about 1 to 2 times its size while boosting (faster, bigger).
void BoostFlame(const bake::Out& out) {
  MeshBuilder b;
  Tris jet, core, nozzle;
  Sheaf(jet, 3, -2, -80, 15);
  Sheaf(core, 2, -2, -40, 6.5f, kPi / 4);
  Card(nozzle, {0, 0, -36}, kX, kY, 13, 13);
  GlowPart(b, "jet", {0.35f, 0.65f, 1.0f, 1}, kFlameTex, jet);
  GlowPart(b, "core", {0.85f, 0.95f, 1.0f, 1}, kFlameTex, core);
  GlowPart(b, "nozzle", {0.4f, 0.65f, 1.0f, 1}, kGlowTex, nozzle);
  WriteMesh(out, "cfire.msh", b);
}

// The ripple of a trap being laid or a repair: a ring running out over the
// ground with a low wall of light. Scale 5: out to 60 units.
void Wave(const bake::Out& out) {
  MeshBuilder b;
  Tris ripple, wall;
  Ring(ripple, {0, 0.5f, 0}, kZ, kX, 4, 12, 20);
  TubeY(wall, {0, 0, 0}, 11.5f, 5, 16, 2);
  GlowPart(b, "ripple", {0.45f, 0.85f, 1.0f, 1}, kRingTex, ripple);
  GlowPart(b, "wall", {0.3f, 0.6f, 0.9f, 1}, kStreakTex, wall);
  WriteMesh(out, "wave.msh", b);
}

// The repair column rising over a healed vehicle: a tall green beam facing
// the camera, a sheath of streaks, motes drifting up and a pool of light on
// the ground. Scale 5: 90 units wide, 320 tall, the sheath round the vehicle.
void LightTower(const bake::Out& out) {
  MeshBuilder b;
  Tris column, sheath, motes, pool;
  Card(column, {0, 32, 0}, kX, kY, 9, 32);
  TubeY(sheath, {0, 0, 0}, 8, 40, 12, 2);
  TubeY(motes, {0, 0, 0}, 6.5f, 48, 10, 2, 2);
  Card(pool, {0, 0.3f, 0}, kZ, kX, 13, 13);
  GlowPart(b, "column", {0.35f, 1.0f, 0.5f, 1}, kBeamTex, column);
  GlowPart(b, "sheath", {0.2f, 0.7f, 0.35f, 1}, kStreakTex, sheath);
  GlowPart(b, "motes#V", {0.6f, 1.0f, 0.7f, 1}, kSparkleTex, motes);
  GlowPart(b, "pool", {0.3f, 0.9f, 0.45f, 1}, kGlowTex, pool);
  WriteMesh(out, "ltower.msh", b);
}

// The large shot's shock wave: three rings at right angles, tumbling as the
// wave grows to scale 80. Their outer edge is where the wave stops hurting
// (10 times the length of the scale), that is 10 * sqrt(3) at scale 1.
// The bands keep only the part of a ring's band that shows (a ring this
// large fills the screen, so what does not show still costs).
void Shockwave(const bake::Out& out) {
  MeshBuilder b;
  const float outer = 10 * std::sqrt(3.0f), inner = 15.3f;
  Tris front, side, cross;
  Ring(front, {0, 0, 0}, kZ, kX, inner, outer, 24);
  Ring(side, {0, 0, 0}, kX, kY, inner, outer, 24);
  Ring(cross, {0, 0, 0}, kY, kZ, inner, outer, 24);
  GlowPart(b, "front", {0.45f, 0.8f, 1.0f, 1}, kWaveTex, front);
  GlowPart(b, "side", {0.6f, 0.85f, 1.0f, 1}, kWaveTex, side);
  GlowPart(b, "cross", {0.35f, 0.6f, 1.0f, 1}, kWaveTex, cross);
  WriteMesh(out, "shockwave.msh", b);
}

// The power pick-up's burst round the vehicle, facing the camera: a gold
// star, a ring and a warm glow. Scale 5: about 75 units out.
void PowerEffect(const bake::Out& out) {
  MeshBuilder b;
  const Vector centre{0, 4, 0};
  Tris burst, ring, glow;
  Card(burst, centre, kX, kY, 15, 15);
  Ring(ring, centre, kX, kY, 8, 13, 20);
  Card(glow, centre + Vector{0, 0, 0.1f}, kX, kY, 8, 8);
  GlowPart(b, "burst", {1.0f, 0.78f, 0.28f, 1}, kStarTex, burst);
  GlowPart(b, "ring", {1.0f, 0.65f, 0.18f, 1}, kRingTex, ring);
  GlowPart(b, "glow", {0.9f, 0.75f, 0.4f, 1}, kGlowTex, glow);
  WriteMesh(out, "poweref.msh", b);
}

}  // namespace

void Effects(const bake::Out& out) {
  Light(out);
  Explosion(out);
  Flame(out, {"fire.msh", {1.0f, 0.5f, 0.12f, 1}, {1.0f, 0.85f, 0.5f, 1}, 96, 13, 50, 6});
  // Above cruising speed: longer, yellower, with a blue-white heart.
  Flame(out, {"bfire.msh", {1.0f, 0.68f, 0.22f, 1}, {0.6f, 0.75f, 1.0f, 1}, 116, 14, 62, 6.5f});
  BoostFlame(out);
  Wave(out);
  LightTower(out);
  Shockwave(out);
  PowerEffect(out);
}

}  // namespace props
