// Watching the connection on every network screen. The other side is lost
// when it closes the connection ("The other player left"), when the
// connection is reset or a send fails for good ("Connection lost"), or when
// it falls silent: in a running match, where a live peer always sends
// records, no whole record for five seconds; on the end-of-match screen
// nothing at all for five seconds (an answer, or the heartbeat of a copy of
// this game). The words show for three seconds of real time, then the game
// goes back to the title by itself, or at once with Z, X or Escape. Also
// the network menu's short notices ("No answer from ...").
#pragma once

#include <cstdint>
#include <string>

namespace netwatch {

constexpr uint32_t kSilenceMs = 5000;
constexpr uint32_t kLostShownMs = 3000;
constexpr float kNoticeShown = 2;  // seconds

inline const std::string kPeerLeft = "The other player left";
inline const std::string kConnectionLost = "Connection lost";

// Once a frame before the screen's own keys; true when the game is to go
// back to the title now (the key handler does so and skips the screen's keys).
bool Frame(const uint8_t* keys, const uint8_t* previous, float dt);
// The connection of this network screen is lost.
bool Lost();
// What the screen says about the connection: kPeerLeft, kConnectionLost
// (also while more than 30 frames' sends of a match failed), or empty.
const std::string& LostText();
// The words are on the screen.
inline bool ConnectionFailedShown() { return !LostText().empty(); }
// Forgets the watch (a new connection, the title).
void Clear();
// Milliseconds since the other side was last heard on this screen.
uint32_t SilentForMs();

// A notice for the network menu, shown for kNoticeShown seconds.
void Notice(const std::string& text);
// The notice being shown, or empty.
const std::string& CurrentNotice();

}  // namespace netwatch
