// Ogg Vorbis encoding in memory: libvorbisenc packets into libogg pages.
#include "tools/baker/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace bake {

namespace {

// A libogg page is two separate buffers that belong to the stream and stay valid only until its
// next call, so both are copied out at once, header first.
void Append(std::string& out, const ogg_page& page) {
  out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
  out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

// The libvorbis and libogg state of one encoding, released on every path.
struct Encoder {
  vorbis_info info;
  vorbis_comment comment;
  vorbis_dsp_state dsp;
  vorbis_block block;
  ogg_stream_state stream;
  // Set once the matching init calls have run, so the destructor clears only what was set up: a
  // throw on refused settings leaves just info and comment to release.
  bool analysing = false, streaming = false;

  Encoder() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  // Releases in reverse order of setup: the block refers to dsp, and dsp refers to info, so info
  // goes last.
  ~Encoder() {
    if (streaming) ogg_stream_clear(&stream);
    if (analysing) {
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  // A copy would hold pointers into the first object and release the same buffers twice.
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;

  // Moves every finished packet into pages, and every full page into out.
  void Drain(std::string& out) {
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      // The null packet leaves delivery to the bitrate manager, which takes the block next and
      // hands out packets below.
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        ogg_page page;
        while (ogg_stream_pageout(&stream, &page) != 0) Append(out, page);
      }
    }
  }
};

}  // namespace

std::string EncodeOggVorbis(const std::vector<float>& left, const std::vector<float>& right, int rate,
                            float quality, int serial) {
  if (left.size() != right.size()) throw std::runtime_error("ogg: channels differ in length");
  Encoder enc;
  if (vorbis_encode_init_vbr(&enc.info, 2, rate, quality) != 0)
    throw std::runtime_error("ogg: the encoder refuses the settings");
  vorbis_comment_add_tag(&enc.comment, "ENCODER", "wobble-bake");
  vorbis_analysis_init(&enc.dsp, &enc.info);
  vorbis_block_init(&enc.dsp, &enc.block);
  enc.analysing = true;
  ogg_stream_init(&enc.stream, serial);
  enc.streaming = true;

  std::string out;
  ogg_packet header, comments, books;
  // A Vorbis stream must open with these three packets in this order: identification, comments,
  // codebooks.
  vorbis_analysis_headerout(&enc.dsp, &enc.comment, &header, &comments, &books);
  ogg_stream_packetin(&enc.stream, &header);
  ogg_stream_packetin(&enc.stream, &comments);
  ogg_stream_packetin(&enc.stream, &books);
  // The audio starts on a fresh page, as players expect.
  ogg_page page;
  while (ogg_stream_flush(&enc.stream, &page) != 0) Append(out, page);

  // Bounds the samples buffered per round: 10000 samples go in as 4096, 4096 and 1808.
  const size_t kChunk = 4096;
  for (size_t at = 0; at < left.size(); at += kChunk) {
    size_t n = std::min(kChunk, left.size() - at);
    float** buffer = vorbis_analysis_buffer(&enc.dsp, static_cast<int>(n));
    for (size_t i = 0; i < n; ++i) {
      buffer[0][i] = left[at + i];
      buffer[1][i] = right[at + i];
    }
    vorbis_analysis_wrote(&enc.dsp, static_cast<int>(n));
    enc.Drain(out);
  }
  // Zero samples marks the end, so the following Drain gets the remaining blocks and the last
  // packet carries the end-of-stream flag. Empty input skips the loop but still gets here.
  vorbis_analysis_wrote(&enc.dsp, 0);  // end of stream
  enc.Drain(out);
  while (ogg_stream_flush(&enc.stream, &page) != 0) Append(out, page);
  return out;
}

std::string EncodeOggVorbis(const std::vector<int16_t>& interleaved, int rate, float quality, int serial) {
  // The halving rounds down, so an unpaired last value is dropped: 5 values give 2 samples per
  // channel.
  std::vector<float> left(interleaved.size() / 2), right(interleaved.size() / 2);
  for (size_t i = 0; i < left.size(); ++i) {
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
    left[i] = interleaved[2 * i] / 32768.0f;
    right[i] = interleaved[2 * i + 1] / 32768.0f;
  }
  return EncodeOggVorbis(left, right, rate, quality, serial);
}

}  // namespace bake
