// Frame composition: clears the screen, draws the visible views in order, shows the result.
#include "display/compose.h"

#include <cstring>

#include "display/changed_areas.h"
#include "display/images.h"
#include "display/overlay.h"
#include "display/turn_cache.h"
#include "display/views.h"
#include "shell/device.h"
#include "shell/runtime.h"
#include "tessaril.h"

namespace tessaril {
namespace {

constexpr int kOpaque = 255;
// Views scaled larger than this draw by scaling each frame instead of keeping a copy.
constexpr long long kMaxScaledCopyPixels = 1024 * 1024;

struct Composition {
  Surface screen;
  Surface window;
  bool clearPending = false;
  ChangedAreas presented;  // the application screen as the window last showed it
};

Composition& Surfaces() {
  static auto* surfaces = new Composition();
  return *surfaces;
}

ClipRect ScreenClip() {
  const Rect& screen = CurrentGeometry().screen;
  return {0, 0, screen.width, screen.height};
}

// Each byte of the alpha plane (all 255 without one) becomes (b * alpha + 128) / 255, in the
// view's own buffer, so that an image shown by several views is never changed.
const std::uint8_t* Translucency(View& v, const platform::Picture& picture) {
  const std::size_t n = static_cast<std::size_t>(picture.width) * picture.height;
  // The buffer depends only on the picture's alpha plane and the view's alpha: while neither
  // changed, last frame's buffer is the same one.
  const auto source = picture.HasAlpha() ? picture.alpha.data() : nullptr;
  if (v.translucencySource == source && v.translucencyAlpha == v.alpha &&
      v.translucency.size() == n && v.translucencyGeneration == ImageGeneration(v.image) &&
      !v.translucency.empty()) {
    return v.translucency.data();
  }
  v.translucencySource = source;
  v.translucencyAlpha = v.alpha;
  v.translucencyGeneration = ImageGeneration(v.image);
  v.translucency.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const int b = picture.HasAlpha() ? picture.alpha[i] : kOpaque;
    v.translucency[i] = static_cast<std::uint8_t>((b * v.alpha + 128) / kOpaque);
  }
  return v.translucency.data();
}

void DrawPlain(View& v, const platform::Picture& picture, int x, int y, int w, int h) {
  const std::uint8_t* alpha = v.alpha < kOpaque ? Translucency(v, picture) : nullptr;
  DrawPicture(picture, alpha, Surfaces().screen, x, y, w, h, ScreenClip());
}

// A view drawn at another size than its picture's keeps a copy scaled to that size, made again
// when the size or the picture changes. Nearest-neighbour sampling makes drawing the copy at
// its own size exactly the same as scaling the picture while drawing, only cheaper per frame.
const platform::Picture& ScaledCopy(View& v, const platform::Picture& picture) {
  const unsigned generation = ImageGeneration(v.image);
  if (v.scaledImage != v.image || v.scaledGeneration != generation || v.scaled.width != v.width ||
      v.scaled.height != v.height) {
    ScalePicture(picture, v.width, v.height, &v.scaled);
    v.scaledImage = v.image;
    v.scaledGeneration = generation;
    v.translucency.clear();  // made from another picture
  }
  return v.scaled;
}

// The view takes a turned copy when its angle differs from its copy's angle, or when its
// picture changed since; copies are shared through the turn cache.
void DrawRotated(View& v, const platform::Picture& picture) {
  const unsigned generation = ImageGeneration(v.image);
  if (v.rotated == nullptr || v.angle != v.copyAngle || v.rotatedImage != v.image ||
      v.rotatedGeneration != generation) {
    v.rotated = TurnedPicture(v.image, v.angle, picture);
    v.translucency.clear();  // made from the former copy
    v.copyAngle = v.angle;
    v.rotatedImage = v.image;
    v.rotatedGeneration = generation;
  }
  const platform::Picture& turned = *v.rotated;
  // Places near the ends of int wrap as 32-bit words instead of overflowing.
  const int left = static_cast<int>(static_cast<unsigned>(v.x) +
                                    static_cast<unsigned>(picture.width / 2 - turned.width / 2));
  const int top = static_cast<int>(static_cast<unsigned>(v.y) +
                                   static_cast<unsigned>(picture.height / 2 - turned.height / 2));
  if (v.width != picture.width) {
    DrawPlain(v, turned, left, top, v.width, v.height);
  } else {
    DrawPlain(v, turned, left, top, turned.width, turned.height);
  }
}

void DrawView(int handle) {
  View& v = ViewAt(handle);
  if (v.textRecord != 0) {
    TextWinDraw(v.textRecord);
    return;
  }
  if (v.image < 0 || v.image >= ImageCount()) return;
  const platform::Picture& picture = ImagePicture(v.image);
  if (picture.Empty()) return;
  if (v.angle != 0) {
    DrawRotated(v, picture);
    return;
  }
  if (v.width > 0 && v.height > 0 && (v.width != picture.width || v.height != picture.height) &&
      static_cast<long long>(v.width) * v.height <= kMaxScaledCopyPixels) {
    DrawPlain(v, ScaledCopy(v, picture), v.x, v.y, v.width, v.height);
    return;
  }
  DrawPlain(v, picture, v.x, v.y, v.width, v.height);
}

}  // namespace

