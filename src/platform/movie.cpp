#include "platform/movie.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/macros.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/sound_device.h"
#include "platform/window.h"

namespace {

constexpr int kReadBlock = 32768;
// The scaler's widest steps: a converted row's start and length are kept to multiples of this.
constexpr int kRowAlign = 64;

struct Picture {
  AVFrame* frame;
  int64_t ms;  // when it is due, on the movie's clock
};

}  // namespace

struct MovieStream {
  FILE* file = nullptr;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  int videoIndex = -1, audioIndex = -1;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  SwsContext* scale = nullptr;
  SwrContext* resample = nullptr;
  // What the resampler was set up for; a decoded frame in another format sets it up again.
  AVChannelLayout resampleLayout = {};
  int resampleFormat = -1, resampleRate = 0;
  int soundRate = 0;  // of the buffer: the resampler's output, stereo 16-bit
  int64_t startMs = 0;        // the container's first timestamp
  int64_t frameMs = 40;       // one picture's length
  int64_t videoEndMs = 0;     // end of the last decoded picture
  int64_t lastPictureMs = 0;  // when the last decoded picture is due
  int64_t restartMs = 0;      // added to the timestamps since the last new start
  int demuxEnd = 0, videoDrained = 0, audioDrained = 0;

  std::deque<Picture> pictures;  // decoded, not yet due
  // The newest picture, BGRA: rows of frameStride bytes, aligned and padded as the scaler's wide
  // steps need them, with slack behind the last row. Columns past the width are not shown.
  uint8_t* frame = nullptr;
  int32_t frameStride = 0;
  int32_t width = 0, height = 0;
  int hasFrame = 0;

  PcmBuffer* sound = nullptr;
  uint32_t soundBytes = 0, writeOffset = 0, queued = 0, lastCursor = 0;
  std::vector<uint8_t> pcm;  // decoded, not yet in the buffer
  size_t pcmRead = 0;
  int soundDone = 0;

  int running = 0;
  int64_t baseMs = 0;
  uint32_t runStartMs = 0;
  uint32_t notifyMessage = 0;
  int completed = 0;
  std::deque<int32_t> events;
};

namespace {

int ReadFile(void* opaque, uint8_t* buffer, int size) {
  const size_t n = std::fread(buffer, 1, (size_t)size, (FILE*)opaque);
  return n == 0 ? AVERROR_EOF : (int)n;
}

int64_t SeekFile(void* opaque, int64_t offset, int whence) {
  FILE* f = (FILE*)opaque;
  if (whence == AVSEEK_SIZE) {
    const int64_t here = ftello(f);
    if (fseeko(f, 0, SEEK_END) != 0) return -1;
    const int64_t size = ftello(f);
    fseeko(f, here, SEEK_SET);
    return size;
  }
  if (fseeko(f, offset, whence & ~AVSEEK_FORCE) != 0) return -1;
  return ftello(f);
}

// A movie file is played alone: references inside it to other files or addresses are refused.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

AVCodecContext* OpenDecoder(AVStream* stream) {
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) return nullptr;
  AVCodecContext* c = avcodec_alloc_context3(codec);
  if (!c) return nullptr;
  if (avcodec_parameters_to_context(c, stream->codecpar) < 0 || avcodec_open2(c, codec, nullptr) < 0) {
    avcodec_free_context(&c);
    return nullptr;
  }
  return c;
}

int64_t StreamMs(MovieStream* m, int index, int64_t ts) {
  return av_rescale_q(ts, m->format->streams[index]->time_base, AVRational{1, 1000}) - m->startMs;
}

void ReceivePictures(MovieStream* m) {
  for (;;) {
    AVFrame* f = av_frame_alloc();
    const int r = avcodec_receive_frame(m->video, f);
    if (r < 0) {
      av_frame_free(&f);
      if (r == AVERROR_EOF) m->videoDrained = 1;
      return;
    }
    int64_t ms = m->videoEndMs;
    if (f->best_effort_timestamp != AV_NOPTS_VALUE) {
      ms = StreamMs(m, m->videoIndex, f->best_effort_timestamp) + m->restartMs;
      // A timestamp that goes back is a new start (movies joined into one file): it and the
      // pictures after it follow the last picture instead of all falling due at once.
      if (ms < m->lastPictureMs) {
        m->restartMs += m->videoEndMs - ms;
        ms = m->videoEndMs;
      }
    }
    if (ms < 0) ms = 0;
    m->lastPictureMs = ms;
    if (ms + m->frameMs > m->videoEndMs) m->videoEndMs = ms + m->frameMs;
    m->pictures.push_back({f, ms});
  }
}

