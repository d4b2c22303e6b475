/*
 * Runs the hotel screen as a step machine: HotelFunc dispatches on gSubFrameStep, and the step
 * functions move it from the partner wheel through the partner's words and a cross-fade to the
 * rooms, the question and the payment. InitHotelFunc fills gHotel, which the steps share with two
 * draw callbacks; HotelDraw serves the selection part and HotelRoomDraw the room part, and they
 * are swapped when the part changes. Both parts load their layout into gWorkLayout, so the same
 * group and id mean different things before and after a swap. Turning the wheel happens inside
 * HotelDraw, not in a step.
 */
#include "strategy/hotel_mode.h"

#include <cstdio>

#include "base/game_folders.h"
#include "base/input.h"
#include "base/wait_timer.h"
#include "graphics/d3d/draw_callbacks.h"
#include "graphics/d3d/ls_render_states.h"
#include "graphics/gdi/targa_blit.h"
#include "graphics/gdi/targa_clip.h"
#include "scenario/script_scene.h"
#include "sound/system_sound.h"
#include "strategy/dcn_layout.h"
#include "strategy/hotel_stay.h"
#include "strategy/hotel_texts.h"
#include "strategy/hotel_wheel.h"
#include "strategy/hotel_wheel_mesh.h"
#include "strategy/money.h"
#include "strategy/strategy_flags.h"
#include "strategy/strategy_pictures.h"
#include "strategy/subframe_data.h"
#include "strategy/subframe_frame.h"
#include "strategy/subframe_tables.h"

