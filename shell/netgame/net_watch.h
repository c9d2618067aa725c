// Watching the connection on every network screen: a peer that closed or
// reset the connection, or (in a running match, where a live peer always
// sends records) one silent for five seconds of game time, counts as lost.
// (A match still exchanging records counts a closed peer by its failed
// sends instead.)
// A lost connection shows "Connection Failed" and goes back to the title
// after three seconds, or at once with Z or X. Also the network menu's
// short notices ("No answer from ...").
#pragma once

#include <cstdint>
#include <string>

namespace netwatch {

constexpr float kSilence = 5;   // seconds without a byte in a match
constexpr float kLostShown = 3;  // seconds "Connection Failed" shows before the title
constexpr float kNoticeShown = 2;

// Once a frame before the screen's own keys; true when it went back to the
// title (the screen's keys are skipped then).
bool Frame(const uint8_t* keys, const uint8_t* previous, float dt);
// The connection of this network screen is lost.
bool Lost();
// "Connection Failed" is on the screen: the watch found the connection
// lost, or (in a match) more than 30 frames' sends failed.
bool ConnectionFailedShown();
// Forgets the watch (a new connection, the title).
void Clear();

// A notice for the network menu, shown for kNoticeShown seconds.
void Notice(const std::string& text);
// The notice being shown, or empty.
const std::string& CurrentNotice();

}  // namespace netwatch
