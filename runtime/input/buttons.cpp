// The button table: two-picture buttons built from a view and a touch area linked to it.
#include "input/buttons.h"

#include "display/views.h"
#include "input/touch.h"
#include "tessaril.h"

namespace tessaril {
namespace {

constexpr const char* kNormalSuffix = "1.png";
constexpr const char* kPressedSuffix = "2.png";

TableInstance<ButtonTable> g_buttons;
ButtonTable& Table() { return g_buttons.Get(); }

void Act(const Button& b) {
  if (b.callback != nullptr) b.callback(b.value);
}

// Release over the button: tested against the normal picture's size at the view's position now.
bool OverButton(const Button& b, int px, int py) {
  const int x = ViewGetx(b.view);
  const int y = ViewGety(b.view);
  return px >= x && px < static_cast<long long>(x) + ImageGetWidth(b.normalImage) && py >= y &&
         py < static_cast<long long>(y) + ImageGetHeight(b.normalImage);
}

// The touch area's callback; its value is the button's handle.
int ButtonHandler(int button, int event, int px, int py) {
  if (button <= 0 || button >= Table().Count()) return 0;
  // A copy: the application's callback may change the table's entry.
  const Button b = Table()[button];
  if (event == kEventDown) {
    ViewSetImage(b.view, b.pressedImage);
    if (b.actsOnPress != 0) Act(b);
  } else if (event == kEventUp) {
    ViewSetImage(b.view, b.normalImage);
    if (b.actsOnPress == 0 && OverButton(b, px, py)) Act(b);
  }
  return 0;
}

int AddButton(const char* baseName, int x, int y, ButtonCallback callback, int value,
              int actsOnPress) {
  const int handle = Table().Add("ButtonAdd");
  if (handle == 0) return 0;
  Button& b = Table()[handle];
  b.callback = callback;
  b.value = value;
  b.actsOnPress = actsOnPress;
  const char* base = baseName != nullptr ? baseName : "";
  char name[kStringBufferBytes];
  StrAppend(name, base, kNormalSuffix);
  b.normalImage = ImageAdd(name);
  StrAppend(name, base, kPressedSuffix);
  b.pressedImage = ImageAdd(name);
  b.view = ViewAdd(b.normalImage, x, y);
  const int touch = TouchAdd(x, y, ImageGetWidth(b.normalImage), ImageGetHeight(b.normalImage),
                             ButtonHandler, handle);
  // A button whose view could not be made keeps its touch area unlinked: slot 0 stands for
  // every failed view and must not move a touch area around.
  if (b.view != 0) SetViewTouchLink(b.view, touch);
  return handle;
}

}  // namespace

int ButtonCount() { return Table().Count(); }

bool IsButtonTouchCallback(TouchCallback callback) { return callback == ButtonHandler; }

void ResetButtonTable() { g_buttons.Reset(); }

}  // namespace tessaril

using tessaril::Table;

int ButtonAdd(const char* baseName, int x, int y, ButtonCallback callback, int value) {
  return tessaril::AddButton(baseName, x, y, callback, value, 0);
}

int ButtonAddOnPress(const char* baseName, int x, int y, ButtonCallback callback, int value) {
  return tessaril::AddButton(baseName, x, y, callback, value, 1);
}

int ButtonSetVisible(int button, int visible) {
  if (!Table().Exists(button, "ButtonSetVisible")) return 0;
  ViewSetVisible(Table()[button].view, visible);
  return button;
}

int ButtonSetxy(int button, int x, int y) {
  if (!Table().Exists(button, "ButtonSetxy")) return 0;
  ViewSetxy(Table()[button].view, x, y);
  return button;
}
