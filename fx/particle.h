// Particles: sparks, debris and glows, spawned by the hundred. Each is one
// actor sharing its mesh through the cache; none collides or plays a sound.
#pragma once

#include "core/effects.h"

class PowerEffect : public effects {
 public:
  void DP() override;
};

// Circles the vehicle that carries a power item.
class StickySpark : public effects {
 public:
  float Lift = 0;
  float Spread = 0;

  void DP() override;
  void Tick(float dt) override;
};

// Sparks fly where they were thrown and are drawn pointing along their flight.
class EndingSpark : public effects {
 public:
  void DP() override;
};

class Spark : public effects {
 public:
  void DP() override;
};

class DirSpark : public Spark {
 public:
  void DP() override;
};

// Flies roughly opposite to a DirSpark.
class DirSparkRev : public DirSpark {
 public:
  void DP() override;
};

// Debris: always starts upward and tumbles down.
class frag : public effects {
 public:
  void DP() override;
};
