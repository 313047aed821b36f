// Keyboard translation for the SDL backend: text input as Latin-1 bytes, control keys as codes,
// and the simulator's own function keys.
#include "platform/sdl/sdl_internal.h"

namespace tessaril::platform {
namespace {

constexpr int kCtrlBackspace = 127;
constexpr int kCtrlEnter = 10;
constexpr unsigned kLatin1Max = 0xFF;

void Push(std::deque<Event>* out, int code, bool shift) {
  Event e;
  e.kind = EventKind::kChar;
  e.code = code;
  e.shift = shift;
  out->push_back(e);
}

// Decodes UTF-8 and keeps the code points that Latin-1 can hold. Stray continuation bytes,
// cut-off sequences and overlong forms are skipped rather than turned into wrong characters.
void PushText(const char* text, bool shift, std::deque<Event>* out) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0) {
    const unsigned lead = *p++;
    unsigned cp = 0;
    int extra = 0;
    unsigned smallest = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      cp = lead & 0x1F;
      extra = 1;
      smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      cp = lead & 0x0F;
      extra = 2;
      smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      cp = lead & 0x07;
      extra = 3;
      smallest = 0x10000;
    } else {
      continue;
    }
    int got = 0;
    for (; got < extra && (*p & 0xC0) == 0x80; ++got, ++p) cp = (cp << 6) | (*p & 0x3F);
    if (got != extra || cp < smallest) continue;
    if (cp <= kLatin1Max) Push(out, static_cast<int>(cp), shift);
  }
}

int ControlCode(const SDL_Keysym& key) {
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  switch (key.sym) {
    case SDLK_BACKSPACE:
      return ctrl ? kCtrlBackspace : kCharBackspace;
    case SDLK_TAB:
      return kCharTab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return ctrl ? kCtrlEnter : kCharEnter;
    case SDLK_ESCAPE:
      return kCharEscape;
    default:
      break;
  }
  if (!ctrl) return -1;
  // Ctrl with a letter or a bracket key gives the ASCII control code: the low five bits of the
  // key's character (Ctrl+A 1 to Ctrl+Z 26, Ctrl+[ 27, Ctrl+\ 28, Ctrl+] 29).
  constexpr int kControlCodeBits = 0x1F;
  const bool letter = key.sym >= SDLK_a && key.sym <= SDLK_z;
  const bool bracket =
      key.sym == SDLK_LEFTBRACKET || key.sym == SDLK_BACKSLASH || key.sym == SDLK_RIGHTBRACKET;
  if (letter || bracket) return key.sym & kControlCodeBits;
  return -1;
}

// The simulator's own keys, or -1. They make no character message, so the application never
// sees them; a held key does not repeat its action.
int SimulatorKeyCode(const SDL_KeyboardEvent& key) {
  if (key.repeat != 0) return -1;
  switch (key.keysym.sym) {
    case SDLK_F2:
      return kSimulatorKeyInspect;
    case SDLK_F5:
      return kSimulatorKeyPause;
    case SDLK_F6:
      return kSimulatorKeyStep;
    case SDLK_F9:
      return kSimulatorKeyRecord;
    case SDLK_F12:
      return kSimulatorKeyScreenshot;
    default:
      return -1;
  }
}

}  // namespace

bool TranslateKeyboard(const SDL_Event& sdl, std::deque<Event>* out) {
  if (sdl.type == SDL_TEXTINPUT) {
    const SDL_Keymod mod = SDL_GetModState();
    const bool altOnly = (mod & KMOD_ALT) != 0 && (mod & KMOD_CTRL) == 0;
    if (!altOnly) PushText(sdl.text.text, (mod & KMOD_SHIFT) != 0, out);
    return true;
  }
  if (sdl.type == SDL_KEYDOWN) {
    if (const int key = SimulatorKeyCode(sdl.key); key >= 0) {
      Event e;
      e.kind = EventKind::kSimulatorKey;
      e.code = key;
      out->push_back(e);
      return true;
    }
    const int code = ControlCode(sdl.key.keysym);
    if (code >= 0) Push(out, code, (sdl.key.keysym.mod & KMOD_SHIFT) != 0);
    return true;
  }
  return sdl.type == SDL_KEYUP || sdl.type == SDL_TEXTEDITING;
}

}  // namespace tessaril::platform
