// The windowed backend on Win32: a borderless pop-up shaped by a region, drawn from a 24-bit DIB
// section with BitBlt, the millisecond clock, mouse and character messages, message boxes.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "platform/win32/win32_internal.h"

// After windows.h: the timer functions.
#include <mmsystem.h>

namespace tessaril::platform {
namespace {

constexpr const wchar_t* kWindowClass = L"TessarilDevice";
constexpr int kWindowLeft = 0;  // where the window opens without a remembered place
constexpr int kWindowTop = 0;
constexpr int kBytesPerPixel = 3;
constexpr UINT kTimerPeriodMs = 1;  // the clock's and Sleep's resolution while the window lives
// A remembered place is taken only if this much of the window (each way) lies on one screen.
constexpr int kMinVisiblePixels = 64;
// Character messages the runtime takes: Latin-1 characters and the control codes its keys make
// (Ctrl+Enter gives line feed, Ctrl+Backspace delete).
constexpr unsigned kFirstPrintable = 32;
constexpr unsigned kLatin1Max = 0xFF;
constexpr unsigned kLineFeed = 10;
constexpr unsigned kDelete = 127;

// Window pixels to picture pixels, rounding down on both sides of zero. Plain division would round
// towards zero, so at zoom 2 a point at -1 would land on picture pixel 0 as if it were inside;
// here it gives -((1 + 1) / 2) = -1, and -3 gives -2.
int Unzoom(int value, int zoom) {
  return value >= 0 ? value / zoom : -((-value + zoom - 1) / zoom);
}

// Codes 32 to 255 pass by the range test alone; below 32 only the listed control codes do, so
// other Ctrl+letter codes are dropped.
bool TakenCharacter(unsigned code) {
  if (code > kLatin1Max) return false;
  if (code >= kFirstPrintable) return true;
  return code == kCharBackspace || code == kCharTab || code == kCharEnter || code == kCharEscape ||
         code == kLineFeed || code == kDelete;
}

// The simulator's keys by their virtual-key codes; 0 for any other key.
int SimulatorKey(WPARAM key) {
  switch (key) {
    case VK_F2:
      return kSimulatorKeyInspect;
    case VK_F5:
      return kSimulatorKeyPause;
    case VK_F6:
      return kSimulatorKeyStep;
    case VK_F9:
      return kSimulatorKeyRecord;
    case VK_F12:
      return kSimulatorKeyScreenshot;
    default:
      return 0;
  }
}

std::wstring Wide(const char* text) {
  // With a length of -1 the count includes the terminating zero, so an empty text gives 1 and a
  // failure gives 0. The string is sized to take that zero and then shortened by one, or its
  // length would include it.
  const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (n <= 0) return L"";
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
  wide.resize(static_cast<std::size_t>(n - 1));
  return wide;
}

// Window messages and the runtime meet in pending_: PollEvent pumps the system's queue, Handle
// turns messages into events at the back, and PollEvent hands them out from the front. Pictures go
// the other way, through the DIB section, which keeps the last picture so that Paint can restore
// the window without the runtime. Coordinates on the runtime's side are unzoomed, those given to
// Windows are zoomed. Windows delivers messages to the thread that made the window, so OpenWindow
// and PollEvent belong on the same thread.
class Win32Backend : public Backend {
 public:
  explicit Win32Backend(int zoom) : zoom_(std::clamp(zoom, 1, 3)), audio_(CreateWin32Audio()) {
    timeBeginPeriod(kTimerPeriodMs);
  }
  ~Win32Backend() override {
    // DestroyWindow calls back into Procedure before it returns, so the window has to go while the
    // members are still alive.
    CloseWindow();
    // Each timeBeginPeriod needs a matching call with the same period.
    timeEndPeriod(kTimerPeriodMs);
  }

  const char* Name() const override { return "win32"; }
  std::string ExecutableFolder() override { return ProgramFolder(); }

