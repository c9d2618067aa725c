// The per-frame (or per-step) trace of the headless runner.
#include "runner/trace.h"

#include <cstdio>

#include <cmath>
#include <unordered_set>

#include "battle/enemyunit.h"
#include "battle/item.h"
#include "battle/myunit.h"
#include "battle/shot.h"
#include "battle/trap.h"
#include "core/effects.h"
#include "core/mother.h"
#include "core/registry.h"
#include "shell/netgame/net_watch.h"
#include "shell/twoplayer/split.h"
#include "shell/test_.h"
#include "stage/stage.h"

namespace trace {

namespace {

// A JSON number; NaN and the infinities have none, they are written as null.
void Number(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  // Nine significant digits are enough to read a float back exactly: 0.1f comes out as
  // 0.100000001.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  out += buf;
}

void Text(std::string& out, const std::string& s) {
  out += '"';
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

// Puts the comma in front, so an object's first member must be written by other means; the name
// isn't escaped.
void Field(std::string& out, const char* name, double v) {
  out += ",\"";
  out += name;
  out += "\":";
  Number(out, v);
}

// The first match decides, so a class that also passes a later test has to be asked about before
// it.
const char* ClassOf(const unit* u) {
  if (IsA<netunit>(u)) return "netunit";
  if (IsA<enemyunit>(u)) return "enemyunit";
  if (IsA<myunit>(u)) return "myunit";
  return "unit";
}

}  // namespace

std::string TextsLine(int64_t frame, const std::vector<std::string>& texts) {
  std::string out = "{\"frame\":" + std::to_string(frame) + ",\"texts\":[";
  for (size_t i = 0; i < texts.size(); i++) {
    if (i) out += ',';
    Text(out, texts[i]);
  }
  return out + "]}";
}

std::string DrawsLine(int64_t frame, const std::vector<Actor::Drawn>& drawn) {
  std::string out = "{\"frame\":" + std::to_string(frame) + ",\"drawn\":[";
  bool first = true;
  for (const Actor::Drawn& d : drawn) {
    // The record holds its actor weakly: one destroyed since it was drawn gives null here and is
    // skipped. Skipped entries are why the comma depends on a flag and not on the index.
    auto who = d.Who.lock();
    if (!who || !IsA<unit>(who.get())) continue;
    if (!first) out += ',';
    first = false;
    out += "{\"class\":";
    Text(out, ClassOf(static_cast<const unit*>(who.get())));
    // Place and yaw come from the draw record, not from the actor, whose own may differ from what
    // was drawn.
    Field(out, "x", d.Location.X);
    Field(out, "y", d.Location.Y);
    Field(out, "z", d.Location.Z);
    Field(out, "yaw", d.Rotation.Yaw);
    out += '}';
  }
  return out + "]}";
}

namespace {

// Appends one named array of [x,y,w,h] to an object that already has a member, with one decimal
// each: a box at 10, 20 sized 30.5 by 8 gives [10.0,20.0,30.5,8.0].
void Boxes(std::string& out, const char* name, const std::vector<Box>& boxes) {
  out += std::string(",\"") + name + "\":[";
  char number[96];
  for (size_t i = 0; i < boxes.size(); i++) {
    std::snprintf(number, sizeof number, "%s[%.1f,%.1f,%.1f,%.1f]", i ? "," : "", static_cast<double>(boxes[i].X),
                  static_cast<double>(boxes[i].Y), static_cast<double>(boxes[i].W), static_cast<double>(boxes[i].H));
    out += number;
  }
  out += ']';
}

}  // namespace

std::string TextsLine(int64_t frame, const std::vector<std::string>& texts, const std::vector<Box>& boxes,
                      const std::vector<Box>& layers) {
  std::string out = TextsLine(frame, texts);
  // Takes off the closing brace of the short form, so that more members can follow; the last line
  // puts it back.
  out.pop_back();
  Boxes(out, "boxes", boxes);
  out += ",\"views\":[";
  for (size_t i = 0; i < boxes.size(); i++) out += (i ? "," : "") + std::to_string(boxes[i].View);
  out += ']';
  Boxes(out, "layers", layers);
  return out + "}";
}

std::string Line(int64_t frame, const char* counter) {
  Mother* m = Actor::M;
  // These are positions in Actors, not pointers, so the loop below has to go by index.
  std::unordered_set<size_t> dead(m->DeadIndices.begin(), m->DeadIndices.end());
  std::string out = std::string("{\"") + counter + "\":" + std::to_string(frame);
  Field(out, "time", m->GameTime);
  Field(out, "mode", m->Mode);
  Field(out, "started", m->bStarted ? 1 : 0);
  Field(out, "outcome", m->Outcome);
  Field(out, "stage", test_::myStage ? test_::myStage->StageCount : 0);
  out += ",\"music\":";
  Text(out, m->MusicName);
  Field(out, "netfail", netwatch::ConnectionFailedShown() ? 1 : 0);

  int shots = 0, shots2 = 0, traps1 = 0, traps2 = 0, items = 0, effectCount = 0, actors = 0;
  out += ",\"units\":[";
  bool first = true;
  for (size_t i = 0; i < m->Actors.size(); i++) {
    const Actor* a = m->Actors[i].get();
    if (!a || dead.count(i)) continue;
    actors++;
    // Each actor adds to one kind at most. shot2 is asked before shot, so that an actor passing
    // both tests counts as shot2 alone.
    if (IsA<shot2>(a))
      shots2++;
    else if (IsA<shot>(a))
      shots++;
    else if (IsA<trap1>(a))
      traps1++;
    else if (IsA<trap2>(a))
      traps2++;
    else if (IsA<item>(a))
      items++;
    else if (IsA<effects>(a))
      effectCount++;
    // Everything alive is in the actors total, but only vehicles get an entry in the units array;
    // the check also makes the cast below valid.
    if (!IsA<unit>(a)) continue;
    const unit* u = static_cast<const unit*>(a);
    if (!first) out += ',';
    first = false;
    out += "{\"class\":";
    Text(out, ClassOf(u));
    // Two players on one screen: whose vehicle it is.
    if (split::On() && IsA<myunit>(u) && !IsA<enemyunit>(u)) Field(out, "player", static_cast<const myunit*>(u)->Player);
    Field(out, "row", u->VehicleType);
    Field(out, "team", u->Team);
    Field(out, "x", u->Location.X);
    Field(out, "y", u->Location.Y);
    Field(out, "z", u->Location.Z);
    Field(out, "yaw", u->Rotation.Yaw);
    Field(out, "speed", u->Speed);
    Field(out, "vx", u->Velocity.X);
    Field(out, "vz", u->Velocity.Z);
    Field(out, "life", u->Life);
    Field(out, "traps", u->TrapNum);
    Field(out, "boost", u->BoostTime);
    out += '}';
  }
  out += ']';
  // Two players on one screen: whose vehicle each half follows (0: none).
  if (split::On()) {
    auto watched = [](int player) {
      auto u = split::Watched(player);
      return u ? u->Player : 0;
    };
    out += ",\"watch\":[" + std::to_string(watched(1)) + "," + std::to_string(watched(2)) + "]";
  }
  // The count object opens with shot written by hand, because Field would put a comma first. The
  // two braces at the end close this object and the whole line.
  out += ",\"count\":{\"shot\":" + std::to_string(shots);
  Field(out, "shot2", shots2);
  Field(out, "trap1", traps1);
  Field(out, "trap2", traps2);
  Field(out, "item", items);
  Field(out, "effects", effectCount);
  Field(out, "actors", actors);
  out += "}}";
  return out;
}

Writer::~Writer() {
  if (file_) std::fclose(file_);
}

bool Writer::Open(const std::string& path, const char* counter) {
  // A writer can be opened again: the earlier file is closed first. Only the counter's pointer is
  // kept, so the string must outlive the writer, as a literal does.
  if (file_) std::fclose(file_);
  counter_ = counter;
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

void Writer::Write(int64_t frame) {
  if (!file_) return;
  // Line leaves out the line feed; it's added here so that record and ending go out in one call.
  std::string line = Line(frame, counter_);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);
}

}  // namespace trace
