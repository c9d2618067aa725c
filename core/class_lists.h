// Per-class actor lists: for each class the game asks about by name, the live
// actors of that class (or derived from it) in the world list's order, so a
// question about one class visits only that class. A list is made on its
// first use from the whole world list and kept from then on: a spawn joins
// every list its class belongs to, the removal at the start of a step drops
// the removed actors. A world list edited by hand (tests do) is noticed and
// the lists are made again from it.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

class Actor;

namespace class_lists {

using ClassTest = bool (*)(const Actor*);

struct List {
  ClassTest Is = nullptr;
  std::vector<Actor*> Members;
};

struct Lists {
  // Indexed by the class's number (ClassNumber below); empty Is when unused.
  // A deque, so a list being walked stays where it is when another class is
  // asked about for the first time.
  std::deque<List> ByClass;
  // How many of the world list's actors the lists know of.
  size_t Listed = 0;
  bool Stale = false;
  std::vector<Actor*> Removed;  // kept to avoid allocating each step
};

int NextClassNumber();

template <class T>
inline const int ClassNumber = NextClassNumber();

// A spawned actor, just put at the end of the world list.
void Joined(Lists& lists, Actor* actor);
// The actors at these places of the world list are about to leave it (the
// step's removal, before it drops them).
void Leaving(Lists& lists, const std::vector<int>& places);
// The members of the class, in world-list order; the test is the class's.
// A spawn adds to the list: walk it by index, reading its size each time.
const std::vector<Actor*>& Of(Lists& lists, int number, ClassTest is);

}  // namespace class_lists
