// Hello: a small Tessaril app to start your own from.
//
// A button counts its presses and clicks, an edit field greets the name typed into it (and keeps
// it in Documents/ for the next start), and a ball can be dragged about with the finger. Every
// object is made once in AppStart; the callbacks change them between frames and AppFrame runs
// once a frame. Time is counted in frames (30 a second), never read from a clock, so a run
// driven by a journal gives the same result every time.
#include <algorithm>
#include <cstdio>
#include <string>

#include "tessaril.h"       // everything an app calls
#include "tessaril_host.h"  // only for HostSetStateProvider: the state that tests read

namespace {

// The layout on the 480 x 320 landscape screen; the pictures in Assets/ are drawn to fit it.
constexpr int kButtonX = 20;
constexpr int kButtonY = 64;
constexpr int kFieldX = 20;
constexpr int kFieldY = 166;
constexpr int kFieldWidth = 232;
constexpr int kPanelX = 292;  // the play area painted on the background; the ball stays inside
constexpr int kPanelY = 52;
constexpr int kPanelWidth = 176;
constexpr int kPanelHeight = 256;
constexpr int kBallSize = 56;

constexpr int kWhite = 0xFFFFFF;
constexpr int kDim = 0x9FB3C8;

struct App {
  int frames = 0;
  int presses = 0;
  int counterText = 0;
  int greetingText = 0;
  int frameText = 0;
  int nameField = 0;
  int clickSound = 0;
  int ball = 0;
  int grabX = 0;  // where the finger holds the ball, from the ball's top-left corner
  int grabY = 0;
  std::string state;  // the last state text handed out; it must outlive the call
};
App app;

// Button callback: runs at the button's release, between frames.
int OnPress(int /*value*/) {
  ++app.presses;
  char line[kStringBufferBytes];
  std::snprintf(line, sizeof line, "Presses: %d", app.presses);
  TextSetText(app.counterText, line);
  SoundPlay(app.clickSound);
  return 0;
}

// Touch callback of the ball: event 1 down, 2 move, 3 up; x, y are screen coordinates.
int OnBallTouch(int /*value*/, int event, int x, int y) {
  if (event == 1) {
    app.grabX = x - ViewGetx(app.ball);
    app.grabY = y - ViewGety(app.ball);
    return 0;
  }
  // Follow the finger, kept inside the play area. The touch area is linked to the view, so it
  // moves along with it.
  const int left = std::clamp(x - app.grabX, kPanelX, kPanelX + kPanelWidth - kBallSize);
  const int top = std::clamp(y - app.grabY, kPanelY, kPanelY + kPanelHeight - kBallSize);
  ViewSetxy(app.ball, left, top);
  return 0;
}

void Greet(const char* name) {
  char line[kStringBufferBytes];
  if (name[0] == '\0') {
    std::snprintf(line, sizeof line, "Type a name, then press Enter.");
  } else {
    std::snprintf(line, sizeof line, "Hello, %.90s!", name);  // a text holds 99 characters
  }
  TextSetText(app.greetingText, line);
}

// Edit callback: Enter was typed into the field.
int OnEnter() {
  char name[kStringBufferBytes];
  EditGetText(app.nameField, name);
  Greet(name);
  return 0;
}

// The name saved by the last AppExit, if any, back into the field.
void LoadName() {
  const int file = DocOpen("name.txt");
  if (file == 0) return;  // the first start: nothing saved yet
  char name[kStringBufferBytes] = {};
  DocRead(file, name, sizeof name - 1);
  DocClose(file);
  EditSetText(app.nameField, name);
  Greet(name);
}

void AppendJsonString(std::string& out, const char* text) {
  out += '"';
  for (const char* p = text; *p != '\0'; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      // Control characters and Latin-1 letters as \u00XX, so the text stays valid JSON.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

// The app's state as one JSON object, for `--state FILE` and `--state-at N:FILE`.
const char* StateJson() {
  char name[kStringBufferBytes] = {};
  char greeting[kStringBufferBytes] = {};
  EditGetText(app.nameField, name);
  TextGetText(app.greetingText, greeting);
  char numbers[160];
  std::snprintf(numbers, sizeof numbers,
                "{\"frames\":%d,\"presses\":%d,\"ball\":{\"x\":%d,\"y\":%d},\"name\":", app.frames,
                app.presses, ViewGetx(app.ball), ViewGety(app.ball));
  app.state = numbers;
  AppendJsonString(app.state, name);
  app.state += ",\"greeting\":";
  AppendJsonString(app.state, greeting);
  app.state += '}';
  return app.state.c_str();
}

}  // namespace

void AppStart(void) {
  LandscapeSet();

  // Views are drawn in the order they are made: the background first, the ball last.
  ViewAddFile("background.png", 0, 0);

  const int title = FontAdd("arial", "bold", 24, kWhite);
  const int label = FontAdd("arial", "bold", 20, 0x4A2800);
  const int body = FontAdd("arial", "regular", 18, kWhite);
  const int small = FontAdd("arial", "regular", 14, kDim);
  TextAdd(20, 14, "Hello, Tessaril!", title);

  // ButtonAdd loads button1.png (normal) and button2.png (pressed) and calls OnPress when a
  // press on it is released on it. The label is a text made after it, so it is drawn on top.
  ButtonAdd("button", kButtonX, kButtonY, OnPress, 0);
  TextAdd(kButtonX + 33, kButtonY + 12, "Press me", label);
  app.counterText = TextAdd(kButtonX + 166, kButtonY + 13, "Presses: 0", body);
  app.clickSound = SoundAdd("click.snd");

  // An edit field draws no box of its own: a picture goes under it. A press on it gives it the
  // focus; typed characters go into it, and Enter calls the edit callback.
  TextAdd(kFieldX, kFieldY - 24, "Your name:", body);
  ViewAddFile("field.png", kFieldX, kFieldY);
  app.nameField = EditAdd(kFieldX + 8, kFieldY + 2, kFieldWidth - 16);
  EditSetLabel(app.nameField, "Type it here");
  EditSetCallback(OnEnter);
  app.greetingText = TextAdd(kFieldX, kFieldY + 46, "", body);
  Greet("");

  TextAdd(kPanelX + 8, kPanelY + 6, "Drag the ball", small);
  app.frameText = TextAdd(kFieldX, 292, "Frame 0", small);

  // A view with a touch area linked to it: the area follows the view wherever it moves.
  app.ball = ViewAddFileTouch("ball.png", kPanelX + (kPanelWidth - kBallSize) / 2,
                              kPanelY + (kPanelHeight - kBallSize) / 2, OnBallTouch, 0);

  LoadName();
  HostSetStateProvider(StateJson);
}

void AppFrame(void) {
  ++app.frames;
  char line[kStringBufferBytes];
  std::snprintf(line, sizeof line, "Frame %d", app.frames);
  TextSetText(app.frameText, line);
}

// Called when the user leaves by the home button (or Escape): the place to save.
void AppExit(void) {
  char name[kStringBufferBytes] = {};
  EditGetText(app.nameField, name);
  const int file = DocCreate("name.txt");
  if (file == 0) return;
  DocWrite(file, name, StrLength(name));
  DocClose(file);
}