// Sets the resampler up for sound in the given format, to the buffer's stereo 16-bit at its rate.
int SetUpResampler(MovieStream* m, const AVChannelLayout* layout, int format, int rate) {
  swr_free(&m->resample);
  av_channel_layout_uninit(&m->resampleLayout);
  m->resampleFormat = -1;
  m->resampleRate = 0;
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  AVChannelLayout* in = const_cast<AVChannelLayout*>(layout);  // the library only reads it
  if (rate <= 0 ||
      swr_alloc_set_opts2(&m->resample, &stereo, AV_SAMPLE_FMT_S16, m->soundRate, in, (AVSampleFormat)format, rate,
                          0, nullptr) < 0 ||
      swr_init(m->resample) < 0 || av_channel_layout_copy(&m->resampleLayout, layout) < 0) {
    swr_free(&m->resample);
    return 0;
  }
  m->resampleFormat = format;
  m->resampleRate = rate;
  return 1;
}

void ReceiveSound(MovieStream* m) {
  AVFrame* f = av_frame_alloc();
  for (;;) {
    const int r = avcodec_receive_frame(m->audio, f);
    if (r < 0) {
      if (r == AVERROR_EOF) m->audioDrained = 1;
      break;
    }
    // The sound's format may change inside the stream (joined files, a damaged one): channels,
    // layout, sample format or rate. A frame that no resampler takes is left out.
    if (!m->resample || f->format != m->resampleFormat || f->sample_rate != m->resampleRate ||
        av_channel_layout_compare(&f->ch_layout, &m->resampleLayout) != 0) {
      if (!SetUpResampler(m, &f->ch_layout, f->format, f->sample_rate)) {
        av_frame_unref(f);
        continue;
      }
    }
    const int room = swr_get_out_samples(m->resample, f->nb_samples);
    if (room > 0) {
      if (m->pcmRead > 0) {  // drop what the buffer has taken before growing
        m->pcm.erase(m->pcm.begin(), m->pcm.begin() + (ptrdiff_t)m->pcmRead);
        m->pcmRead = 0;
      }
      const size_t old = m->pcm.size();
      m->pcm.resize(old + (size_t)room * 4);
      uint8_t* out = m->pcm.data() + old;
      const int got = swr_convert(m->resample, &out, room, (const uint8_t**)f->extended_data, f->nb_samples);
      m->pcm.resize(old + (size_t)(got > 0 ? got : 0) * 4);
    }
    av_frame_unref(f);
  }
  av_frame_free(&f);
}

// Reads and decodes one packet; at the end of the file flushes the decoders. 0 once nothing is left.
int ReadOnePacket(MovieStream* m) {
  if (m->demuxEnd) return 0;
  AVPacket* p = av_packet_alloc();
  if (av_read_frame(m->format, p) < 0) {
    m->demuxEnd = 1;
    avcodec_send_packet(m->video, nullptr);
    ReceivePictures(m);
    if (m->sound && m->audio) {
      avcodec_send_packet(m->audio, nullptr);
      ReceiveSound(m);
    }
  } else if (p->stream_index == m->videoIndex) {
    avcodec_send_packet(m->video, p);  // a damaged packet is skipped
    ReceivePictures(m);
  } else if (p->stream_index == m->audioIndex && m->sound) {
    avcodec_send_packet(m->audio, p);
    ReceiveSound(m);
  }
  av_packet_free(&p);
  return 1;
}

void ShowPicture(MovieStream* m, AVFrame* f) {
  m->scale = sws_getCachedContext(m->scale, f->width, f->height, (AVPixelFormat)f->format, m->width, m->height,
                                  AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!m->scale) return;
  uint8_t* dst[4] = {m->frame, nullptr, nullptr, nullptr};
  int dstStride[4] = {m->frameStride, 0, 0, 0};
  sws_scale(m->scale, f->data, f->linesize, 0, f->height, dst, dstStride);
  m->hasFrame = 1;
}

int64_t Position(MovieStream* m) { return m->baseMs + (m->running ? (int64_t)(uint32_t)(ClockMs() - m->runStartMs) : 0); }

void WriteSound(MovieStream* m, const uint8_t* data, uint32_t bytes) {
  void *p1, *p2;
  uint32_t n1, n2;
  if (!PcmBufferLock(m->sound, m->writeOffset, bytes, &p1, &n1, &p2, &n2)) return;
  if (data) {
    std::memcpy(p1, data, n1);
    if (p2) std::memcpy(p2, data + n1, n2);
  } else {
    std::memset(p1, 0, n1);
    if (p2) std::memset(p2, 0, n2);
  }
  PcmBufferUnlock(m->sound);
}

