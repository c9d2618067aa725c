// Actor: the base class of every object in the world (vehicles, shots,
// effects, lights, the stage...), with its position, motion, timer, lifetime,
// mesh and animation state. Once a world step the world manager calls Tick,
// which moves the actor, runs its timer and animation and tells it what it
// touches; once a displayed frame it calls DrawStep, which draws the actor at
// its pose between the last two steps. Level is the small actor that draws
// the level mesh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "math/vector.h"
#include "render/Animation.h"

class Mother;
struct rMesh;

class Actor : public std::enable_shared_from_this<Actor> {
 public:
  // The one world manager, reachable from everywhere.
  static Mother* M;

  // One mesh drawn: whose and where. While DrawLog points at a list (the
  // runner's draw log sets it; the game leaves it null) every actor's mesh
  // drawn appends one.
  struct Drawn {
    std::weak_ptr<const Actor> Who;
    Vector Location;
    Rotator Rotation;
  };
  static std::vector<Drawn>* DrawLog;

  virtual ~Actor() = default;

  bool bHidden = false;
  bool bNoMesh = false;
  bool bFaceCamera = false;
  // Drawn in a batch with its neighbours of the same mesh and style: only
  // for actors whose ticks make no GL calls of their own.
  bool bBatchDraw = false;
  // Drawn with its +Z axis along its velocity (sparks), turned as
  // Velocity.toRot() would turn it; its Rotation is left as it is.
  bool bPointAlongFlight = false;
  // Above 0: the largest share of the view's height the mesh's reach may
  // cover where it stands; nearer the camera it is drawn smaller (batched
  // effects only).
  float LargestViewShare = 0;
  std::string MeshName;
  rMesh* LoadedMesh = nullptr;
  // How the actor's pixels meet the picture.
  static constexpr int kStyleOpaque = 0, kStyleAdditive = 1, kStyleInverseAlpha = 2, kStyleTranslucent = 3,
                       kStyleCutOut = 4;  // translucent, and fully clear pixels are not drawn
  int RenderStyle = kStyleOpaque;
  Vector DrawScale{1, 1, 1};
  float Alpha = 1.0f;
  static constexpr uint8_t kAnimStopped = 0, kAnimOnce = 1, kAnimLooping = 2;
  uint8_t AnimMode = kAnimStopped;
  std::string AnimName;
  Animation Anim;
  std::string CurrentAnim = "Default";
  float AnimTime = 0;
  float AnimLength = 0;
  bool bMovable = false;
  Vector Location;
  Vector Velocity;
  Vector OldLocation;
  Rotator Rotation;
  Rotator RotationRate;
  Rotator OldRotation;
  // Moving by its velocity; falling also gains speed downward.
  static constexpr int kPhysicsMoving = 1, kPhysicsFalling = 2;
  int Physics = kPhysicsMoving;
  bool bCollideActors = false;
  bool bCollideWorld = false;
  float CollisionRadius = 0;
  float Height = 0;
  Vector CollisionSize;
  Vector CollisionBox[8];
  bool bWallHit = false;
  bool bTimerActive = false;
  float TimerCountdown = 0;
  float Age = 0;
  float LifeSpan = 0;
  float TimerInterval = 0;
  std::shared_ptr<Actor> Owner;
  bool bAcceptInput = false;
  bool bFirstTickDone = false;
  bool bHasMesh = false;
  bool bHasAnim = false;
  // The world manager's bookkeeping: where the actor was last seen in its
  // list and in the removal marks (checked before use, so a list edited by
  // hand still works), and whether it belongs to the 2D pass (-1: not known yet).
  size_t ListSlot = SIZE_MAX;
  size_t DeadSlot = SIZE_MAX;
  int8_t HudPass = -1;
  // Whether the per-class lists know of the actor (core/class_lists.h).
  bool bListed = false;
  // Where the actor stood when the current world step began: drawing goes
  // from there to where the step leaves it (bStepPose off: nothing recorded
  // yet, the actor is drawn where it is).
  struct Pose {
    Vector Location;
    Rotator Rotation;
    Vector DrawScale;
    float Alpha = 1;
  };
  Pose StepPose;
  // How much smaller than posed the mesh is drawn so that its reach covers
  // at most LargestViewShare of the view's height where it stands (1: as posed).
  float ViewShrink(const Pose& pose) const;
  bool bStepPose = false;
  // Records the pose as the world manager begins a step.
  void KeepStepPose() {
    StepPose = {Location, Rotation, DrawScale, Alpha};
    bStepPose = true;
  }
  // The pose drawn a share `along` (0..1) of the way from the step's start
  // to now.
  Pose DrawnPose(float along) const;

  // Unpositioned on the given mixer channel.
  virtual void PlaySound(const std::string& name, int channel);
  // Positioned relative to the camera, on the first free channel.
  virtual void PlaySound(const std::string& name);
  virtual void DP();
  virtual void Spawned() {}
  virtual void Begin();
  virtual void Mesh(const std::string& name);
  virtual void Anims(const std::string& name);
  virtual void HitWall();
  virtual void SetCollision(const Vector& size);
  virtual void SetTimer(float seconds);
  virtual bool Timer() { return true; }
  virtual void Key_Control(const uint8_t* keys, float dt);
  virtual void Mouse_Control(uint8_t buttons, float x, float y, float dt);
  virtual void Touch(Actor* other);
  virtual void PlayAnim(const std::string& name);
  virtual void LoopAnim(const std::string& name);
  virtual void StopAnim();
  virtual void AnimEnd();
  virtual void Destroyed() {}
  virtual void Tick(float dt);
  // The drawing, once a frame and view, with nothing updated: the pose the
  // last step left, or part of the way there from the step before.
  virtual void DrawStep() { Draw(); }

 protected:
  // The GL blend and depth state of a render style.
  void ApplyRenderStyle() const;
  static void DepthAndBlend(bool depthTest, unsigned source, unsigned destination);
  void Draw();
};

class Level : public Actor {
 public:
  void DP() override;
  void Tick(float dt) override;
  void DrawStep() override;
};
