// Movies: a media file decoded on FFmpeg, one picture and its sound following a clock.
//
// A stream opens a file whole (any container and codecs FFmpeg knows, whatever the file's name) and
// plays along ClockMs while it runs: each MovieStreamAdvance decodes the pictures up to the clock,
// keeps the newest as 32-bit BGRA rows (top row first) of the video's own size, and tops up the
// sound buffer it was given. When both tracks have played out it queues the completion event and
// posts the notification message given by MovieStreamSetNotify through WindowPostMessage; the
// window's procedure then takes the events with MovieStreamGetEvent.
//
// The file is read through our own reader: nothing in it (a playlist, a reference, a protocol name)
// makes the decoder open another file or address.
#pragma once
#include <cstdint>

struct MovieStream;
struct SoundDevice;

enum MovieEventCode : int32_t { kMovieEventComplete = 1 };

// Opens the file (Shift-JIS game path) and its video and sound decoders. 0 when the file is
// missing, is no media file or has no picture track.
int MovieStreamOpen(const char* sjisPath, MovieStream** out);
// Stops and frees everything; null does nothing.
void MovieStreamClose(MovieStream* movie);

int MovieStreamVideoSize(MovieStream* movie, int32_t* width, int32_t* height);
int MovieStreamHasAudio(MovieStream* movie);
// The container's length and the clock's position, in milliseconds.
uint32_t MovieStreamDurationMs(MovieStream* movie);
uint32_t MovieStreamPositionMs(MovieStream* movie);

// Plays the sound track on the device from a streaming buffer of its own. Without this call the
// sound track is not decoded at all. A movie without sound accepts it and stays silent.
int MovieStreamAttachAudio(MovieStream* movie, SoundDevice* device);
// Hundredths of a decibel, -10000..0; 0 when no sound is attached.
int MovieStreamSetVolume(MovieStream* movie, int32_t hundredthsOfDb);

// The window message posted when an event is queued (0: none).
void MovieStreamSetNotify(MovieStream* movie, uint32_t message);

// Starts or resumes the clock and the sound; Stop holds both where they are.
int MovieStreamRun(MovieStream* movie);
int MovieStreamStop(MovieStream* movie);
// Decodes up to the clock and feeds the sound. 1 when a new picture is ready.
int MovieStreamAdvance(MovieStream* movie);
// The newest picture: width x height BGRA pixels, stride bytes a row, top row first. 0 before the
// first picture. The rows stay valid until the next MovieStreamAdvance.
int MovieStreamFrame(MovieStream* movie, const uint8_t** pixels, uint32_t* stride);

// Takes the oldest queued event: 1 and its code and parameters, or 0 when none waits.
int MovieStreamGetEvent(MovieStream* movie, int32_t* code, intptr_t* param1, intptr_t* param2);