namespace {

// A value without its own case in HotelFunc, such as kStepFadeOutStart, falls through to
// SubFrameCommonStep, so a new step needs both a number here and a case there.
enum : int32_t {
  kStepInit = 0,
  kStepFadeIn = 1,
  kStepSelect = 2,
  kStepSlide = 4,
  kStepWait = 5,
  kStepWords = 6,
  kStepCrossFade = 8,
  kStepRooms = 11,
  kStepPay = 12,
  kStepNoMoney = 13,
  kStepAsk = 14,
  kStepBackToSelect = 15,
  kStepFadeOutStart = 45,
};

// The selection layout ("_Sel"): leave (0, 1); the wheel's buttons (group 1); the rooms left (text
// 3, 0); the partner panel, a text box and the pose canvas (group 4, id 0); the "next" marker
// (text 5, 0). The room layout: back (0, 0) and leave (0, 1); the rooms (group 1, id = room) and
// the price panel (1, 0); the question's yes (2, 0) and no (2, 1); the not-enough-money panel
// (group 3, its OK id 0); the message (text 4, 0).
constexpr int32_t kBack = 0, kLeave = 1;
constexpr int32_t kWheelButtons = 1, kTurnLeft = 0, kTurnRight = 1, kChoose = 2;
constexpr int32_t kRoomsLeftGroup = 3;
constexpr int32_t kPanelGroup = 4;
constexpr int32_t kMarkerGroup = 5;
// Group 1 again, now in the room layout. Id 0 is the price panel, so it has to be ruled out before
// an id of this group is taken as a room.
constexpr int32_t kRoomGroup = 1, kPricePanel = 0;
constexpr int32_t kAskGroup = 2, kAskYes = 0, kAskNo = 1;
constexpr int32_t kPriceAtX = 70, kPriceAtY = 18, kPriceFontSize = 18;
constexpr int32_t kNoMoneyGroup = 3, kNoMoneyOk = 0;
constexpr uint32_t kCanvasItem = 1;
constexpr int32_t kCanvasW = 1200, kCanvasH = 600, kPoseCentreX = 600;

constexpr int32_t kPlaceRecordsPerCity = 10, kHotelPlaceRecord = 2;
constexpr uint32_t kLeaveTextAt = 256, kPlaceTextBytes = 128;
// The slide adds 28 a step and is clamped: seven steps reach 196, and the eighth would give 224
// but stops at 200.
constexpr int32_t kSlideStep = 28, kSlideMax = 200;
constexpr uint32_t kWordsDelayMs = 500, kTurnRepeatMs = 100;
constexpr int32_t kMarkerFrameTicks = 15;
constexpr int32_t kMarkerShiftX = 12, kMarkerShiftY = -14;
constexpr int32_t kCrossFadeTenths = 10;
constexpr int32_t kTextBytes = 512;

struct Hotel {
  int32_t candidates[kHotelCandidateMax];
  int32_t count;  // 0 also when the hotel is full
  HotelWheel wheel;
  int wheelShown;
  // Advanced once per HotelDraw and given to both picking and drawing, so a click is tested
  // against the cards as they stand in that frame.
  int32_t wheelFrame;
  int32_t hovered;  // group x 256 + id, or kDcnNoHit
  int32_t record;   // the hotel's PlaceInfo record
  // Where the panel's text box and picture stood before the slide; SlideStep offsets from these,
  // so they must be read before it first runs.
  int32_t textX, textY, pictureX, pictureY, slide;
  int32_t markerTicks;
  int32_t crossFade;         // tenths of the selection picture left over the room screen
  TargaSurface selection;    // the selection screen as it was left, for the cross-fade
};
Hotel gHotel;

const SubFrameInput& In() { return gSubFrameInput; }
int32_t* F() { return gScriptScene.F; }

// With an empty wheel this gives 0, which is outside the candidates' range of 1 to 14, and leaves
// the stale candidates array unread.
int32_t Partner() { return gHotel.count ? gHotel.candidates[gHotel.wheel.selected] : 0; }

constexpr int32_t kAskMessage = 3;
const char* const kMessages[] = {
    nullptr,
    "キャラクター選択に戻ります。",
    "お金がたりないよ。",
    "この部屋でいいかい？",
    "交神できる相手がいません。",
    "満室です。\nまたのお越しをお待ち\nしております。",
};

// n 1..5: a message of the hotel's own; -1: text (none = empty); any other n writes nothing.
void SetHotelText(int32_t n, const char* text) {
  // Group 4, id 0 is a text box in both layouts, so the same call serves the selection and the
  // room screen. An empty string still passes the check below and is drawn, while a null one
  // returns early and leaves the box as it was.
  const char* shown = n >= 1 && n <= 5 ? kMessages[n] : n == -1 ? (text ? text : "") : nullptr;
  if (!shown) return;
  DcnDrawText(20, 24, &gWorkLayout, kPanelGroup, 0, 6, 24, 255, 255, 255, 255, shown);
  DcnSetRedraw(1);
}

// The candidate's pose on the canvas and the candidate's figures in the panel.
void ShowHotelCandidate(int32_t person) {
  DrawPersonPose(&gWorkLayout.part[1], person, kPoseCentreX);
  char text[kTextBytes];
  HotelCandidateText(person, text, sizeof text);
  SetHotelText(-1, text);
}

// A reset wheel stands at its first candidate without having turned, so `arrived` is not set and
// HotelDraw would not fill the panel; it is filled here. The selection layout must be loaded
// first, because the pose is drawn on its canvas.
void SelectFirstCandidate() {
  ResetHotelWheel(&gHotel.wheel, gHotel.count);
  if (gHotel.count) ShowHotelCandidate(gHotel.candidates[0]);
}

// The room's price in the price panel, where the panel is a text box.
void DrawPricePanel() {
  char price[32];
  std::snprintf(price, sizeof price, "%d zeny", HotelRoomPrice());
  DcnDrawText(kPriceAtX, kPriceAtY, &gWorkLayout, kRoomGroup, kPricePanel, 6, kPriceFontSize, 255, 255, 255, 255,
              price);
}

// rooms 0: the selection layout with its pose canvas and the rooms left; 1: the room layout with
// the price. Both show the money. 0 when the layout is not there.
int LoadHotelLayout(int rooms) {
  char path[kGamePathSize + 64];
  // City 3 gives Hotel03_Sel.dcn for the selection and Hotel03.dcn for the rooms.
  std::snprintf(path, sizeof path, "%s\\SubFrame\\Frame\\Hotel%02d%s.dcn", gDataRootPath, GetCityNumber(),
                rooms ? "" : "_Sel");
  if (!DcnLoadScreen(&gWorkLayout, path)) return 0;
  if (!rooms) {
    // The canvas has to exist before ShowHotelCandidate draws a pose on it, so it is made with
    // each load of the selection layout.
    MakePoseCanvas(&gWorkLayout, kCanvasItem, kPanelGroup, kCanvasW, kCanvasH);
    char left[16];
    std::snprintf(left, sizeof left, "%d", HotelRoomsLeft());
    DcnDrawText(200, 8, &gWorkLayout, kRoomsLeftGroup, 0, 6, 24, 255, 255, 255, 255, left);
  } else {
    DrawPricePanel();
  }
  DrawMoney(&gWorkLayout);
  DcnSetRedraw(1);
  return 1;
}

// Packs a hit into one number so that a change of hover is a single comparison: group 1, id 2
// gives 258. No hit keeps its own value whatever the group.
int32_t Hover(int32_t group, int32_t id) { return id == kDcnNoHit ? kDcnNoHit : group * 256 + id; }

// Draws the selection part and moves the wheel by one frame. RotateHotelWheel sets `arrived` near
// the end of one call, and the next call consumes it at the top, so the new candidate's panel is
// ready before the screen is drawn. The wheel goes over the layout, and the fade over both.
void HotelDraw() {
  if (gHotel.wheelShown && gHotel.wheel.arrived) {
    gHotel.wheel.arrived = 0;
    ShowHotelCandidate(Partner());
  }
  SubFrameScreenDraw();
  if (gHotel.wheelShown && gHotel.count) {
    ++gHotel.wheelFrame;
    if (In().leftPressed) {
      const int32_t picked = PickHotelWheel(&gHotel.wheel, gHotel.wheelFrame, In().x, In().y);
      // A click on a card is taken even while the wheel turns; the new turn then starts from the
      // angle reached so far.
      if (picked >= 0) TurnHotelWheelTo(&gHotel.wheel, picked, 1);
    }
    RotateHotelWheel(&gHotel.wheel);
    DrawHotelWheel(&gHotel.wheel, gHotel.wheelFrame);
    // Drawing the wheel changes the render states, so the 2D ones are set again before the fade is
    // drawn.
    Set2DRenderStates();
  }
  SubFrameFadeDraw();
}

// The room screen, with the selection screen laid over it while the cross-fade runs.
void HotelRoomDraw() {
  // The layout is rendered and uploaded only when something asked for it. CrossFadeStep raises the
  // flag on each step, since otherwise the changed blend would not reach the screen.
  if (DcnGetRedraw()) {
    DcnSetRedraw(0);
    DcnRender(&gWorkLayout, &gTgaVram);
    if (gHotel.crossFade > 0) {
      // The old screen's weight is crossFade / 10: 10 covers the rooms fully, 3 leaves 0.3 of it,
      // and at 0 the blit is skipped.
      BlitTargaSurface(&gHotel.selection, &gTgaVram, 0, 0, 0, 0, kSubFrameScreenW, kSubFrameScreenH, kBlitNoAlpha,
                       gHotel.crossFade / (double)kCrossFadeTenths);
    }
    SubFrameUploadVram();
  }
  SubFrameCommonDraw();
}

// 1 chosen, 2 left, 0 nothing yet.
int HotelSelectInput() {
  int32_t group = -1;
  const int32_t id = DcnHitTestGroup(&gWorkLayout, 0, 0, &group);
  const int32_t hover = Hover(group, id);
  if (hover != gHotel.hovered) {
    gHotel.hovered = hover;
    if (id != kDcnNoHit) SoundFocusPlay();
  }
  // Handled before the hit test result is looked at, so the mouse wheel works wherever the pointer
  // is. TurnHotelWheelBy ignores it while a turn is running.
  if (In().wheelDelta) TurnHotelWheelBy(&gHotel.wheel, In().wheelDelta > 0 ? -1 : 1);
  if (id == kDcnNoHit) return 0;
  // Leaving is tested ahead of the turning check below, so it works during a turn and with no
  // candidates.
  if (group == 0 && id == kLeave && In().leftPressed) {
    SoundDecisionPlay();
    gScriptScene.V[0] = 0;
    return 2;
  }
  // Until HotelDraw has consumed `arrived`, the panel still shows the previous candidate. Blocking
  // the buttons that long ensures that the partner chosen is the one on show.
  if (group != kWheelButtons || !gHotel.count || gHotel.wheel.turning || gHotel.wheel.arrived) return 0;
  if (id == kTurnLeft || id == kTurnRight) {
    // Held down, the arrow turns again every 100 ms.
    int delay = kTurnRepeatMs;
    if (MouseRepeat(&delay)) {
      // The sound belongs to the fresh press; repeats while the button is held turn the wheel
      // silently.
      if (In().leftPressed) SoundDecisionPlay();
      TurnHotelWheelBy(&gHotel.wheel, id == kTurnLeft ? -1 : 1);
    }
    return 0;
  }
  if (id == kChoose && In().leftPressed) {
    SoundDecisionPlay();
    return 1;
  }
  return 0;
}

// The text is a byte field inside the record, hence the cast before the offset is added. The
// precision stops the read at 128 bytes even if the field has no terminator, and is 0 when the
// record is not there.
const char* HotelLeaveText(char* out, size_t size) {
  const int32_t* row = TableRow(kTablePlaceInfo, (uint32_t)gHotel.record);
  std::snprintf(out, size, "%.*s", row ? (int)kPlaceTextBytes : 0,
                row ? reinterpret_cast<const char*>(row) + kLeaveTextAt : "");
  return out;
}

void ShowPricePanel(int shown) { DcnSetVisible(&gWorkLayout, -1, kRoomGroup, kPricePanel, shown); }

// `first` and the price text below it.
void SetTextWithPrice(const char* first) {
  // Two texts of up to 511 bytes, the line break and the terminator need 1024 bytes, so nothing is
  // cut off.
  char price[kTextBytes], text[2 * kTextBytes + 2];
  HotelPriceText(price, sizeof price);
  std::snprintf(text, sizeof text, "%s\n%s", first, price);
  SetHotelText(-1, text);
}

// 0 a room was chosen, 1 back to the selection, 2 left, -1 nothing yet.
int HotelRoomInput() {
  if (In().rightPressed) return 1;
  int32_t group = -1;
  const int32_t id = DcnHitTestGroup(&gWorkLayout, 0, 0, &group);
  const int32_t hover = Hover(group, id);
  const int changed = hover != gHotel.hovered;
  gHotel.hovered = hover;
  char text[kTextBytes];
  if (id == kDcnNoHit) {
    if (changed) SetHotelText(-1, nullptr);
    return -1;
  }
  if (changed) SoundFocusPlay();
  if (group == 0 && (id == kBack || id == kLeave)) {
    if (changed) {
      SetHotelText(id == kBack ? 1 : -1, id == kBack ? nullptr : HotelLeaveText(text, sizeof text));
      ShowPricePanel(0);
    }
    if (!In().leftPressed) return -1;
    SoundDecisionPlay();
    if (id == kBack) return 1;
    gScriptScene.V[0] = 0;
    return 2;
  }
  if (group == kRoomGroup && id != kPricePanel) {
    // The room's words with what it costs, before the player chooses it.
    if (changed) {
      HotelRoomText(text, sizeof text);
      SetTextWithPrice(text);
      ShowPricePanel(1);
    }
    if (!In().leftPressed) return -1;
    SoundDecisionPlay();
    // The choice is noted here before anything is paid. AskStep clears both words on a no, and
    // PayHotelRoom writes them again when the payment succeeds.
    F()[kFHotelB] = id;
    F()[kFHotelA] = Partner();
    return 0;
  }
  // Reached for the price panel and any other item that is neither a room nor one of the two
  // exits: it shows the price and offers nothing to click.
  if (changed) {
    HotelPriceText(text, sizeof text);
    SetHotelText(-1, text);
    ShowPricePanel(1);
  }
  return -1;
}

// A right click leaves just as the leave button does. A choice freezes the wheel, empties the
// panel and starts the slide.
void SelectStep() {
  if (In().rightPressed) {
    gScriptScene.V[0] = 0;
    gSubFrameStep = kStepFadeOutStart;
    return;
  }
  const int result = HotelSelectInput();
  if (result == 2) gSubFrameStep = kStepFadeOutStart;
  if (result != 1) return;
  DcnSetVisible(&gWorkLayout, -1, kWheelButtons, kChoose, 0);
  DcnClearText(&gWorkLayout, kPanelGroup, 0);
  // Read before SlideStep moves anything, because it places both parts relative to these
  // coordinates rather than to their last position.
  DcnGetPos(&gWorkLayout, kDcnTextBox, kPanelGroup, 0, &gHotel.textX, &gHotel.textY);
  DcnGetPos(&gWorkLayout, kDcnPicture, kPanelGroup, 0, &gHotel.pictureX, &gHotel.pictureY);
  DcnSetVisible(&gWorkLayout, -1, kWheelButtons, -1, 0);
  // HotelDraw stays installed through the slide and the words. Clearing this stops it from drawing
  // the wheel and from taking clicks on the cards, so the partner can't change after being chosen.
  gHotel.wheelShown = 0;
  gHotel.slide = 0;
  DcnSetRedraw(1);
  gSubFrameStep = kStepSlide;
}

// The panel's text parts to the middle, the pose beside them.
void SlideStep() {
  gHotel.slide += kSlideStep;
  if (gHotel.slide > kSlideMax) gHotel.slide = kSlideMax;
  DcnSetPos(&gWorkLayout, kDcnTextBox, kPanelGroup, 0, gHotel.textX + gHotel.slide, gHotel.textY);
  DcnSetPos(&gWorkLayout, kDcnPicture, kPanelGroup, 0, gHotel.pictureX - gHotel.slide, gHotel.pictureY);
  DcnSetRedraw(1);
  if (gHotel.slide < kSlideMax) return;
  // Starts the wait that WordsStep then polls with 1 as its first argument.
  WaitTimer(0, kWordsDelayMs);
  gSubFrameStep = kStepWait;
}

// The marker's image is cleared before the next frame goes in, so frames don't pile up on one
// another.
void DrawMarker(int32_t frame) {
  int32_t sx = 0, sy = 0;
  DcnClearText(&gWorkLayout, kMarkerGroup, 0);
  TargaSurface* image = DcnGetTextImage(&gWorkLayout, kMarkerGroup, 0, &sx, &sy);
  if (image) DrawNextMarker(image, sx, sy, frame);
  DcnSetRedraw(1);
}

// The partner's words, with the "next" marker after their end.
void WordsStep() {
  if (!WaitTimer(1, kWordsDelayMs)) return;
  char text[kTextBytes];
  HotelPartnerWords(Partner(), text, sizeof text);
  SetHotelText(-1, text);
  int32_t penX = 0, penY = 0, x = 0, y = 0, sx = 0, sy = 0;
  // The pen must be read straight after the words are drawn, since another text would move it.
  DcnGetTextPen(&penX, &penY);
  DcnGetPos(&gWorkLayout, kDcnTextBox, kPanelGroup, 0, &x, &y);
  DcnGetImagePos(&gWorkLayout, kDcnTextBox, kPanelGroup, 0, &sx, &sy);
  // The pen is a position in the text image, so the box's own image origin is taken off and its
  // screen position added. With the box at x 100, its image at 20 and the pen at 80, the marker
  // goes to 100 + 80 - 20 + 12 = 172.
  DcnSetPos(&gWorkLayout, kDcnTextBox, kMarkerGroup, 0, x + penX - sx + kMarkerShiftX, y + penY - sy + kMarkerShiftY);
  DcnSetVisible(&gWorkLayout, kDcnTextBox, kMarkerGroup, 0, 1);
  DrawMarker(0);
  gHotel.markerTicks = 0;
  gSubFrameStep = kStepWords;
}

// The marker blinks until a click; then the room screen comes in under the selection screen.
void MarkerStep() {
  ++gHotel.markerTicks;
  // The picture changes every 15 ticks: tick 15 draws frame 1, tick 30 frame 2.
  if (gHotel.markerTicks % kMarkerFrameTicks == 0) DrawMarker(gHotel.markerTicks / kMarkerFrameTicks);
  if (!In().leftPressed) return;
  // The selection screen has to be captured before LoadHotelLayout replaces the layout it is
  // rendered from.
  DcnRender(&gWorkLayout, &gHotel.selection);
  DcnSetVisible(&gWorkLayout, kDcnTextBox, kMarkerGroup, 0, 0);
  RemoveDrawCallback(HotelDraw);
  AddDrawCallback(HotelRoomDraw);
  LoadHotelLayout(1);
  SetHotelText(-1, nullptr);
  gHotel.crossFade = kCrossFadeTenths;
  // The stored hover refers to the old layout, where the same number stood for another item.
  gHotel.hovered = kDcnNoHit;
  gSubFrameStep = kStepCrossFade;
}

// Counts down from 10 before testing, so the tenth call reaches 0. The redraw asked for then shows
// the room screen without the old picture, and input opens with the next step.
void CrossFadeStep() {
  --gHotel.crossFade;
  DcnSetRedraw(1);
  if (gHotel.crossFade <= 0) gSubFrameStep = kStepRooms;
}

void RoomsStep() {
  switch (HotelRoomInput()) {
    case 0:
      // The player is asked before the money goes, as the shops' cards ask.
      SetTextWithPrice(kMessages[kAskMessage]);
      DcnSetVisible(&gWorkLayout, -1, kAskGroup, -1, 1);
      gHotel.hovered = kDcnNoHit;
      gSubFrameStep = kStepAsk;
      break;
    case 1:
      gSubFrameStep = kStepBackToSelect;
      break;
    case 2:
      // A refused payment leaves the chosen partner in this word, so it is cleared on the way out.
      F()[kFHotelA] = 0;
      gSubFrameStep = kStepFadeOutStart;
      break;
    default:
      break;
  }
}

// Yes pays; no or a right click goes back to the rooms with nothing paid.
void AskStep() {
  int32_t group = kAskGroup;
  const int32_t id = DcnHitTestGroup(&gWorkLayout, 0, 0, &group);
  // Hits in other groups count as no hit, so the rooms and exits behind the question don't react
  // while it is open.
  const int32_t hover = group == kAskGroup ? Hover(group, id) : kDcnNoHit;
  if (hover != gHotel.hovered) {
    gHotel.hovered = hover;
    if (hover != kDcnNoHit) SoundFocusPlay();
  }
  // Yes is acted on first, so it wins if both buttons are pressed in the same step.
  const int yes = hover == Hover(kAskGroup, kAskYes) && In().leftPressed;
  const int no = In().rightPressed || (hover == Hover(kAskGroup, kAskNo) && In().leftPressed);
  if (!yes && !no) return;
  DcnSetVisible(&gWorkLayout, -1, kAskGroup, -1, 0);
  gHotel.hovered = kDcnNoHit;
  if (yes) {
    SoundDecisionPlay();
    ShowPricePanel(0);
    gSubFrameStep = kStepPay;
    return;
  }
  SoundCancelPlay();
  // Takes back the choice HotelRoomInput noted.
  F()[kFHotelA] = 0;
  F()[kFHotelB] = 0;
  SetHotelText(-1, nullptr);
  gSubFrameStep = kStepRooms;
}

// PayHotelRoom does the whole booking, V[0] included, so success just leads to the fade. On
// refusal the message and its panel stay until NoMoneyStep closes them.
void PayStep() {
  if (PayHotelRoom(Partner())) {
    gSubFrameStep = kStepFadeOutStart;
    return;
  }
  SetHotelText(2, nullptr);
  DcnSetVisible(&gWorkLayout, -1, kNoMoneyGroup, -1, 1);
  gSubFrameStep = kStepNoMoney;
}

void NoMoneyStep() {
  int32_t group = kNoMoneyGroup;
  const int32_t id = DcnHitTestGroup(&gWorkLayout, 0, 0, &group);
  // A right click anywhere closes the panel, as does its OK button.
  if (!In().rightPressed && !(id == kNoMoneyOk && group == kNoMoneyGroup && In().leftPressed)) return;
  SetHotelText(-1, nullptr);
  gHotel.hovered = kDcnNoHit;
  DcnSetVisible(&gWorkLayout, -1, kNoMoneyGroup, -1, 0);
  gSubFrameStep = kStepRooms;
}

// Loading the selection layout afresh undoes the hidden buttons and the slid panel. The wheel's
// meshes are still loaded and only its numbers are reset, so it starts at the first candidate
// again, not at the one chosen before.
void BackToSelectStep() {
  RemoveDrawCallback(HotelRoomDraw);
  AddDrawCallback(HotelDraw);
  gHotel.hovered = kDcnNoHit;
  LoadHotelLayout(0);
  SelectFirstCandidate();
  gHotel.wheelShown = 1;
  gSubFrameStep = kStepSelect;
}

const SubFrameScreen kHotelScreen = {"HotelFunc", "InitHotelFunc", InitHotelFunc, ReleaseHotel};

}  // namespace