// Keeps the looping buffer filled ahead of its cursor; once the track has played out, the buffer
// stops.
void FeedSound(MovieStream* m) {
  if (!m->sound || m->soundDone) return;
  uint32_t cursor = 0;
  PcmBufferGetPosition(m->sound, &cursor);
  const uint32_t played = (cursor + m->soundBytes - m->lastCursor) % m->soundBytes;
  m->lastCursor = cursor;
  if (played >= m->queued) {  // ran dry (or just started): write from the cursor on
    m->queued = 0;
    m->writeOffset = cursor;
  } else {
    m->queued -= played;
  }
  const uint32_t guard = m->soundBytes / 8 & ~3u;
  uint32_t room = m->soundBytes - guard - m->queued;
  while (room >= 4) {
    if (m->pcmRead == m->pcm.size()) {
      if (m->demuxEnd && (m->audioDrained || !m->audio)) break;
      ReadOnePacket(m);
      continue;
    }
    uint32_t n = (uint32_t)(m->pcm.size() - m->pcmRead);
    if (n > room) n = room;
    n &= ~3u;
    if (n == 0) break;
    WriteSound(m, m->pcm.data() + m->pcmRead, n);
    m->pcmRead += n;
    m->writeOffset = (m->writeOffset + n) % m->soundBytes;
    m->queued += n;
    room -= n;
  }
  const bool trackEnded = m->demuxEnd && (m->audioDrained || !m->audio) && m->pcmRead == m->pcm.size();
  if (!trackEnded) return;
  if (m->queued == 0) {
    PcmBufferStop(m->sound);
    m->soundDone = 1;
  } else if (room >= 4) {
    WriteSound(m, nullptr, room & ~3u);  // silence after the last sound, never old data again
  }
}

}  // namespace