void ResetComposition() { Surfaces() = Composition(); }

void CreateSurfaces() {
  Surfaces().window.Create(kWindowSize, kWindowSize);
  Surfaces().screen.Create(kScreenSurfaceSize, kScreenSurfaceSize);
}

Surface& ScreenSurface() { return Surfaces().screen; }
Surface& WindowSurface() { return Surfaces().window; }

void SetWindowSurfaceSize(int width, int height) {
  Surfaces().window.width = width;
  Surfaces().window.height = height;
}

// The clear of the frame step takes effect when the views are drawn (nothing can look at the
// screen in between), and is left out when the first view drawn covers the whole screen with
// opaque pixels anyway: the picture is the same either way.
void ClearScreen() { Surfaces().clearPending = true; }

namespace {

bool CoversScreenOpaquely(const View& v, const Rect& screen) {
  if (v.textRecord != 0 || v.angle != 0 || v.alpha < kOpaque) return false;
  if (v.image < 0 || v.image >= ImageCount()) return false;
  const platform::Picture& picture = ImagePicture(v.image);
  if (picture.Empty() || picture.HasAlpha() || picture.hasKey) return false;
  return v.width > 0 && v.height > 0 && v.x <= 0 && v.y <= 0 &&
         static_cast<long long>(v.x) + v.width >= screen.width &&
         static_cast<long long>(v.y) + v.height >= screen.height;
}

void ClearPending() {
  Composition& c = Surfaces();
  if (!c.clearPending) return;
  c.clearPending = false;
  const Rect& rect = CurrentGeometry().screen;
  for (int view = 1; view < ViewCount(); ++view) {
    if (ViewAt(view).visible == 0) continue;
    if (CoversScreenOpaquely(ViewAt(view), rect)) return;
    break;
  }
  for (int y = 0; y < rect.height && y < c.screen.capacityHeight; ++y) {
    std::memset(c.screen.Row(y), 0, static_cast<std::size_t>(rect.width) * 3);
  }
}

}  // namespace

void DrawViews() {
  ClearPending();
  for (int view = 1; view < ViewCount(); ++view) {
    if (ViewAt(view).visible != 0) DrawView(view);
  }
}

void CopyScreenToWindow() {
  const Rect& screen = CurrentGeometry().screen;
  CopyRect(Surfaces().screen, 0, 0, screen.width, screen.height, Surfaces().window, screen.x,
           screen.y);
}

void PresentWindow() {
  if (!HaveBackend()) return;
  Surface& window = Surfaces().window;
  if (window.pixels.empty()) return;
  const Surface& shown = OverlayActive() ? WindowWithOverlay(window) : window;
  CurrentBackend().Present(shown.pixels.data(), shown.stride, shown.width, shown.height);
  // The next frame sends its screen whole, which also covers an overlay now shown over it.
  Surfaces().presented.Forget();
}

void PresentScreen() {
  if (!HaveBackend()) return;
  Surface& window = Surfaces().window;
  if (window.pixels.empty()) return;
  if (OverlayActive()) {
    PresentWindow();  // the overlay and the recording dot lie outside the screen
    return;
  }
  // Only what changed since the last frame is sent: on most frames a few moving things.
  const std::vector<platform::ShapeRect>& changed =
      Surfaces().presented.Find(window, CurrentGeometry().screen);
  if (changed.empty()) return;
  CurrentBackend().PresentAreas(window.pixels.data(), window.stride, window.width, window.height,
                                changed.data(), static_cast<int>(changed.size()));
}

void PaintWindow() {
  if (Surfaces().window.pixels.empty()) return;
  CopyPicture(SkinPicture(), Surfaces().window, 0, 0);
  PresentWindow();
}

}  // namespace tessaril
