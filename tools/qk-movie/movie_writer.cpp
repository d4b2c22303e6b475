/*
 * Generates each picture and block of sound on the fly, encodes it with libavcodec and muxes it
 * with libavformat. WriteMovie owns the Writer and frees everything in it whatever WriteAll
 * returns, so the steps in between can leave at the first failure. Each track is opened, given its
 * settings and only then started; the file header follows once the tracks exist. After that a loop
 * feeds whichever track is behind in time, flushes each at its end, and the trailer closes the
 * file.
 */
#include "movie_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <cmath>

namespace {

// Pointers start null so that FreeTrack also works on a track that was never opened, such as the
// sound of a silent movie.
struct Track {
  AVStream* stream = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  int64_t next = 0;  // pts of the next frame, in the codec's time base
  int ended = 0;
};

struct Writer {
  AVFormatContext* out = nullptr;
  Track video, audio;
  AVPacket* packet = nullptr;
  std::string* error;

  // Returns the 0 that the int functions here use for failure; a null error pointer just drops the
  // message.
  int Fail(const char* what) {
    if (error) *error = what;
    return 0;
  }
};

// Only allocates. Codec settings go in between this and StartTrack, because avcodec_open2 fixes
// them. What was allocated before a failure stays in the track for WriteMovie to free.
int OpenTrack(Writer& w, Track& t, AVCodecID id) {
  const AVCodec* codec = avcodec_find_encoder(id);
  if (!codec) return w.Fail("no encoder");
  t.stream = avformat_new_stream(w.out, nullptr);
  t.codec = avcodec_alloc_context3(codec);
  t.frame = av_frame_alloc();
  return t.stream && t.codec && t.frame ? 1 : w.Fail("out of memory");
}

int StartTrack(Writer& w, Track& t) {
  // Has to be set before the encoder opens, since that is when it decides where its headers go.
  if (w.out->oformat->flags & AVFMT_GLOBALHEADER) t.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(t.codec, t.codec->codec, nullptr) < 0) return w.Fail("cannot open an encoder");
  if (avcodec_parameters_from_context(t.stream->codecpar, t.codec) < 0) return w.Fail("cannot describe a track");
  t.stream->time_base = t.codec->time_base;
  return 1;
}

// Sends a frame (null: the end) and writes every packet the encoder gives back.
int Encode(Writer& w, Track& t, AVFrame* frame) {
  if (avcodec_send_frame(t.codec, frame) < 0) return w.Fail("cannot encode");
  for (;;) {
    const int r = avcodec_receive_packet(t.codec, w.packet);
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return 1;
    if (r < 0) return w.Fail("cannot encode");
    // The muxer may replace the stream's time base when the header is written, so timestamps are
    // converted for each packet. With a 1/90000 clock, frame 1 at 25 fps becomes 3600.
    av_packet_rescale_ts(w.packet, t.codec->time_base, t.stream->time_base);
    w.packet->stream_index = t.stream->index;
    // Takes over the packet's data and leaves the packet blank, which is why one packet serves the
    // whole run.
    if (av_interleaved_write_frame(w.out, w.packet) < 0) return w.Fail("cannot write");
  }
}

uint8_t Clamp(double v) { return (uint8_t)(v < 0 ? 0 : v > 255 ? 255 : std::lround(v)); }

// Converts the second's colour to limited-range YUV, where white is luma 235 with both chroma
// values 128. At 25 fps frame 30 falls in second 1 and gets the colour at index 1.
void FillPicture(AVFrame* f, const MovieSpec& spec, int64_t index) {
  const uint32_t c = kMovieColours[(index / spec.fps) % kMovieColourCount];
  const double r = c >> 16 & 255, g = c >> 8 & 255, b = c & 255;
  const uint8_t y = Clamp(16 + (65.738 * r + 129.057 * g + 25.064 * b) / 256);
  const uint8_t u = Clamp(128 + (-37.945 * r - 74.494 * g + 112.439 * b) / 256);
  const uint8_t v = Clamp(128 + (112.439 * r - 94.154 * g - 18.285 * b) / 256);
  const int frames = (int)(spec.seconds * spec.fps);
  // Left edge of the bar, moving with the share of frames shown: frame 30 of 75 at width 320 gives
  // 128.
  const int barX = frames > 0 ? (int)(index * spec.width / frames) : 0;
  for (int row = 0; row < spec.height; ++row)
    for (int x = 0; x < spec.width; ++x)
      f->data[0][row * f->linesize[0] + x] = row < spec.height / 4 && x >= barX && x < barX + 16 ? 235 : y;
  for (int row = 0; row < spec.height / 2; ++row)
    for (int x = 0; x < spec.width / 2; ++x) {
      // Chroma planes have half the size both ways, so x is doubled and the quarter height becomes
      // an eighth to cover the same area as the luma bar.
      const bool bar = row < spec.height / 8 && x * 2 >= barX && x * 2 < barX + 16;
      f->data[1][row * f->linesize[1] + x] = bar ? 128 : u;
      f->data[2][row * f->linesize[2] + x] = bar ? 128 : v;
    }
}

// The phase comes from the sample's position in the whole movie, so the sine runs on without a
// click between frames. Channels are interleaved and carry the same value.
void FillTone(AVFrame* f, const MovieSpec& spec, int64_t firstSample) {
  int16_t* s = (int16_t*)f->data[0];
  for (int i = 0; i < f->nb_samples; ++i) {
    const double t = (double)(firstSample + i) / spec.sampleRate;
    const int16_t v = (int16_t)std::lround(std::sin(2 * M_PI * spec.toneHz * t) * 12000);
    for (int c = 0; c < spec.channels; ++c) s[spec.channels * i + c] = v;
  }
}

