// The actor's base behaviour: defaults, loading its mesh and animation, the
// per-step tick (lifetime, timer, animation, movement, touches), the drawing
// and positioned sound; and the level actor.
#include "core/actor.h"

#include <GL/gl.h>
#include <SDL/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "core/mother.h"
#include "core/registry.h"
#include "core/sound_position.h"
#include "render/mesh_batch.h"
#include "render/rMesh.h"
#include "core/world.h"

void Actor::PlaySound(const std::string& name, int channel) {
  M->PlaySound(mother::LoadSound(name), channel);
}

void Actor::PlaySound(const std::string& name) {
  int channel = M->PlaySound(mother::LoadSound(name));
  if (channel < 0) return;
  SoundPosition p = sound::FromCamera(mother::CamPos, mother::CamLook, Location);
  Mix_SetPosition(channel, static_cast<Sint16>(p.Angle), static_cast<Uint8>(p.Level));
}

void Actor::DP() { DrawScale = {1, 1, 1}; }

void Actor::Begin() {
  DP();
  if (!bNoMesh) {
    LoadedMesh = mother::rLoadMesh(MeshName);
    Anim.Load(AnimName, world::AnimDir);
    Anim.AnimatedMesh = LoadedMesh;
  }
  bHasAnim = !Anim.Keys.empty();
  bHasMesh = LoadedMesh != nullptr;
}

void Actor::Mesh(const std::string& name) {
  MeshName = name;
  if (!bNoMesh) LoadedMesh = mother::rLoadMesh(name);
  bHasMesh = LoadedMesh != nullptr;
}

void Actor::Anims(const std::string& name) {
  Anim.Load(name, world::AnimDir);
  Anim.AnimatedMesh = LoadedMesh;
  bHasAnim = !Anim.Keys.empty();
}

void Actor::HitWall() { Velocity = {0, 0, 0}; }

void Actor::SetCollision(const Vector& s) {
  CollisionSize = s;
  CollisionBox[0] = {s.X, s.Y, s.Z};
  CollisionBox[1] = {s.X, s.Y, -s.Z};
  CollisionBox[2] = {-s.X, s.Y, -s.Z};
  CollisionBox[3] = {-s.X, s.Y, s.Z};
  CollisionBox[4] = {s.X, -s.Y, s.Z};
  CollisionBox[5] = {s.X, -s.Y, -s.Z};
  CollisionBox[6] = {-s.X, -s.Y, -s.Z};
  CollisionBox[7] = {-s.X, -s.Y, s.Z};
}

void Actor::SetTimer(float seconds) {
  bTimerActive = true;
  TimerInterval = TimerCountdown = seconds;
}

void Actor::Key_Control(const uint8_t*, float) {}
void Actor::Mouse_Control(uint8_t, float, float, float) {}
void Actor::Touch(Actor*) {}

namespace {

// Starts the named animation from its beginning, once or looping; an
// animation the actor does not have leaves the current one playing.
void StartAnim(Actor& a, const std::string& name, uint8_t mode) {
  if (!a.Anim.Keys.count(name)) return;
  a.AnimMode = mode;
  a.AnimTime = 0;
  a.AnimLength = a.Anim.LastTime(name);
  a.CurrentAnim = name;
}

}  // namespace

void Actor::PlayAnim(const std::string& name) { StartAnim(*this, name, kAnimOnce); }

void Actor::LoopAnim(const std::string& name) { StartAnim(*this, name, kAnimLooping); }

void Actor::StopAnim() {
  CurrentAnim.clear();
  AnimMode = kAnimStopped;
}

void Actor::AnimEnd() { CurrentAnim.clear(); }

void Actor::Tick(float dt) {
  // Lifetime: the rest of the tick still runs after the actor is destroyed.
  Age += dt;
  if (LifeSpan > 0 && Age > LifeSpan) mother::Destroy(this);

  // Timer: reset to the interval, the overshoot is dropped.
  if (bTimerActive) {
    TimerCountdown -= dt;
    if (TimerCountdown <= 0) {
      bTimerActive = Timer();
      if (bTimerActive) TimerCountdown = TimerInterval;
    }
  }

  // Animation: the last pose is shown for one frame before the sequence ends or restarts.
  if (AnimMode != kAnimStopped) {
    if (AnimTime == AnimLength) {
      if (AnimMode == kAnimOnce) {
        AnimEnd();
        StopAnim();
      } else {
        AnimTime = 0;
      }
    } else {
      AnimTime += dt;
    }
    if (AnimTime >= AnimLength) AnimTime = AnimLength;
  }

  if (!bFirstTickDone) {
    bFirstTickDone = true;
    Spawned();
  }

  OldLocation = Location;
  OldRotation = Rotation;

  if (bMovable) {
    if (Physics == kPhysicsFalling) Velocity.Y -= world::Gravity * dt;
    Location += Velocity * dt;
    Rotation += RotationRate * dt;
  }

  // Touches: only this actor's Touch is called; the other gets its own from its own tick.
  // The list only grows while actors tick, so the positions seen here are those
  // a copy taken now would hold.
  if (bCollideActors) {
    size_t count = M->Actors.size();
    for (size_t i = 0; i < count; i++) {
      Actor* other = M->Actors[i].get();
      if (!other || other == this || !other->bCollideActors) continue;
      if (CollisionRadius + other->CollisionRadius > (Location - other->Location).vsize()) Touch(other);
    }
  }
}

