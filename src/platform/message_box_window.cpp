// The message box window: its layout, its picture in the Japanese face, and its modal loop.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/glyphs.h"
#include "platform/input.h"
#include "platform/input_internal.h"
#include "platform/message_box.h"
#include "platform/message_box_internal.h"
#include "platform/sjis.h"
#include "platform/window_internal.h"

namespace {

MessageBoxDrawnHook gDrawnHook = nullptr;

constexpr int kMargin = 20;
constexpr int kMaxTextWidth = 640;
constexpr int kButtonWidth = 96, kButtonHeight = 28, kButtonGap = 12;
constexpr unsigned kFace = 0xF0F0F0, kInk = 0x000000, kButtonFace = 0xE1E1E1, kButtonEdge = 0xADADAD,
                   kFocusEdge = 0x0078D7, kFooter = 0xE6E6E6;

struct Button {
  int answer;
  const char* label;  // Shift-JIS
  int x, y;
};

struct Glyph {
  GlyphMetrics metrics;
  std::vector<unsigned char> coverage;  // 0..64, rows padded to 4 bytes
};

struct BoxLayout {
  GlyphFont* font;
  GlyphTextMetrics fontMetrics;
  std::vector<std::string> lines;  // Shift-JIS, one a row
  std::vector<Button> buttons;
  int cancelAnswer;
  int width, height, lineHeight, footerTop;
};

bool LoadGlyph(GlyphFont* font, unsigned code, Glyph* glyph) {
  int32_t size = GlyphGetOutline(font, code, kGlyphGray8, &glyph->metrics, 0, nullptr);
  if (size == kGlyphError) return false;
  glyph->coverage.assign((size_t)size, 0);
  if (size > 0 && GlyphGetOutline(font, code, kGlyphGray8, &glyph->metrics, (uint32_t)size, glyph->coverage.data()) == kGlyphError)
    return false;
  return true;
}

int Advance(GlyphFont* font, unsigned code) {
  GlyphMetrics m = {};
  if (GlyphGetOutline(font, code, kGlyphGray8, &m, 0, nullptr) == kGlyphError) return 0;
  return m.cellIncX;
}

int TextWidth(GlyphFont* font, const std::string& sjis) {
  int width = 0;
  const char* p = sjis.data();
  const char* end = p + sjis.size();
  while (p < end) {
    int length = 1;
    width += Advance(font, SjisNextChar(p, end, &length));
    p += length;
  }
  return width;
}

// The text's rows: its own line breaks, and a break wherever a row would grow past the width.
std::vector<std::string> BreakLines(GlyphFont* font, const std::string& sjis) {
  std::vector<std::string> lines(1);
  int width = 0;
  const char* p = sjis.data();
  const char* end = p + sjis.size();
  while (p < end) {
    int length = 1;
    unsigned code = SjisNextChar(p, end, &length);
    if (code == '\r') {
      p += length;
      continue;
    }
    if (code == '\n') {
      lines.emplace_back();
      width = 0;
      p += length;
      continue;
    }
    int advance = Advance(font, code);
    if (width + advance > kMaxTextWidth && !lines.back().empty()) {
      lines.emplace_back();
      width = 0;
    }
    lines.back().append(p, (size_t)length);
    width += advance;
    p += length;
  }
  return lines;
}

bool MakeLayout(const std::string& sjisText, unsigned style, BoxLayout* box) {
  LogFont request = {};
  request.height = 16;
  request.weight = 400;
  request.charSet = 128;  // Shift-JIS
  std::strcpy(request.faceName, "ＭＳ ゴシック");
  box->font = GlyphFontCreate(&request);
  if (!box->font) return false;
  GlyphFontGetMetrics(box->font, &box->fontMetrics);
  box->lineHeight = box->fontMetrics.height + 4;
  box->lines = BreakLines(box->font, sjisText);

  switch (style & 0xF) {
    case kMbOkCancel:
      box->buttons = {{kIdOk, "OK", 0, 0}, {kIdCancel, "キャンセル", 0, 0}};
      box->cancelAnswer = kIdCancel;
      break;
    case kMbYesNo:
      box->buttons = {{kIdYes, "はい(Y)", 0, 0}, {kIdNo, "いいえ(N)", 0, 0}};
      box->cancelAnswer = kIdNo;
      break;
    default:
      box->buttons = {{kIdOk, "OK", 0, 0}};
      box->cancelAnswer = kIdOk;
      break;
  }
  int textWidth = 0;
  for (const std::string& line : box->lines) textWidth = std::max(textWidth, TextWidth(box->font, line));
  int buttonsWidth = (int)box->buttons.size() * (kButtonWidth + kButtonGap) - kButtonGap;
  box->width = std::max({textWidth, buttonsWidth, 200}) + 2 * kMargin;
  box->footerTop = kMargin + (int)box->lines.size() * box->lineHeight + kMargin;
  box->height = box->footerTop + kButtonHeight + 2 * 12;
  int x = box->width - kMargin - buttonsWidth;
  for (Button& b : box->buttons) {
    b.x = x;
    b.y = box->footerTop + 12;
    x += kButtonWidth + kButtonGap;
  }
  return true;
}

void FillRect(MessageBoxPicture* pic, int x, int y, int w, int h, unsigned colour) {
  for (int row = std::max(0, y); row < std::min(pic->height, y + h); ++row)
    for (int col = std::max(0, x); col < std::min(pic->width, x + w); ++col) pic->pixels[(size_t)row * pic->width + col] = colour;
}

void FrameRect(MessageBoxPicture* pic, int x, int y, int w, int h, int thickness, unsigned colour) {
  FillRect(pic, x, y, w, thickness, colour);
  FillRect(pic, x, y + h - thickness, w, thickness, colour);
  FillRect(pic, x, y, thickness, h, colour);
  FillRect(pic, x + w - thickness, y, thickness, h, colour);
}

unsigned Blend(unsigned under, unsigned over, int coverage) {
  unsigned out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    int a = (int)(under >> shift) & 255, b = (int)(over >> shift) & 255;
    out |= (unsigned)((a * (64 - coverage) + b * coverage) / 64) << shift;
  }
  return out;
}