int WriteAll(Writer& w, const char* hostPath, const MovieSpec& spec) {
  // Even sizes are needed because the chroma planes are exactly half as wide and high.
  if (spec.width < 16 || spec.height < 16 || spec.width % 2 || spec.height % 2 || spec.fps <= 0 || spec.seconds <= 0)
    return w.Fail("bad movie size");
  if (spec.channels != 1 && spec.channels != 2) return w.Fail("bad channel count");
  if (avformat_alloc_output_context2(&w.out, nullptr, "mpeg", hostPath) < 0) return w.Fail("no MPEG muxer");
  w.packet = av_packet_alloc();
  if (!w.packet || !OpenTrack(w, w.video, AV_CODEC_ID_MPEG1VIDEO)) return 0;
  AVCodecContext* vc = w.video.codec;
  vc->width = spec.width;
  vc->height = spec.height;
  vc->time_base = AVRational{1, spec.fps};
  vc->framerate = AVRational{spec.fps, 1};
  vc->pix_fmt = AV_PIX_FMT_YUV420P;
  vc->bit_rate = 1500000;
  vc->gop_size = 12;
  vc->max_b_frames = 0;
  if (!StartTrack(w, w.video)) return 0;
  if (spec.withSound) {
    if (!OpenTrack(w, w.audio, AV_CODEC_ID_MP2)) return 0;
    AVCodecContext* ac = w.audio.codec;
    ac->sample_fmt = AV_SAMPLE_FMT_S16;
    ac->sample_rate = spec.sampleRate;
    av_channel_layout_default(&ac->ch_layout, spec.channels);
    ac->bit_rate = 128000;
    ac->time_base = AVRational{1, spec.sampleRate};
    if (!StartTrack(w, w.audio)) return 0;
  }
  // Opened only after the encoders have started, so a bad spec or a missing encoder does not
  // create or truncate the file.
  if (avio_open(&w.out->pb, hostPath, AVIO_FLAG_WRITE) < 0) return w.Fail("cannot create the file");
  if (avformat_write_header(w.out, nullptr) < 0) return w.Fail("cannot write the header");

  AVFrame* pic = w.video.frame;
  pic->format = AV_PIX_FMT_YUV420P;
  pic->width = spec.width;
  pic->height = spec.height;
  if (av_frame_get_buffer(pic, 0) < 0) return w.Fail("out of memory");
  const int64_t frames = (int64_t)std::lround(spec.seconds * spec.fps);
  const int64_t samples = (int64_t)std::lround(spec.seconds * spec.sampleRate);
  if (spec.withSound) {
    AVFrame* a = w.audio.frame;
    a->format = AV_SAMPLE_FMT_S16;
    a->sample_rate = spec.sampleRate;
    av_channel_layout_copy(&a->ch_layout, &w.audio.codec->ch_layout);
    // The encoder sets its frame size when opened. Blocks are not shortened at the end: with 1152
    // samples a frame, 132300 samples take 115 blocks, or 132480 samples.
    a->nb_samples = w.audio.codec->frame_size;
    if (av_frame_get_buffer(a, 0) < 0) return w.Fail("out of memory");
  } else {
    w.audio.ended = 1;
  }
  // Interleaved by time: always the track that is behind.
  while (!w.video.ended || !w.audio.ended) {
    // The ended tests come before the comparison, which keeps it from reading the null audio codec
    // of a silent movie. On a tie the picture goes first.
    const bool videoFirst =
        !w.video.ended && (w.audio.ended || av_compare_ts(w.video.next, w.video.codec->time_base, w.audio.next,
                                                          w.audio.codec->time_base) <= 0);
    Track& t = videoFirst ? w.video : w.audio;
    const int64_t end = videoFirst ? frames : samples;
    if (t.next >= end) {
      if (!Encode(w, t, nullptr)) return 0;
      t.ended = 1;
      continue;
    }
    // The encoder may still hold a reference to the last frame's buffer; this copies it if so,
    // before it is drawn over.
    if (av_frame_make_writable(t.frame) < 0) return w.Fail("out of memory");
    if (videoFirst) {
      FillPicture(t.frame, spec, t.next);
      t.frame->pts = t.next++;
    } else {
      FillTone(t.frame, spec, t.next);
      t.frame->pts = t.next;
      t.next += t.frame->nb_samples;
    }
    if (!Encode(w, t, t.frame)) return 0;
  }
  if (av_write_trailer(w.out) < 0) return w.Fail("cannot finish the file");
  return 1;
}

void FreeTrack(Track& t) {
  avcodec_free_context(&t.codec);
  av_frame_free(&t.frame);
}

}  // namespace

int WriteMovie(const char* hostPath, const MovieSpec& spec, std::string* error) {
  av_log_set_level(AV_LOG_ERROR);
  Writer w;
  w.error = error;
  const int ok = WriteAll(w, hostPath, spec);
  FreeTrack(w.video);
  FreeTrack(w.audio);
  av_packet_free(&w.packet);
  if (w.out) {
    // Freeing the format context does not close the file, so that is done first; pb is null if the
    // file was never opened.
    if (w.out->pb) avio_closep(&w.out->pb);
    avformat_free_context(w.out);
  }
  return ok;
}