  bool OpenWindow(const char* title, int width, int height) override {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!RegisterClassOnce(instance)) return false;
    windowWidth_ = width * zoom_;
    windowHeight_ = height * zoom_;
    // The surface takes its size from windowWidth_ and windowHeight_, so those are set first.
    if (!MakeSurface()) return false;
    const DWORD exStyle = onTop_ ? WS_EX_TOPMOST : 0;
    // `this` travels as the creation parameter, and Procedure picks it up during this very call.
    // The window is made without WS_VISIBLE, so it stays hidden until ShowWindow.
    window_ =
        CreateWindowExW(exStyle, kWindowClass, Wide(title).c_str(), WS_POPUP, kWindowLeft,
                        kWindowTop, windowWidth_, windowHeight_, nullptr, nullptr, instance, this);
    if (window_ == nullptr) {
      std::fprintf(stderr, "Windows: no window could be made (error %lu)\n", GetLastError());
      return false;
    }
    return true;
  }

  void ShowWindow() override {
    if (window_ == nullptr) return;
    // The move comes before the window is shown, so it doesn't appear at the default place and
    // then jump. A place that is no longer on a screen is passed over.
    if (hasPlace_ && Reachable(placeX_, placeY_)) {
      SetWindowPos(window_, nullptr, placeX_, placeY_, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    ::ShowWindow(window_, SW_SHOW);
    // Sends any outstanding WM_PAINT straight to Procedure instead of waiting for the next
    // PollEvent.
    UpdateWindow(window_);
    shown_ = true;
  }

  void CloseWindow() override {
    if (window_ != nullptr) DestroyWindow(window_);
    window_ = nullptr;
    shown_ = false;
    if (memory_ != nullptr) {
      // GDI does not delete a bitmap that is still selected into a device context, so the original
      // one goes back in before the surface is deleted.
      SelectObject(memory_, oldBitmap_);
      DeleteDC(memory_);
    }
    if (surface_ != nullptr) DeleteObject(surface_);
    memory_ = nullptr;
    surface_ = nullptr;
    // The pixels belong to the DIB section and went with it; the null also makes PresentAreas
    // return early.
    pixels_ = nullptr;
  }

  // The count wraps to 0 after about 49.7 days, so intervals should be taken by unsigned
  // subtraction.
  std::uint32_t Milliseconds() override { return timeGetTime(); }

  // Sleeps in steps of the timer period, waking at once when a message arrives.
  void Wait(std::uint32_t ms) override {
    // Events already taken from the system's queue would not wake the wait below, so they must be
    // looked for here.
    if (!pending_.empty()) return;
    // With no handles to wait for, only a message or the timeout ends this, and it may return well
    // before `ms` has passed.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ms, QS_ALLINPUT);
  }

  bool PollEvent(Event* event) override {
    MSG message;
    // Pumps only until some message has produced an event; messages that produce none are
    // dispatched and passed over in the same call. TranslateMessage posts the WM_CHAR for a key
    // press, which a later turn of the loop picks up.
    while (pending_.empty() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (pending_.empty()) return false;
    *event = pending_.front();
    pending_.pop_front();
    return true;
  }

  void Present(const std::uint8_t* bgr, int stride, int width, int height) override {
    const ShapeRect all{0, 0, width, height};
    PresentAreas(bgr, stride, width, height, &all, 1);
  }

  void PresentArea(const std::uint8_t* bgr, int stride, int width, int height, int x, int y, int w,
                   int h) override {
    // ShapeRect holds edges, with right and bottom exclusive, so the size is added to the corner:
    // x 10 and w 5 cover columns 10 to 14.
    const ShapeRect area{x, y, x + w, y + h};
    PresentAreas(bgr, stride, width, height, &area, 1);
  }

  // Writes each rectangle into the DIB section, zoomed, then copies it to the window.
  void PresentAreas(const std::uint8_t* bgr, int stride, int width, int height,
                    const ShapeRect* rects, int count) override {
    if (window_ == nullptr || pixels_ == nullptr) return;
    const HDC dc = GetDC(window_);
    if (dc == nullptr) return;
    for (int i = 0; i < count; ++i) {
      RECT to;
      if (!CopyArea(bgr, stride, width, height, rects[i], &to)) continue;
      // The surface has the window's size, so source and target share the same coordinates.
      BitBlt(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, memory_, to.left, to.top,
             SRCCOPY);
    }
    ReleaseDC(window_, dc);
  }

  // The region is the union of the shape's rectangles, zoomed; the window owns it once set.
  void SetShape(const ShapeRect* rects, int count) override {
    if (window_ == nullptr) return;
    // The region data is one block, the header followed directly by the rectangles: for two of
    // them 32 + 2 x 16 = 64 bytes.
    std::vector<char> data(sizeof(RGNDATAHEADER) + sizeof(RECT) * static_cast<std::size_t>(count));
    auto* region = reinterpret_cast<RGNDATA*>(data.data());
    region->rdh.dwSize = sizeof(RGNDATAHEADER);
    region->rdh.iType = RDH_RECTANGLES;
    region->rdh.nCount = static_cast<DWORD>(count);
    region->rdh.nRgnSize = static_cast<DWORD>(sizeof(RECT) * static_cast<std::size_t>(count));
    region->rdh.rcBound = {0, 0, windowWidth_, windowHeight_};
    auto* out = reinterpret_cast<RECT*>(region->Buffer);
    for (int i = 0; i < count; ++i) {
      const ShapeRect& r = rects[i];
      // Right and bottom are exclusive, so scaling the edges keeps neighbouring rectangles
      // touching: at zoom 2, columns 10 to 20 become 20 to 40.
      out[i] = {r.left * zoom_, r.top * zoom_, r.right * zoom_, r.bottom * zoom_};
    }
    const HRGN shape = ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), region);
    if (shape == nullptr) {
      std::fprintf(stderr, "Windows: the window shape was refused\n");
      return;
    }
    // Windows takes the region over only when the call succeeds; after a failure it is still ours
    // to delete.
    if (SetWindowRgn(window_, shape, TRUE) == 0) DeleteObject(shape);
  }

  // Presses on the case are answered as the caption (WM_NCHITTEST), so Windows moves the
  // window itself and the press never reaches the runtime.
  void BeginWindowDrag() override {}
  // The test is called from WM_NCHITTEST with picture coordinates; while it is null, no part of
  // the picture drags the window.
  void SetDragTest(DragTest test) override { dragTest_ = test; }

  void ShowMessageBox(const char* caption, const char* text) override {
    // Also written out, so that a box nobody sees (a test, a remote session) leaves a trace.
    const std::string line = std::string("[message box] ") + caption + ": " + text + "\n";
    OutputDebugStringA(line.c_str());
    std::fputs(line.c_str(), stderr);
    // Blocks until the box is dismissed, but runs a message loop of its own, so Handle can still
    // be called meanwhile and its events wait in pending_.
    MessageBoxA(window_, text, caption, MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  }

  void DebugOutput(const char* text) override {
    OutputDebugStringA(text);
    std::fputs(text, stderr);
  }

  AudioOutput& Audio() override { return *audio_; }

  bool GetWindowPlace(int* x, int* y) override {
    RECT r;
    // On failure x and y are left untouched. A window not yet shown has no place to report, since
    // a remembered one is applied only by ShowWindow.
    if (window_ == nullptr || !shown_ || GetWindowRect(window_, &r) == 0) return false;
    *x = r.left;
    *y = r.top;
    return true;
  }

  void SetWindowPlace(int x, int y) override {
    placeX_ = x;
    placeY_ = y;
    // Before the window is shown the place is only stored, for ShowWindow to apply; afterwards the
    // window moves at once if the place is reachable.
    hasPlace_ = true;
    if (window_ != nullptr && shown_ && Reachable(x, y)) {
      SetWindowPos(window_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
  }

  void SetOnTop(bool onTop) override {
    // Kept even without a window, because OpenWindow chooses the extended style from it.
    onTop_ = onTop;
    if (window_ == nullptr) return;
    SetWindowPos(window_, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE);
  }

 private:
  static bool RegisterClassOnce(HINSTANCE instance) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    // Registering the same class name twice fails, so a window opened again in this process uses
    // the class already there.
    if (GetClassInfoExW(instance, kWindowClass, &existing) != 0) return true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // Without this style Windows sends no WM_LBUTTONDBLCLK, and the second press would arrive as
    // another single click.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &Win32Backend::Procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // The program's own icon (resource 1), when its resources carry one.
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    wc.lpszClassName = kWindowClass;
    if (RegisterClassExW(&wc) != 0) return true;
    std::fprintf(stderr, "Windows: the window class was refused (error %lu)\n", GetLastError());
    return false;
  }

  // The window's picture: a top-down 24-bit DIB section of the zoomed size, selected into a
  // memory device context that BitBlt copies from.
  bool MakeSurface() {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = windowWidth_;
    info.bmiHeader.biHeight = -windowHeight_;  // negative: the first row is the top one
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    surface_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    memory_ = CreateCompatibleDC(nullptr);
    if (surface_ == nullptr || memory_ == nullptr || bits == nullptr) {
      std::fprintf(stderr, "Windows: no picture for the window could be made\n");
      return false;
    }
    oldBitmap_ = SelectObject(memory_, surface_);
    pixels_ = static_cast<std::uint8_t*>(bits);
    // A zoomed width of 101 pixels takes 303 bytes, which rounds up to a pitch of 304.
    pitch_ = (windowWidth_ * kBytesPerPixel + 3) & ~3;  // DIB rows are 4-byte aligned
    std::fill(pixels_, pixels_ + static_cast<std::size_t>(pitch_) * windowHeight_, 0);
    return true;
  }

  // Copies one rectangle of the picture, clipped and zoomed, into the DIB section; false when
  // nothing of it is left. `to` receives the rectangle in window pixels.
  bool CopyArea(const std::uint8_t* bgr, int stride, int width, int height, const ShapeRect& rect,
                RECT* to) {
    const int x = std::clamp(rect.left, 0, width);
    const int y = std::clamp(rect.top, 0, height);
    // The size is held to the picture's edge and to what the window can show: a rectangle from 90
    // to 120 in a picture 100 wide keeps min(30, 10) = 10 columns. Empty or reversed rectangles
    // come out at 0 or less and are refused below.
    const int w = std::min({rect.right - rect.left, width - x, windowWidth_ / zoom_ - x});
    const int h = std::min({rect.bottom - rect.top, height - y, windowHeight_ / zoom_ - y});
    if (w <= 0 || h <= 0) return false;
    for (int row = 0; row < h; ++row) {
      const std::uint8_t* from = bgr + static_cast<std::size_t>(y + row) * stride + x * 3;
      // Both axes scale: at zoom 2, picture pixel (3, 5) starts in row 10 at byte 3 x 2 x 3 = 18.
      std::uint8_t* line =
          pixels_ + static_cast<std::size_t>((y + row) * zoom_) * pitch_ + x * zoom_ * 3;
      if (zoom_ == 1) {
        std::copy(from, from + w * 3, line);
        continue;
      }
      std::uint8_t* out = line;
      for (int col = 0; col < w; ++col, from += 3) {
        for (int i = 0; i < zoom_; ++i, out += 3) {
          out[0] = from[0];
          out[1] = from[1];
          out[2] = from[2];
        }
      }
      // Only the first of the zoomed rows is built pixel by pixel; the other zoom_ - 1 are copies
      // of it.
      for (int copy = 1; copy < zoom_; ++copy) {
        std::copy(line, line + w * zoom_ * 3, line + static_cast<std::size_t>(copy) * pitch_);
      }
    }
    *to = {x * zoom_, y * zoom_, (x + w) * zoom_, (y + h) * zoom_};
    return true;
  }

  bool Reachable(int x, int y) const {
    const RECT wanted{x, y, x + windowWidth_, y + windowHeight_};
    // Gives the monitor that overlaps the rectangle most, or null when none does.
    const HMONITOR monitor = MonitorFromRect(&wanted, MONITOR_DEFAULTTONULL);
    if (monitor == nullptr) return false;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info) == 0) return false;
    const RECT& b = info.rcWork;
    // Overlap with the work area, which leaves out the taskbar. With a work area ending at 1920, a
    // window at x 1870 has only 50 pixels across and is refused. A gap gives a negative number,
    // which fails as well.
    const long across = std::min(wanted.right, b.right) - std::max(wanted.left, b.left);
    const long down = std::min(wanted.bottom, b.bottom) - std::max(wanted.top, b.top);
    return across >= kMinVisiblePixels && down >= kMinVisiblePixels;
  }

  void PushMouse(EventKind kind, LPARAM where, int clicks) {
    Event e;
    e.kind = kind;
    // The halves are signed: while the mouse is captured, a point left of or above the window is
    // negative, and without the cast -1 would read as 65535.
    e.x = Unzoom(static_cast<short>(LOWORD(where)), zoom_);
    e.y = Unzoom(static_cast<short>(HIWORD(where)), zoom_);
    e.clicks = clicks;
    pending_.push_back(e);
  }

  void Paint() {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window_, &paint);
    if (dc != nullptr && memory_ != nullptr) {
      const RECT& r = paint.rcPaint;
      BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory_, r.left, r.top,
             SRCCOPY);
    }
    // BeginPaint has marked the area as drawn, and each call needs its EndPaint, even when nothing
    // was copied.
    EndPaint(window_, &paint);
  }

