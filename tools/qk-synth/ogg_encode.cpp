#include "ogg_encode.h"

#include <vorbis/vorbisenc.h>

namespace {

void WritePage(const ogg_page& page, std::string& out) {
  out.append((const char*)page.header, (size_t)page.header_len);
  out.append((const char*)page.body, (size_t)page.body_len);
}

}  // namespace

bool EncodeOggVorbis(const std::vector<int16_t>& pcm, int channels, int rate, float quality, std::string& ogg) {
  ogg.clear();
  if (channels < 1) return false;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
    vorbis_info_clear(&info);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "qk-synth");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x514B0001);

  ogg_packet header, commentHeader, codebooks;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codebooks);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page)) WritePage(page, ogg);

  const size_t frames = pcm.size() / (size_t)channels;
  size_t done = 0;
  bool finished = false;
  while (!finished) {
    const size_t n = frames - done < 1024 ? frames - done : 1024;
    if (n == 0) {
      vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
      finished = true;
    } else {
      float** in = vorbis_analysis_buffer(&dsp, (int)n);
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
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) WritePage(page, ogg);
      }
    }
  }
  while (ogg_stream_flush(&stream, &page)) WritePage(page, ogg);
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return true;
}
