// Keyboard translation for the SDL backend: text input as Latin-1 bytes, control keys as codes.
#include "platform/sdl/sdl_internal.h"

namespace tessaril::platform {
namespace {

constexpr int kBackspace = 8;
constexpr int kCtrlBackspace = 127;
constexpr int kTab = 9;
constexpr int kEnter = 13;
constexpr int kCtrlEnter = 10;
constexpr int kEscape = 27;
constexpr int kLatin1Max = 0xFF;

bool ShiftHeld() { return (SDL_GetModState() & KMOD_SHIFT) != 0; }

void Push(std::deque<Event>* out, int code) {
  Event e;
  e.kind = EventKind::kChar;
  e.code = code;
  e.shift = ShiftHeld();
  out->push_back(e);
}

// Decodes UTF-8 and keeps the code points that Latin-1 can hold.
void PushText(const char* text, std::deque<Event>* out) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0) {
    int cp = 0;
    int extra = 0;
    if (*p < 0x80) {
      cp = *p;
    } else if ((*p & 0xE0) == 0xC0) {
      cp = *p & 0x1F;
      extra = 1;
    } else if ((*p & 0xF0) == 0xE0) {
      cp = *p & 0x0F;
      extra = 2;
    } else {
      cp = *p & 0x07;
      extra = 3;
    }
    ++p;
    for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p) cp = (cp << 6) | (*p & 0x3F);
    if (cp <= kLatin1Max) Push(out, cp);
  }
}

int ControlCode(const SDL_Keysym& key) {
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  switch (key.sym) {
    case SDLK_BACKSPACE:
      return ctrl ? kCtrlBackspace : kBackspace;
    case SDLK_TAB:
      return kTab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return ctrl ? kCtrlEnter : kEnter;
    case SDLK_ESCAPE:
      return kEscape;
    default:
      break;
  }
  if (!ctrl) return -1;
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return key.sym - SDLK_a + 1;
  if (key.sym == SDLK_LEFTBRACKET) return 27;
  if (key.sym == SDLK_BACKSLASH) return 28;
  if (key.sym == SDLK_RIGHTBRACKET) return 29;
  return -1;
}

}  // namespace

bool TranslateKeyboard(const SDL_Event& sdl, std::deque<Event>* out) {
  if (sdl.type == SDL_TEXTINPUT) {
    const SDL_Keymod mod = SDL_GetModState();
    const bool altOnly = (mod & KMOD_ALT) != 0 && (mod & KMOD_CTRL) == 0;
    if (!altOnly) PushText(sdl.text.text, out);
    return true;
  }
  if (sdl.type == SDL_KEYDOWN) {
    const int code = ControlCode(sdl.key.keysym);
    if (code >= 0) Push(out, code);
    return true;
  }
  return sdl.type == SDL_KEYUP || sdl.type == SDL_TEXTEDITING;
}

}  // namespace tessaril::platform
