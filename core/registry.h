// The actor registry: every live actor sits in the world manager's list, in
// spawn order. Actors are made with Spawn, found by class with Iterate and
// IterateAll, and removed with mother::Destroy, whose removal waits for the
// start of the next frame. Class tests follow the class hierarchy; the
// questions about a class visit only that class's list (core/class_lists.h),
// in the world list's order.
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
bool IsOf(const Actor* actor) {
  return IsA<T>(actor);
}

// The live actors of the class (Destroy marked ones included until the next
// step removes them), in the world list's order.
template <class T>
const std::vector<Actor*>& ClassList() {
  return class_lists::Of(Actor::M->ClassLists, class_lists::ClassNumber<T>, &IsOf<T>);
}

template <class T>
std::shared_ptr<T> Spawn(Actor* owner) {
  auto actor = std::make_shared<T>();
  actor->ListSlot = Actor::M->Actors.size();
  Actor::M->Actors.push_back(actor);
  class_lists::Joined(Actor::M->ClassLists, actor.get());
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
  const auto& list = ClassList<T>();
  if (list.empty()) return nullptr;
  return std::static_pointer_cast<T>(list.front()->shared_from_this());
}

// The first actor of the class that is not on its way out (Destroy marked
// it this frame): a new stage's vehicle, not the old one it replaces.
template <class T>
std::shared_ptr<T> IterateLive() {
  for (Actor* a : ClassList<T>())
    if (!mother::Dying(a)) return std::static_pointer_cast<T>(a->shared_from_this());
  return nullptr;
}

template <class T>
std::vector<std::shared_ptr<T>> IterateAll() {
  const auto& list = ClassList<T>();
  std::vector<std::shared_ptr<T>> out;
  out.reserve(list.size());
  for (Actor* a : list) out.push_back(std::static_pointer_cast<T>(a->shared_from_this()));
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
  const auto& list = ClassList<T>();
  // Destroy only marks; what it spawns joins the end and is not visited.
  for (size_t i = 0, n = list.size(); i < n && i < list.size(); i++)
    if (list[i]->Owner.get() == owner) mother::Destroy(list[i]);
}
