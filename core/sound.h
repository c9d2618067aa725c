// A loaded sound effect: the decoded mixer sample, or null when the file
// could not be decoded.
#pragma once

struct Mix_Chunk;

struct Sound {
  Mix_Chunk* Chunk = nullptr;
};
