// Ogg Vorbis encoding in memory for the baker's music. The stream serial
// number is fixed and the encoder keeps no clock, so the same samples always
// give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bake {

constexpr int kOggSerial = 0x57524D55;  // "WRMU"

// Encodes two channels of samples in [-1, 1] at `rate` Hz with variable
// bit rate at `quality` (-0.1 .. 1). Throws std::runtime_error when the
// encoder refuses the settings or the channels differ in length.
std::string EncodeOggVorbis(const std::vector<float>& left, const std::vector<float>& right, int rate,
                            float quality, int serial = kOggSerial);

// The same for interleaved 16-bit stereo (left, right, left, ...).
std::string EncodeOggVorbis(const std::vector<int16_t>& interleaved, int rate, float quality,
                            int serial = kOggSerial);

}  // namespace bake