void Actor::DepthAndBlend(bool depthTest, unsigned source, unsigned destination) {
  if (depthTest)
    glEnable(GL_DEPTH_TEST);
  else
    glDisable(GL_DEPTH_TEST);
  glBlendFunc(source, destination);
}

void Actor::ApplyRenderStyle() const { SetRenderStyle(RenderStyle); }

namespace {

// One rotator component turned the short way round from `from` toward `to`.
float TurnBetween(float from, float to, float along) {
  float d = std::fmod(to - from, 65536.0f);
  if (d >= 32768) d -= 65536;
  if (d < -32768) d += 65536;
  return to - d * (1 - along);
}

}  // namespace

Actor::Pose Actor::DrawnPose(float along) const {
  Pose now{Location, Rotation, DrawScale, Alpha};
  const Pose& was = StepPose;
  Vector moved = now.Location - was.Location;
  if (!bStepPose || along >= 1 || vector::Dot(moved, moved) > Mother::kJump * Mother::kJump) return now;
  Pose p;
  p.Location = was.Location + moved * along;
  p.Rotation = {TurnBetween(was.Rotation.Pitch, now.Rotation.Pitch, along),
                TurnBetween(was.Rotation.Yaw, now.Rotation.Yaw, along),
                TurnBetween(was.Rotation.Roll, now.Rotation.Roll, along)};
  p.DrawScale = was.DrawScale + (now.DrawScale - was.DrawScale) * along;
  p.Alpha = was.Alpha + (now.Alpha - was.Alpha) * along;
  return p;
}

std::vector<Actor::Drawn>* Actor::DrawLog = nullptr;

float Actor::ViewShrink(const Pose& pose) const {
  float grow = std::max({std::fabs(pose.DrawScale.X), std::fabs(pose.DrawScale.Y), std::fabs(pose.DrawScale.Z)});
  float reach = LoadedMesh->Reach * grow;
  if (reach <= 0) return 1;
  // The depth along the camera's view (the first view's, on a shared
  // screen); the view is 60 degrees high. No camera yet: as posed.
  Vector look = (mother::CamLook - mother::CamPos).unit();
  if (vector::Dot(look, look) == 0) return 1;
  float depth = std::max(vector::Dot(pose.Location - mother::CamPos, look), 1.0f);
  constexpr float kTanHalfView = 0.57735027f;
  float allowed = LargestViewShare * 2 * depth * kTanHalfView;
  return reach > allowed ? allowed / reach : 1;
}

void Actor::Draw() {
  if (bNoMesh || bHidden || !LoadedMesh || !M->bDrawWorld) return;
  if (bHasAnim && !bFaceCamera) {
    // Meshes are shared: this actor's pose is written just before its own draw.
    Anim.FrameAnim(CurrentAnim, AnimTime, &Anim.Frame);
    Anim.AnimateMesh();
  }
  Pose pose = DrawnPose(M->DrawAlong);
  if (bFaceCamera) {
    Vector level = pose.Location;
    level.Y = mother::CamPos.Y;
    pose.Rotation = (mother::CamPos - level).toRot();
  }
  if (LargestViewShare > 0) pose.DrawScale *= ViewShrink(pose);
  bool batched = bBatchDraw && !bHasAnim && mesh_batch::Takes(LoadedMesh, RenderStyle);
  // Drawn along the flight, the angles are only worked out where they are read.
  if (bPointAlongFlight && (DrawLog || !batched)) pose.Rotation = Velocity.toRot();
  if (DrawLog) DrawLog->push_back({weak_from_this(), pose.Location, pose.Rotation});
  // A shared screen's later views draw again what the first posed.
  if (batched && !bFaceCamera && mesh_batch::DrawingKeptAgain()) return;
  // An animated mesh is posed for each actor, so it is drawn alone.
  if (batched && bPointAlongFlight) {
    mesh_batch::AddAlong(LoadedMesh, RenderStyle, pose.Location, Velocity, pose.DrawScale, pose.Alpha);
    return;
  }
  if (batched) {
    mesh_batch::Add(LoadedMesh, RenderStyle, pose.Location, pose.Rotation, pose.DrawScale, pose.Alpha, bFaceCamera);
    return;
  }
  mesh_batch::Flush();
  ApplyRenderStyle();
  DrawMesh(LoadedMesh, pose.Location, pose.Rotation, pose.DrawScale, pose.Alpha);
}

void Level::DP() {
  Actor::DP();
  MeshName = "selback.msh";
  DrawScale *= Vector{1, 1, 1};
}

void Level::Tick(float) {}

void Level::DrawStep() {
  if (!M->bDrawWorld) return;
  glEnable(GL_DEPTH_TEST);
  glBlendFunc(GL_ONE, GL_ZERO);
  if (LoadedMesh) DrawLevel(LoadedMesh, DrawScale);
}