int InitHotelFunc() {
  SetClipRect(0, 0, kSubFrameScreenW, kSubFrameScreenH);
  F()[kFHotelA] = 0;
  F()[kFHotelB] = 0;
  SetHotelRooms();
  // Ten records a city, the hotel being number 2 of them: city 1 gives record 2, city 3 gives 22.
  // City 0 would give -8, which the next line raises to 0.
  gHotel.record = (GetCityNumber() - 1) * kPlaceRecordsPerCity + kHotelPlaceRecord;
  if (gHotel.record < 0) gHotel.record = 0;
  if (!LoadDataTable(kTableRoomInfo) || !LoadDataTable(kTablePlaceInfo) || !LoadDataTable(kTableHotelMes)) return 0;
  if (!LoadHotelLayout(0)) return 0;
  if (!CreateTargaSurface(&gHotel.selection, 0, 0, kCanvasW, kCanvasH, 24)) return 0;
  gHotel.count = HotelCandidates(gHotel.candidates);
  // Needs SetHotelRooms to have run. With 5 rooms and 5 taken the hotel is full, and an empty
  // candidate list then shuts off the wheel, the arrows and the choice together.
  const int full = F()[kFLevelUpA] <= F()[kFLevelUpB];
  if (full) gHotel.count = 0;
  if (!LoadHotelWheel(gHotel.candidates, gHotel.count)) return 0;
  SelectFirstCandidate();
  if (!gHotel.count) {
    // The layout shows its buttons by itself, so they are hidden when there is nobody to choose;
    // leaving still works.
    DcnSetVisible(&gWorkLayout, -1, kWheelButtons, -1, 0);
    SetHotelText(full ? 5 : 4, nullptr);
  }
  gHotel.wheelShown = 1;
  gHotel.wheelFrame = 0;
  AddDrawCallback(HotelDraw);
  return 1;
}