int MovieStreamOpen(const char* sjisPath, MovieStream** out) {
  *out = nullptr;
  av_log_set_level(AV_LOG_ERROR);  // a damaged frame is no news for the console
  MovieStream* m = new MovieStream;
  m->file = OpenGameFile(sjisPath, "rb");
  if (!m->file) {
    MovieStreamClose(m);
    return 0;
  }
  uint8_t* block = (uint8_t*)av_malloc(kReadBlock);
  m->io = avio_alloc_context(block, kReadBlock, 0, m->file, ReadFile, nullptr, SeekFile);
  m->format = avformat_alloc_context();
  if (!m->io || !m->format) {
    if (!m->io) av_free(block);
    MovieStreamClose(m);
    return 0;
  }
  m->format->pb = m->io;
  m->format->flags |= AVFMT_FLAG_CUSTOM_IO;
  m->format->io_open = RefuseNestedOpen;
  m->format->protocol_whitelist = av_strdup("none");  // inherited by any demuxer opened inside
  if (avformat_open_input(&m->format, "", nullptr, nullptr) < 0 || avformat_find_stream_info(m->format, nullptr) < 0) {
    MovieStreamClose(m);
    return 0;
  }
  m->videoIndex = av_find_best_stream(m->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (m->videoIndex < 0 || !(m->video = OpenDecoder(m->format->streams[m->videoIndex])) || m->video->width <= 0 ||
      m->video->height <= 0) {
    MovieStreamClose(m);
    return 0;
  }
  m->audioIndex = av_find_best_stream(m->format, AVMEDIA_TYPE_AUDIO, -1, m->videoIndex, nullptr, 0);
  if (m->audioIndex >= 0 && !(m->audio = OpenDecoder(m->format->streams[m->audioIndex]))) m->audioIndex = -1;
  m->width = m->video->width;
  m->height = m->video->height;
  m->frameStride = FFALIGN(m->width * 4, kRowAlign);
  const size_t frameBytes = (size_t)m->frameStride * m->height + kRowAlign;
  if (!(m->frame = (uint8_t*)av_mallocz(frameBytes))) {
    MovieStreamClose(m);
    return 0;
  }
  // The clock starts with the first picture.
  const AVStream* video = m->format->streams[m->videoIndex];
  if (video->start_time != AV_NOPTS_VALUE)
    m->startMs = av_rescale_q(video->start_time, video->time_base, AVRational{1, 1000});
  else if (m->format->start_time != AV_NOPTS_VALUE)
    m->startMs = m->format->start_time / 1000;
  const AVRational rate = av_guess_frame_rate(m->format, m->format->streams[m->videoIndex], nullptr);
  if (rate.num > 0 && rate.den > 0) m->frameMs = av_rescale(1000, rate.den, rate.num);
  *out = m;
  return 1;
}

void MovieStreamClose(MovieStream* m) {
  if (!m) return;
  if (m->sound) {
    PcmBufferStop(m->sound);
    PcmBufferRelease(m->sound);
  }
  for (Picture& p : m->pictures) av_frame_free(&p.frame);
  sws_freeContext(m->scale);
  swr_free(&m->resample);
  av_channel_layout_uninit(&m->resampleLayout);
  avcodec_free_context(&m->video);
  avcodec_free_context(&m->audio);
  avformat_close_input(&m->format);
  if (m->io) {
    av_freep(&m->io->buffer);
    avio_context_free(&m->io);
  }
  if (m->file) std::fclose(m->file);
  av_free(m->frame);
  delete m;
}

int MovieStreamVideoSize(MovieStream* m, int32_t* width, int32_t* height) {
  if (!m) return 0;
  *width = m->width;
  *height = m->height;
  return 1;
}

int MovieStreamHasAudio(MovieStream* m) { return m && m->audio ? 1 : 0; }

uint32_t MovieStreamDurationMs(MovieStream* m) {
  if (!m || m->format->duration == AV_NOPTS_VALUE || m->format->duration < 0) return 0;
  return (uint32_t)(m->format->duration / 1000);
}

uint32_t MovieStreamPositionMs(MovieStream* m) { return m ? (uint32_t)Position(m) : 0; }

int MovieStreamAttachAudio(MovieStream* m, SoundDevice* device) {
  if (!m || !device) return 0;
  if (m->sound || !m->audio) return 1;
  const int rate = m->audio->sample_rate;
  if (rate <= 0) return 0;
  m->soundRate = rate;
  if (!SetUpResampler(m, &m->audio->ch_layout, m->audio->sample_fmt, rate)) return 0;
  const PcmFormat format = {kPcmFormatTag, 2, (uint32_t)rate, (uint32_t)rate * 4, 4, 16};
  m->soundBytes = (uint32_t)rate * 4;  // one second ahead at most
  return PcmBufferCreate(device, format, m->soundBytes, kPcmCtrlVolume | kPcmGlobalFocus | kPcmSoftware, &m->sound);
}

int MovieStreamSetVolume(MovieStream* m, int32_t hundredthsOfDb) {
  if (!m) return 0;
  if (!m->sound) return m->audio ? 0 : 1;  // a silent movie takes any volume
  return PcmBufferSetVolume(m->sound, hundredthsOfDb);
}

void MovieStreamSetNotify(MovieStream* m, uint32_t message) {
  if (m) m->notifyMessage = message;
}

int MovieStreamRun(MovieStream* m) {
  if (!m) return 0;
  if (m->running) return 1;
  m->runStartMs = ClockMs();
  m->running = 1;
  if (m->sound && !m->soundDone) {
    FeedSound(m);
    if (!m->soundDone) PcmBufferPlay(m->sound, 1);
  }
  return 1;
}

int MovieStreamStop(MovieStream* m) {
  if (!m) return 0;
  if (!m->running) return 1;
  m->baseMs = Position(m);
  m->running = 0;
  if (m->sound) PcmBufferStop(m->sound);
  return 1;
}

int MovieStreamAdvance(MovieStream* m) {
  if (!m) return 0;
  const int64_t now = Position(m);
  AVFrame* due = nullptr;  // only the newest due picture is converted
  for (;;) {
    if (!m->pictures.empty()) {
      if (m->pictures.front().ms > now) break;
      av_frame_free(&due);
      due = m->pictures.front().frame;
      m->pictures.pop_front();
    } else if (!ReadOnePacket(m)) {
      break;
    }
  }
  const int fresh = due ? 1 : 0;
  if (due) {
    ShowPicture(m, due);
    av_frame_free(&due);
  }
  if (m->running) FeedSound(m);
  const bool videoDone = m->demuxEnd && m->pictures.empty() && now >= m->videoEndMs;
  const bool soundDone = !m->sound || m->soundDone;
  if (m->running && !m->completed && videoDone && soundDone) {
    m->completed = 1;
    m->events.push_back(kMovieEventComplete);
    if (m->notifyMessage) WindowPostMessage(m->notifyMessage, 0, 0);
  }
  return fresh;
}

int MovieStreamFrame(MovieStream* m, const uint8_t** pixels, uint32_t* stride) {
  if (!m || !m->hasFrame) return 0;
  *pixels = m->frame;
  *stride = (uint32_t)m->frameStride;
  return 1;
}

int MovieStreamGetEvent(MovieStream* m, int32_t* code, intptr_t* param1, intptr_t* param2) {
  if (!m || m->events.empty()) return 0;
  *code = m->events.front();
  *param1 = *param2 = 0;
  m->events.pop_front();
  return 1;
}
