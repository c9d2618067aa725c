// unit: every vehicle on a stage, with its driving model, its weapons, its
// collisions with walls and other vehicles, and its death sequence.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/controls.h"
#include "battle/unit_table.h"
#include "core/actor.h"

class unit : public Actor {
 public:
  // The vehicle table: always five rows.
  static std::vector<UnitData> UData;
  // Fills the table and runs the start-up unlock check (sets UnitNums).
  static void BuildTable();

  float TopSpeed = 40;
  float BackSpeed = 25;
  float Braking = 1;
  float Handling = 10;
  float Weight = 0.98f;
  float Acceleration = 1;
  float Strength = 100;
  float DeltaTime = 0;
  float Speed = 0;
  float ShotWait = 0;
  float TrapWait = 0;
  float BoostTime = 0;
  float Life = 0;
  bool bDying = false;
  int TrapNum = 10;
  int VehicleType = 0;
  int Team = 0;
  int16_t EnemyIndex = 0;
  // AddVelocity ran since the last tick: the vehicle is being driven, not coasting.
  bool bDriven = false;
  // Its shots come from afar (the other player's vehicle when its owner
  // sends each shot it fires): its own controls fire none, the dash of a
  // large-shot vehicle included.
  bool bShotsFromAfar = false;

  void DP() override;
  void Spawned() override;
  void HitWall() override;
  void Touch(Actor* other) override;
  void Tick(float dt) override;

  virtual void ChangeVehicle(const UnitData& data);
  // A row outside the table changes nothing.
  virtual void ChangeVehicle(int row);
  virtual void MoveForward();
  virtual void MoveBack();
  virtual void CurveRight();
  virtual void CurveLeft();
  virtual void AddVelocity();
  virtual void CalcWeight();
  virtual void Trap();
  virtual void Shot();
  virtual void Boost();

 protected:
  // The row this vehicle was built from; a default row when VehicleType is
  // outside the table.
  const UnitData& Row() const;
  // One frame of driving from the seven controls, as every driver runs it.
  // DeltaTime must already hold the frame time.
  void Drive(const Controls& c);
};
