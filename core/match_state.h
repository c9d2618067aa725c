// The world manager's game state in the groups that the changes between
// modes clear together: one match, the network game it belongs to, and
// the selection screen's choice.
#pragma once

// One match: its start, banners and outcome, and the network exchange's
// answers and ready flags. Cleared at every change between matches.
struct MatchState {
  // Outcome: undecided, won, lost.
  static constexpr int kUndecided = 0, kWon = 1, kLost = 2;
  int bStarted = 0, StartBanner = 0, Outcome = 0, NetMenuLevel = 0, LocalAnswer = 0, RemoteAnswer = 0,
      bReceivedState = 0, bLocalReady = 0, bRemoteReady = 0;
  // Network play: kLost or kWon once a vehicle is known destroyed here,
  // by whose was first (shell/netgame/net_outcome.h).
  int FirstDown = 0;
  float BannerTime = 0, OutcomeTime = 0;
};

// The network game: which side we are, the address part being typed, and
// the other player's vehicle. Kept from one network match to the next.
struct NetSession {
  int IpField = 0, PlayerSide = 0, NetPlay = 0, RemoteVehicle = 0;
};

// The selection screen's chosen row and the turntable's turn.
struct SelectionState {
  int SelectedVehicle = 0;
  float TurnTime = 0;
};
