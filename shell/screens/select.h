// selector: one vehicle on the selection screen's turntable, spinning on the
// spot at its slot.
#pragma once

#include "core/actor.h"

class selector : public Actor {
 public:
  Rotator TurnRotation;
  int Slot = 0;
  int VehicleRow = 0;

  void DP() override;
  void Tick(float dt) override;
  // Stands at the place TurnRotation gives on the turntable.
  void Place();
};

namespace selection {

// The turntable's fixed camera, in front of the vehicle at the front slot
// (both halves of a shared screen).
void TurntableCamera();

}  // namespace selection
