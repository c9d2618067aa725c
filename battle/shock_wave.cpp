// The large shot's blast; the shock wave deals its damage through the
// combat rules.
#include "battle/shock_wave.h"

#include "battle/combat.h"
#include "battle/unit.h"
#include "core/mother.h"
#include "core/registry.h"
#include "fx/particle.h"

void expl2::DP() {
  expl::DP();
  LifeSpan = 0.8f;
  EndScale = {10, 10, 10};
  // The wave belongs to whoever fired the large shot, so it spares that team.
  Actor* shooter = Owner ? Owner->Owner.get() : nullptr;
  auto wave = Spawn<shockwave>(shooter);
  wave->Location = Location;
  // A burst of streaks: every other one is drawn, all of them fly (the
  // world is the same; the burst costs half the fill).
  for (int i = 0; i < 250; i++) Spawn<EndingSpark>(this)->bHidden = i % 2 == 1;
}

void shockwave::DP() {
  effects::DP();
  GrowAndFade(this, "shockwave.msh", 0.5f, 80);
  bMovable = true;
  RotationRate = vector::RotRand();
}

void shockwave::Tick(float dt) {
  effects::Tick(dt);
  if (!Owner) {
    mother::Destroy(this);
    return;
  }
  // The radius grows with the wave; damage and push grow with the depth inside it.
  float radius = 10 * DrawScale.vsize();
  // Damage may spawn (a wreck's blast): those join behind and wait a step.
  const auto& units = ClassList<unit>();
  for (size_t i = 0, n = units.size(); i < n && i < units.size(); i++) {
    if (units[i] == Owner.get()) continue;
    unit* u = static_cast<unit*>(units[i]);
    if (combat::SameTeam(Owner.get(), u)) continue;
    float d = (Location - u->Location).vsize();
    if (radius <= d) continue;
    float k = (radius - d) * dt;
    combat::Damage(*u, k);
    u->Velocity += (u->Location - Location) * k;
  }
}