void ReleaseHotel() {
  // Either callback may be installed, depending on the part the player left from. They go first,
  // before the surfaces, meshes and layout they draw are released.
  RemoveDrawCallback(HotelDraw);
  RemoveDrawCallback(HotelRoomDraw);
  FreeDataTable(kTableRoomInfo);
  FreeDataTable(kTablePlaceInfo);
  FreeDataTable(kTableHotelMes);
  ReleaseTargaSurface(&gHotel.selection);
  ReleaseHotelWheel();
  DcnFree(&gWorkLayout);
  gHotel.count = 0;
  gHotel.wheelShown = 0;
  gHotel.crossFade = 0;
  gFadeMeshVisible = 0;
}

// V[0] starts at 0 and is raised by a paid room, so the result holds whichever way the screen is
// left.
int HotelFunc(int32_t fadeIn, int32_t fadeOut) {
  switch (gSubFrameStep) {
    case kStepInit:
      gScriptScene.V[0] = 0;
      gHotel.hovered = kDcnNoHit;
      return SubFrameInitStep(&kHotelScreen, fadeIn);
    case kStepFadeIn:
      // The system menu is not offered in the hotel.
      if (SubFrameFadeInDone(fadeIn)) gSubFrameStep = kStepSelect;
      return 0;
    case kStepSelect:
      SelectStep();
      return 0;
    case kStepSlide:
      SlideStep();
      return 0;
    case kStepWait:
      WordsStep();
      return 0;
    case kStepWords:
      MarkerStep();
      return 0;
    case kStepCrossFade:
      CrossFadeStep();
      return 0;
    case kStepRooms:
      RoomsStep();
      return 0;
    case kStepAsk:
      AskStep();
      return 0;
    case kStepPay:
      PayStep();
      return 0;
    case kStepNoMoney:
      NoMoneyStep();
      return 0;
    case kStepBackToSelect:
      BackToSelectStep();
      return 0;
    default: {
      const int result = SubFrameCommonStep(&kHotelScreen, fadeIn, fadeOut);
      // A negative result still means running to the caller, so it is reported as 0.
      return result < 0 ? 0 : result;
    }
  }
}
