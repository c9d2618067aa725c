// The actor registry: every live actor sits in the world manager's list, in
// spawn order. Actors are made with Spawn, found by class with Iterate and
// IterateAll, and removed with mother::Destroy, whose removal waits for the
// start of the next frame. Class tests follow the class hierarchy.
#pragma once

#include <memory>
#include <vector>

#include "core/actor.h"
#include "core/mother.h"

template <class T>
bool IsA(const Actor* actor) {
  return actor != nullptr && dynamic_cast<const T*>(actor) != nullptr;
}

template <class T>
std::shared_ptr<T> Spawn(Actor* owner) {
  auto actor = std::make_shared<T>();
  actor->ListSlot = Actor::M->Actors.size();
  Actor::M->Actors.push_back(actor);
  if (owner) {
    actor->Owner = owner->shared_from_this();
    actor->Location = owner->Location;
    actor->Rotation = owner->Rotation;
  }
  actor->Begin();
  return actor;
}

template <class T>
void MultiSpawn(Actor* owner, unsigned n) {
  for (unsigned i = 0; i < n; i++) Spawn<T>(owner);
}

template <class T>
std::shared_ptr<T> Iterate() {
  for (const auto& a : Actor::M->Actors)
    if (IsA<T>(a.get())) return std::static_pointer_cast<T>(a);
  return nullptr;
}

// The first actor of the class that is not on its way out (Destroy marked
// it this frame): a new stage's vehicle, not the old one it replaces.
template <class T>
std::shared_ptr<T> IterateLive() {
  for (const auto& a : Actor::M->Actors)
    if (IsA<T>(a.get()) && !mother::Dying(a.get())) return std::static_pointer_cast<T>(a);
  return nullptr;
}

template <class T>
std::vector<std::shared_ptr<T>> IterateAll() {
  std::vector<std::shared_ptr<T>> out;
  for (const auto& a : Actor::M->Actors)
    if (IsA<T>(a.get())) out.push_back(std::static_pointer_cast<T>(a));
  return out;
}

template <class T>
void KillAll() {
  for (const auto& a : IterateAll<T>()) mother::Destroy(a.get());
}

// KillAll of each class in turn: a list of what a change of mode removes.
template <class... T>
void KillEach() {
  (KillAll<T>(), ...);
}

template <class T>
void KillAllOwner(const Actor* owner) {
  for (const auto& a : IterateAll<T>())
    if (a->Owner.get() == owner) mother::Destroy(a.get());
}
