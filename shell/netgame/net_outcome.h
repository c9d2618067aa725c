// Who won a network match. Each side sees its own vehicle destroyed at once
// and the other one only when its owner's record says so, half a round
// trip or more later; both wrecks then jump and fall for about a second,
// and which of the two leaves first is chance. So the outcome goes by the
// vehicle known destroyed first here, and is told once a wreck has left
// (when a match in single play is decided too). A win here then always
// means the other side saw its own vehicle destroyed before it knew of
// ours: it shows the loss. Two vehicles destroyed within about a round
// trip both show a loss: nobody wins on one side only.
#pragma once

namespace net_outcome {

// Once a frame of an undecided network match: notes the first vehicle
// known destroyed (Mother::FirstDown) and returns the outcome once a wreck
// has left, Mother::kUndecided before that.
int Decide();

}  // namespace net_outcome