// Draws a Shift-JIS text with its top-left corner at x, y.
void DrawText(MessageBoxPicture* pic, GlyphFont* font, const GlyphTextMetrics& fm, const std::string& sjis, int x, int y) {
  int baseline = y + fm.ascent;
  const char* p = sjis.data();
  const char* end = p + sjis.size();
  while (p < end) {
    int length = 1;
    Glyph glyph;
    if (LoadGlyph(font, SjisNextChar(p, end, &length), &glyph)) {
      const GlyphMetrics& m = glyph.metrics;
      int pitch = ((int)m.blackBoxX + 3) & ~3;
      if (!glyph.coverage.empty()) {
        for (int row = 0; row < (int)m.blackBoxY; ++row) {
          int py = baseline - m.originY + row;
          if (py < 0 || py >= pic->height) continue;
          for (int col = 0; col < (int)m.blackBoxX; ++col) {
            int px = x + m.originX + col;
            int c = std::min<int>(glyph.coverage[(size_t)row * pitch + col], 64);
            if (px < 0 || px >= pic->width || c == 0) continue;
            unsigned& dst = pic->pixels[(size_t)py * pic->width + px];
            dst = Blend(dst, kInk, c);
          }
        }
      }
      x += m.cellIncX;
    }
    p += length;
  }
}

void DrawBox(const BoxLayout& box, int focus, int pressed, MessageBoxPicture* pic) {
  pic->width = box.width;
  pic->height = box.height;
  pic->pixels.assign((size_t)box.width * box.height, kFace);
  int y = kMargin;
  for (const std::string& line : box.lines) {
    DrawText(pic, box.font, box.fontMetrics, line, kMargin, y + 2);
    y += box.lineHeight;
  }
  FillRect(pic, 0, box.footerTop, box.width, box.height - box.footerTop, kFooter);
  for (int i = 0; i < (int)box.buttons.size(); ++i) {
    const Button& b = box.buttons[i];
    FillRect(pic, b.x, b.y, kButtonWidth, kButtonHeight, i == pressed ? kButtonEdge : kButtonFace);
    FrameRect(pic, b.x, b.y, kButtonWidth, kButtonHeight, i == focus ? 2 : 1, i == focus ? kFocusEdge : kButtonEdge);
    int labelWidth = TextWidth(box.font, b.label);
    DrawText(pic, box.font, box.fontMetrics, b.label, b.x + (kButtonWidth - labelWidth) / 2,
             b.y + (kButtonHeight - box.fontMetrics.height) / 2);
  }
}

int ButtonAt(const BoxLayout& box, int x, int y) {
  for (int i = 0; i < (int)box.buttons.size(); ++i) {
    const Button& b = box.buttons[i];
    if (x >= b.x && x < b.x + kButtonWidth && y >= b.y && y < b.y + kButtonHeight) return i;
  }
  return -1;
}

// A key's effect: the answer it gives (0 none), the focus moved on the way.
int AnswerForKey(const BoxLayout& box, int vk, int* focus) {
  int count = (int)box.buttons.size();
  switch (vk) {
    case kVkReturn:
    case kVkSpace: return box.buttons[*focus].answer;
    case kVkEscape: return box.cancelAnswer;
    case kVkLeft: *focus = (*focus + count - 1) % count; return 0;
    case kVkRight:
    case kVkTab: *focus = (*focus + 1) % count; return 0;
    default: break;
  }
  for (const Button& b : box.buttons) {
    if ((vk == 'Y' && b.answer == kIdYes) || (vk == 'N' && b.answer == kIdNo)) return b.answer;
  }
  return 0;
}

