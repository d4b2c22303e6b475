// Flip-book animations: an ".amf" file names an LPC sheet and holds animations, each a timeline of
// frames that show one sheet image from a given tick. The set answers which image belongs to a tick
// (with looping, event ticks and the end of a run) and draws that image into a texture.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/device3d.h"

// 12 bytes in the file: start i32 (-1 = frame not in use), image i32, scale f32.
struct AmfFrame {
  int32_t start;  // tick from which the frame shows; -1 = not in use
  int32_t image;  // image number within the animation's direction block
  float scale;    // 1.0 in a fresh frame; carried, not used by playback
};

constexpr uint32_t kAmfHeaderSize = 76;
constexpr uint32_t kAmfAnimHeadSize = 56;
constexpr uint32_t kAmfFrameSize = 12;

struct AmfAnim {
  char name[16];
  uint32_t reserved;
  int32_t frameCount;
  int32_t loopStart;      // tick a looping run resumes at; -1 = no loop
  int32_t eventTicks[4];  // ticks within a run raising events 1..4; -1 = none
  int32_t x, y;           // top-left of the image in the target texture
  int32_t length;         // ticks of one run
  AmfFrame* frames;       // owned, frameCount entries

  AmfAnim();   // one frame {-1, -1, 1.0}, no loop, no events, length -1
  ~AmfAnim();  // frees the frames
  AmfAnim(const AmfAnim&) = delete;
  AmfAnim& operator=(const AmfAnim&) = delete;
};

// Frees the frames and makes frameCount fresh ones, the other fields reset as in a fresh animation.
// 0 when the frames cannot be had (the animation then has none).
int AmfAnimInit(AmfAnim* anim, int32_t frameCount);

struct AmfSet {
  char name[32];         // the LPC sheet holding the images (no extension)
  char textureName[32];  // the ".tga" texture the images go into (no extension)
  uint32_t reserved;     // 512 in a fresh set
  int32_t imagesPerFrame;  // images per frame number, one per direction
  int32_t animCount;
  AmfAnim* anims;  // owned, animCount entries

  AmfSet();   // three fresh animations
  ~AmfSet();  // AmfSetFreeAnims
  AmfSet(const AmfSet&) = delete;
  AmfSet& operator=(const AmfSet&) = delete;
};

// Destroys the animations; the set then has none.
void AmfSetFreeAnims(AmfSet* set);
// Destroys the animations and makes count fresh ones (none for 0); 0 when they cannot be had (the
// set then has none).
int AmfSetInitAnims(AmfSet* set, int32_t count);

// Reads an ".amf" file on the game's file road into the set. 0 when the file is missing, cannot be
// read, or its counts do not fit it; the set is then left as it was.
int ReadAmf(AmfSet* set, const char* path);
// Parses an ".amf" file image in memory (ReadAmf's parsing); the same rules.
int ParseAmf(AmfSet* set, const uint8_t* data, uint32_t size);
// The ".amf" file image of a set, as ParseAmf reads it back.
void EncodeAmf(const AmfSet* set, std::vector<uint8_t>* out);

// The image of an animation at a tick for a direction: 1 while the run goes on, 0 at its end, and 0
// with nothing written when the set has no such animation or it has no frames or no length. *event
// is written only when the tick lands inside a run (0, or 1..4 for an event tick); *image is -1
// before the first frame in use.
int GetAmfFrame(const AmfSet* set, int32_t anim, int32_t tick, int32_t direction, int32_t* event, int32_t* image);
// The same lookup (loopWhole makes a non-looping animation run again from tick mod length); an image
// is drawn into the texture at the animation's x, y after clearing its rectangle to 0. 0 also when
// the sheet has no such image.
int DrawAmfFrame(int loopWhole, const uint8_t* sheet, Texture3D* texture, const AmfSet* set, int32_t anim,
                 int32_t tick, int32_t direction, int32_t* event);
