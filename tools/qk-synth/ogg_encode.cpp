/*
 * Encodes interleaved 16-bit samples to an Ogg Vorbis stream held in a string. The three Vorbis
 * headers go out first, paged by libogg or, for small header pages, by hand. The samples then pass
 * in blocks through the analysis and the bitrate stage, and the packets that come out are gathered
 * into pages. The hand-made pages and those of libogg share one ogg_stream_state, so serial and
 * page numbers run on from one to the other.
 */
#include "ogg_encode.h"

#include <vorbis/vorbisenc.h>

namespace {

void WritePage(const ogg_page& page, std::string& out) {
  out.append((const char*)page.header, (size_t)page.header_len);
  out.append((const char*)page.body, (size_t)page.body_len);
}

// Lays packets on pages of at most pageBytes body bytes each, continuing the stream's page numbers.
// A page on which no packet ends carries the granule position -1.
void WriteSmallPages(ogg_stream_state& stream, const ogg_packet* const* packets, int count, uint32_t pageBytes,
                     std::string& out) {
  // Ogg stores a packet's length as a run of values of 255 closed by one below 255: 600 bytes give
  // 255, 255, 90, and 510 bytes give 255, 255, 0. The last value is written even when it is 0, or
  // the packet would seem to go on. ends marks these closing values.
  std::vector<uint8_t> lacing;
  std::vector<bool> ends;
  std::string body;
  for (int i = 0; i < count; ++i) {
    long n = packets[i]->bytes;
    for (; n >= 255; n -= 255) lacing.push_back(255), ends.push_back(false);
    lacing.push_back((uint8_t)n);
    ends.push_back(true);
    body.append((const char*)packets[i]->packet, (size_t)packets[i]->bytes);
  }
  // segment counts lacing values and offset counts body bytes; both move on together, page by
  // page.
  size_t segment = 0, offset = 0;
  bool continued = false;
  while (segment < lacing.size()) {
    size_t first = segment, bytes = 0;
    bool packetEnds = false;
    // The number of segments is stored in one byte, hence the limit of 255. The first segment is
    // taken whatever its size, as otherwise a pageBytes smaller than it would keep the loop from
    // ever advancing.
    while (segment < lacing.size() && segment - first < 255 &&
           (bytes + lacing[segment] <= pageBytes || segment == first)) {
      bytes += lacing[segment];
      packetEnds = packetEnds || ends[segment];
      ++segment;
    }
    std::string header = "OggS";
    header += '\0';
    // Flag 1 tells a reader that the page starts in the middle of a packet.
    header += (char)(continued ? 1 : 0);
    // Headers carry no sound, so a page on which one ends has position 0.
    const int64_t granule = packetEnds ? 0 : -1;
    // The numbers are written low byte first; -1 becomes eight bytes of 0xFF.
    for (int b = 0; b < 8; ++b) header += (char)(granule >> (8 * b));
    for (int b = 0; b < 4; ++b) header += (char)(stream.serialno >> (8 * b));
    for (int b = 0; b < 4; ++b) header += (char)(stream.pageno >> (8 * b));
    // Room for the checksum, which is computed over the finished page with these bytes at zero and
    // then written here.
    header.append(4, '\0');
    header += (char)(segment - first);
    header.append((const char*)lacing.data() + first, segment - first);
    std::string pageBody = body.substr(offset, bytes);
    // The page only points into header and pageBody, so both must live until WritePage has copied
    // them.
    ogg_page page = {(unsigned char*)header.data(), (long)header.size(), (unsigned char*)pageBody.data(),
                     (long)pageBody.size()};
    ogg_page_checksum_set(&page);
    WritePage(page, out);
    // Keeps libogg's own count in step, so that the sound pages continue the numbering.
    ++stream.pageno;
    offset += bytes;
    continued = !ends[segment - 1];
  }
}

}  // namespace

bool EncodeOggVorbis(const std::vector<int16_t>& pcm, int channels, int rate, float quality, std::string& ogg,
                     const OggEncodeOptions& options) {
  ogg.clear();
  if (channels < 1) return false;
  vorbis_info info;
  vorbis_info_init(&info);
  // On failure only info has been set up, so it alone is cleared.
  if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
    vorbis_info_clear(&info);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "qk-synth");
  if (!options.note.empty()) vorbis_comment_add_tag(&comment, "NOTE", options.note.c_str());
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, (int)options.serial);

  ogg_packet header, commentHeader, codebooks;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codebooks);
  ogg_stream_packetin(&stream, &header);
  ogg_page page;
  // A flush puts out a page even if it is not full. Doing it before the other headers are added
  // keeps the first header alone on its page, and doing it after them makes the sound start on a
  // new one.
  if (options.headerPageBytes) {
    while (ogg_stream_flush(&stream, &page)) WritePage(page, ogg);
    const ogg_packet* rest[2] = {&commentHeader, &codebooks};
    WriteSmallPages(stream, rest, 2, options.headerPageBytes, ogg);
  } else {
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codebooks);
    while (ogg_stream_flush(&stream, &page)) WritePage(page, ogg);
  }

  // Values left over at the end that do not fill a frame are dropped.
  const size_t frames = pcm.size() / (size_t)channels;
  size_t done = 0;
  bool finished = false;
  while (!finished) {
    // 2500 frames go in as 1024, 1024 and 452; the next round finds 0 and ends the stream. Empty
    // input gets there at once.
    const size_t n = frames - done < 1024 ? frames - done : 1024;
    if (n == 0) {
      vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
      finished = true;
    } else {
      float** in = vorbis_analysis_buffer(&dsp, (int)n);
      // Splits the interleaved values into one array per channel, scaled so that -32768 becomes
      // -1.0.
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) in[c][i] = pcm[(done + i) * (size_t)channels + (size_t)c] / 32768.0f;
      vorbis_analysis_wrote(&dsp, (int)n);
      done += n;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        // pageout gives only pages that are full enough; what remains is flushed after the loop.
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) WritePage(page, ogg);
      }
    }
  }
  while (ogg_stream_flush(&stream, &page)) WritePage(page, ogg);
  // Taken down in the reverse order of the setup, since the block refers to dsp and dsp to info.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return true;
}