void Present(SDL_Window* window, const MessageBoxPicture& pic) {
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (!target) return;
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned*>(pic.pixels.data()), pic.width, pic.height,
                                                            32, pic.width * 4, SDL_PIXELFORMAT_XRGB8888);
  if (source) {
    SDL_BlitSurface(source, nullptr, target, nullptr);
    SDL_FreeSurface(source);
  }
  SDL_UpdateWindowSurface(window);
  // Should the desktop have drawn the surface through GL after all, the game's device gets its
  // context back at once: its paints while the box is open, and everything after, draw there.
  WindowGlContextRestore();
  if (gDrawnHook) gDrawnHook(pic);
}

}  // namespace

bool MessageBoxTestHooked() { return gDrawnHook != nullptr; }

void MessageBoxTestSetDrawnHook(MessageBoxDrawnHook hook) { gDrawnHook = hook; }

int ShowDrawnMessageBox(const std::string& sjisText, const std::string& utf8Title, unsigned style) {
  if (!EnsureVideo()) return 0;
  // The picture goes to the window system as it stands. An accelerated window surface would draw
  // through a GL context of its own, made current on this thread in place of the game's device.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  BoxLayout box = {};
  if (!MakeLayout(sjisText, style, &box)) return 0;
  SDL_Window* owner = WindowSdlHandle();
  int display = owner ? std::max(0, SDL_GetWindowDisplayIndex(owner)) : 0;
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_SKIP_TASKBAR;
  if (style & kMbSystemModal) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  SDL_Window* window = SDL_CreateWindow(utf8Title.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                                        SDL_WINDOWPOS_CENTERED_DISPLAY(display), box.width, box.height, flags);
  if (!window) {
    GlyphFontDelete(box.font);
    return 0;
  }
  WindowSetDesktopTitle(window, utf8Title);
  if (owner) SDL_SetWindowModalFor(window, owner);
  SDL_ShowWindow(window);
  SDL_RaiseWindow(window);
  const Uint32 boxId = SDL_GetWindowID(window);

  int focus = 0, pressed = -1, answer = 0;
  MessageBoxPicture picture;
  DrawBox(box, focus, pressed, &picture);
  Present(window, picture);
  // What is meant for the game (posted messages, the quit) waits until the box has gone.
  std::vector<SDL_Event> later;
  while (!answer) {
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, 100)) continue;
    int before = focus, pressedBefore = pressed;
    bool repaint = false;
    bool key = false, down = false;
    int vk = InputEventKey(e, &down);
    if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
      // The box takes the keys wherever the desktop sends them (most often to the box itself): it
      // is the one thing that can answer.
      vk = VirtualKeyFromSdl(e.key.keysym.scancode, e.key.keysym.sym, 1);
      down = e.type == SDL_KEYDOWN;
      key = true;
    } else if (e.type == TypedKeyEventType() && e.type != 0) {
      key = true;
    }
    if (key) {
      if (down && vk) answer = AnswerForKey(box, vk, &focus);
    } else if (e.type == SDL_WINDOWEVENT) {
      if (e.window.windowID == boxId) {
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) answer = box.cancelAnswer;
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) repaint = true;
      } else if (EventIsForWindow(e.window.windowID)) {
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) DeliverMessage(kWmPaint, 0, 0);
      } else {
        later.push_back(e);
      }
    } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
      if (e.button.windowID == boxId && e.button.button == SDL_BUTTON_LEFT) {
        int at = ButtonAt(box, e.button.x, e.button.y);
        if (e.type == SDL_MOUSEBUTTONDOWN) {
          pressed = at;
          if (at >= 0) focus = at;
        } else {
          if (at >= 0 && at == pressed) answer = box.buttons[at].answer;
          pressed = -1;
        }
      }
      // Clicks on the game window go nowhere while the box is open.
    } else if (e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEWHEEL || e.type == SDL_TEXTINPUT ||
               e.type == SDL_TEXTEDITING) {
      // Nothing for the game while the box is open.
    } else if (e.type == SDL_QUIT) {
      // A quit signal: the box is closed as by its close button, and the quit then ends the game
      // as it does when no box is open.
      answer = box.cancelAnswer;
      later.push_back(e);
    } else {
      later.push_back(e);
    }
    if (!answer && (repaint || focus != before || pressed != pressedBefore)) {
      DrawBox(box, focus, pressed, &picture);
      Present(window, picture);
    }
  }
  SDL_DestroyWindow(window);
  GlyphFontDelete(box.font);
  // The keyboard goes back to the game's window: without a window manager nobody else would give
  // it back, and the keys would go nowhere.
  if (owner) {
    SDL_RaiseWindow(owner);
    SDL_SetWindowInputFocus(owner);
  }
  WindowGlContextRestore();
  for (SDL_Event& e : later) SDL_PushEvent(&e);
  // Where the box was, the game's picture comes back.
  DeliverMessage(kWmPaint, 0, 0);
  return answer;
}
