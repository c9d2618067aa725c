/*
 * Keeps, for each class asked about, the actors of the world list that pass its test. Joined and
 * Leaving update the lists in place while the count of listed actors matches the world list.
 * Otherwise they only set Stale, and the next Of has Remake fill every list again.
 */
#include "core/class_lists.h"

#include <algorithm>

#include "core/actor.h"
#include "core/mother.h"

namespace class_lists {

int NextClassNumber() {
  static int next = 0;
  return next++;
}

static void Remake(Lists& lists) {
  const auto& actors = Actor::M->Actors;
  for (List& list : lists.ByClass) list.Members.clear();
  for (const auto& a : actors) {
    if (!a) continue;
    a->bListed = true;
    for (List& list : lists.ByClass)
      if (list.Is && list.Is(a.get())) list.Members.push_back(a.get());
  }
  // Empty slots count too, since InStep compares this with the world list's full size.
  lists.Listed = actors.size();
  lists.Stale = false;
}

// The lists hold what the world list holds only when every change went
// through Spawn and the step's removal.
static bool InStep(const Lists& lists) { return !lists.Stale && lists.Listed == Actor::M->Actors.size(); }

void Joined(Lists& lists, Actor* actor) {
  // The actor is already at the end of the world list.
  bool was = !lists.Stale && lists.Listed + 1 == Actor::M->Actors.size();
  actor->bListed = true;
  lists.Listed++;
  // With 5 listed, the world list must now hold 6; at 7 another actor came in unannounced, so the
  // lists wait for Remake.
  if (!was) {
    lists.Stale = true;
    return;
  }
  for (List& list : lists.ByClass)
    if (list.Is && list.Is(actor)) list.Members.push_back(actor);
}

void Leaving(Lists& lists, const std::vector<int>& places) {
  if (!InStep(lists)) {
    lists.Stale = true;
    return;
  }
  lists.Removed.clear();
  size_t listed = 0;
  const auto& actors = Actor::M->Actors;
  for (int place : places)
    if (place >= 0 && static_cast<size_t>(place) < actors.size() && actors[place])
      lists.Removed.push_back(actors[place].get());
  // Sorting brings repeated places together for unique, so {4, 4, 7} counts as two actors, and
  // binary_search below needs the order.
  std::sort(lists.Removed.begin(), lists.Removed.end());
  lists.Removed.erase(std::unique(lists.Removed.begin(), lists.Removed.end()), lists.Removed.end());
  for (Actor* a : lists.Removed) listed += a->bListed ? 1 : 0;
  if (listed != lists.Removed.size()) {
    lists.Stale = true;  // an actor put in the world list by hand
    return;
  }
  lists.Listed -= listed;
  for (List& list : lists.ByClass)
    std::erase_if(list.Members, [&](Actor* a) {
      return std::binary_search(lists.Removed.begin(), lists.Removed.end(), a);
    });
}

const std::vector<Actor*>& Of(Lists& lists, int number, ClassTest is) {
  if (static_cast<size_t>(number) >= lists.ByClass.size()) lists.ByClass.resize(number + 1);
  List& list = lists.ByClass[number];
  if (!list.Is) {
    list.Is = is;
    // In step, only this new list needs filling; otherwise Remake below fills it with the rest, as
    // Is is already set.
    if (InStep(lists)) {
      for (const auto& a : Actor::M->Actors)
        if (a && is(a.get())) list.Members.push_back(a.get());
      return list.Members;
    }
  }
  if (!InStep(lists)) Remake(lists);
  return list.Members;
}

}  // namespace class_lists