  LRESULT Handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        // Capture keeps moves and the release coming when the pointer leaves the window with the
        // button held, so a press gets its kMouseUp.
        SetCapture(window_);
        PushMouse(EventKind::kMouseDown, l, message == WM_LBUTTONDBLCLK ? 2 : 1);
        return 0;
      case WM_LBUTTONUP:
        ReleaseCapture();
        PushMouse(EventKind::kMouseUp, l, 1);
        return 0;
      case WM_MOUSEMOVE:
        PushMouse(EventKind::kMouseMove, l, 1);
        return 0;
      case WM_CHAR: {
        const auto code = static_cast<unsigned>(w);
        if (!TakenCharacter(code)) return 0;
        Event e;
        e.kind = EventKind::kChar;
        e.code = static_cast<int>(code);
        e.shift = GetKeyState(VK_SHIFT) < 0;
        pending_.push_back(e);
        return 0;
      }
      case WM_KEYDOWN:
        // Bit 30 is set when the key was already down, so a held key gives one event and its
        // repeats go to the default handling.
        if (const int key = SimulatorKey(w); key != 0 && (l & (1 << 30)) == 0) {
          Event e;
          e.kind = EventKind::kSimulatorKey;
          e.code = key;
          pending_.push_back(e);
          return 0;
        }
        break;
      case WM_NCHITTEST: {
        const LRESULT hit = DefWindowProcW(window_, message, w, l);
        if (hit != HTCLIENT || dragTest_ == nullptr) return hit;
        // This message carries screen coordinates, unlike the mouse messages above, and they can
        // be negative on a monitor left of or above the main one.
        POINT p{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
        ScreenToClient(window_, &p);
        return dragTest_(Unzoom(p.x, zoom_), Unzoom(p.y, zoom_)) ? HTCAPTION : HTCLIENT;
      }
      case WM_PAINT:
        Paint();
        pending_.push_back(Event{EventKind::kExpose});
        return 0;
      case WM_ERASEBKGND:
        return 1;  // the whole window is painted from the picture
      case WM_CLOSE:
        // Not passed on, since the default handling would destroy the window; it stays until
        // CloseWindow is called.
        pending_.push_back(Event{EventKind::kClose});
        return 0;
      default:
        break;
    }
    return DefWindowProcW(window_, message, w, l);
  }

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(l);
      auto* self = static_cast<Win32Backend*>(create->lpCreateParams);
      // Messages arrive before CreateWindowExW has returned, and Handle works with window_, so it
      // is set here already.
      self->window_ = window;
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32Backend*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages sent ahead of WM_NCCREATE find no backend stored yet and get the default handling.
    if (self == nullptr || self->window_ != window) {
      return DefWindowProcW(window, message, w, l);
    }
    return self->Handle(message, w, l);
  }

  int zoom_ = 1;
  HWND window_ = nullptr;
  HBITMAP surface_ = nullptr;
  HDC memory_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  std::uint8_t* pixels_ = nullptr;
  int pitch_ = 0;
  int windowWidth_ = 0;  // the window's size on the desktop, zoom included
  int windowHeight_ = 0;
  bool shown_ = false;
  bool onTop_ = false;
  bool hasPlace_ = false;
  int placeX_ = kWindowLeft;
  int placeY_ = kWindowTop;
  DragTest dragTest_ = nullptr;
  std::deque<Event> pending_;
  std::unique_ptr<AudioOutput> audio_;
};

}  // namespace

// No window exists yet: OpenWindow makes it hidden and ShowWindow brings it up. A zoom outside 1
// to 3 is clamped.
std::unique_ptr<Backend> CreateWindowBackend(int zoom) {
  return std::make_unique<Win32Backend>(zoom);
}

}  // namespace tessaril::platform
