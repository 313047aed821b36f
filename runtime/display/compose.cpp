// Frame composition: draws the visible views in order where the screen changed, shows the result.
#include "display/compose.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "core/runtime.h"
#include "display/changed_areas.h"
#include "display/dirty_tiles.h"
#include "display/images.h"
#include "display/overlay.h"
#include "display/turn_cache.h"
#include "display/views.h"
#include "tessaril.h"
#include "text/text_internal.h"

namespace tessaril {
namespace {

constexpr int kOpaque = 255;
// Views scaled larger than this draw by scaling each frame instead of keeping a copy.
constexpr long long kMaxScaledCopyPixels = 1024 * 1024;
// Kept lists of a picture's drawn tiles beyond this many are all dropped and made again.
constexpr std::size_t kMostKeptTileLists = 512;

using TileList = std::shared_ptr<const std::vector<ClipRect>>;

// What one view puts on the screen in a frame: the drawing's inputs, enough to tell whether the
// next frame draws the same pixels there.
struct Placed {
  bool drawn = false;  // visible and drawing something on the screen
  bool text = false;   // a text window, drawn by its font
  TextLook look;
  int view = 0;
  const platform::Picture* picture = nullptr;
  int image = 0;
  unsigned generation = 0;
  bool handedOut = false;  // the app holds the picture's bytes and may change them at any time
  int angle = 0;
  int alpha = kOpaque;
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  ClipRect bounds{0, 0, 0, 0};  // the part of the screen it covers
  TileList drawnTiles;          // where in the picture it draws anything; null: all of bounds
};

// A picture drawn at its own size is told by these; the list of its drawn tiles is kept.
using TileKey = std::tuple<const platform::Picture*, int, unsigned, int, int, int>;

struct Composition {
  Surface screen;
  Surface window;
  bool clearPending = false;
  // The screen holds exactly what `shown` draws over black, inside `shownClip`: a frame then
  // redraws only where its views draw otherwise.
  bool screenKnown = false;
  ClipRect shownClip{0, 0, 0, 0};
  std::vector<Placed> shown;  // by view handle
  std::vector<Placed> placing;
  std::vector<int> drawing;  // the handles of this frame's views that draw anything
  // The handles whose entries were filled in `shown` and in `placing`: only those are emptied
  // when the list is used again, instead of the whole list each frame.
  std::vector<int> shownFilled;
  std::vector<int> placingFilled;
  std::map<TileKey, TileList> tileLists;
  DirtyTiles redrawn;  // where this frame draws the screen again
  // Where the screen changed since it was last copied into the window; whole when not known.
  DirtyTiles uncopied;
  bool uncopiedWhole = true;
  // Where the window's picture of the screen changed since it was last sent; whole when not
  // known, as after the skin was painted over it. Otherwise the window holds, at the screen's
  // place, exactly what was sent: copying compares with it and copies only what differs.
  std::vector<platform::ShapeRect> unsent;
  bool unsentWhole = true;
  Rect copiedScreen{0, 0, 0, 0};  // where the screen was copied into the window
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

bool SameLook(const TextLook& a, const TextLook& b) {
  return a.x == b.x && a.y == b.y && a.colour == b.colour && a.font == b.font &&
         a.fontHeight == b.fontHeight && a.text == b.text;
}

bool SameDrawing(const Placed& a, const Placed& b) {
  if (a.drawn != b.drawn) return false;
  if (!a.drawn) return true;
  if (a.text != b.text) return false;
  if (a.text) return SameLook(a.look, b.look);
  return !a.handedOut && !b.handedOut && a.picture == b.picture && a.image == b.image &&
         a.generation == b.generation && a.angle == b.angle && a.alpha == b.alpha && a.x == b.x &&
         a.y == b.y && a.w == b.w && a.h == b.h;
}

// The part of the screen inside the given edges; the edges are wide, as a place near the ends of
// int plus a size must not overflow.
ClipRect Within(long long left, long long top, long long right, long long bottom,
                const ClipRect& screen) {
  const auto clamp = [](long long v, int lo, int hi) {
    return static_cast<int>(std::min<long long>(std::max<long long>(v, lo), hi));
  };
  return {clamp(left, screen.left, screen.right), clamp(top, screen.top, screen.bottom),
          clamp(right, screen.left, screen.right), clamp(bottom, screen.top, screen.bottom)};
}

bool Empty(const ClipRect& r) { return r.left >= r.right || r.top >= r.bottom; }

bool Overlap(const ClipRect& a, const ClipRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The turned copy of the view's picture, made when its angle differs from its copy's angle or
// when its picture changed since; copies are shared through the turn cache.
const platform::Picture& TurnedCopy(View& v, const platform::Picture& picture) {
  const unsigned generation = ImageGeneration(v.image);
  if (v.rotated == nullptr || v.angle != v.copyAngle || v.rotatedImage != v.image ||
      v.rotatedGeneration != generation) {
    v.rotated = TurnedPicture(v.image, v.angle, picture);
    v.translucency.clear();  // made from the former copy
    v.copyAngle = v.angle;
    v.rotatedImage = v.image;
    v.rotatedGeneration = generation;
  }
  return *v.rotated;
}

// A turned view is centred where the picture would stand unturned.
void PlaceTurned(View& v, const platform::Picture& picture, Placed* p) {
  const platform::Picture& turned = TurnedCopy(v, picture);
  p->picture = &turned;
  // Places near the ends of int wrap as 32-bit words instead of overflowing.
  p->x = static_cast<int>(static_cast<unsigned>(v.x) +
                          static_cast<unsigned>(picture.width / 2 - turned.width / 2));
  p->y = static_cast<int>(static_cast<unsigned>(v.y) +
                          static_cast<unsigned>(picture.height / 2 - turned.height / 2));
  const bool sized = v.width != picture.width;
  p->w = sized ? v.width : turned.width;
  p->h = sized ? v.height : turned.height;
}

void PlacePicture(View& v, const platform::Picture& picture, Placed* p) {
  if (v.angle != 0) {
    PlaceTurned(v, picture, p);
    return;
  }
  p->x = v.x;
  p->y = v.y;
  p->w = v.width;
  p->h = v.height;
  const bool resized =
      v.width > 0 && v.height > 0 && (v.width != picture.width || v.height != picture.height);
  const bool copied = resized && static_cast<long long>(v.width) * v.height <= kMaxScaledCopyPixels;
  p->picture = copied ? &ScaledCopy(v, picture) : &picture;
}

// Where a picture drawn at its own size draws anything: most sprites are largely transparent,
// and a moving one changes only the tiles it draws in. Null where all of its bounds count.
TileList DrawnTilesOf(const Placed& p, int w, int h) {
  const platform::Picture& picture = *p.picture;
  if (p.handedOut || w != picture.width || h != picture.height) return nullptr;
  if (!picture.HasAlpha() && !picture.hasKey) return nullptr;
  std::map<TileKey, TileList>& lists = Surfaces().tileLists;
  const TileKey key{p.picture, p.image, p.generation, p.angle, w, h};
  const auto found = lists.find(key);
  if (found != lists.end()) return found->second;
  if (lists.size() >= kMostKeptTileLists) lists.clear();
  TileList list = std::make_shared<const std::vector<ClipRect>>(DrawnTiles(picture));
  lists.emplace(key, list);
  return list;
}

// What the view draws this frame, making its scaled or turned copy when it needs a new one.
Placed Place(int handle, const ClipRect& screen) {
  View& v = ViewAt(handle);
  Placed p;
  p.view = handle;
  if (v.textRecord != 0) {
    p.text = true;
    p.drawn = LookOfTextRecord(v.textRecord, &p.look);
    const platform::NativeFont::Extent& e = p.look.cover;
    p.bounds = Within(e.left, e.top, e.right, e.bottom, screen);
    return p;
  }
  if (v.image < 0 || v.image >= ImageCount()) return p;
  const platform::Picture& picture = ImagePicture(v.image);
  if (picture.Empty()) return p;
  p.image = v.image;
  p.generation = ImageGeneration(v.image);
  p.handedOut = ImageHandedOut(v.image) != 0;
  p.angle = v.angle;
  p.alpha = v.alpha;
  PlacePicture(v, picture, &p);
  // As the drawing does: nothing for a size of 0, the picture's own size for a negative one.
  if (p.w == 0 || p.h == 0 || p.picture->Empty()) return p;
  const int w = p.w < 0 ? p.picture->width : p.w;
  const int h = p.h < 0 ? p.picture->height : p.h;
  p.bounds =
      Within(p.x, p.y, static_cast<long long>(p.x) + w, static_cast<long long>(p.y) + h, screen);
  p.drawn = !Empty(p.bounds);
  if (p.drawn) p.drawnTiles = DrawnTilesOf(p, w, h);
  return p;
}

// Draws a picture that has a list of drawn tiles only inside those of its tiles that meet the
// clip: elsewhere it draws nothing, and a large, mostly transparent picture (a layer of clouds
// over the whole screen) is then not even read there.
void DrawInDrawnTiles(const Placed& p, const std::uint8_t* alpha, const ClipRect& clip) {
  const std::vector<ClipRect>& tiles = *p.drawnTiles;
  const long long top = static_cast<long long>(clip.top) - p.y;
  const long long bottom = static_cast<long long>(clip.bottom) - p.y;
  // The runs are in rows from the top: skip the rows that end above the clip.
  auto t = std::lower_bound(tiles.begin(), tiles.end(), top,
                            [](const ClipRect& run, long long y) { return run.bottom <= y; });
  const long long x = p.x, y = p.y;
  for (; t != tiles.end() && t->top < bottom; ++t) {
    const ClipRect piece = Within(x + t->left, y + t->top, x + t->right, y + t->bottom, clip);
    if (Empty(piece)) continue;
    DrawPicture(*p.picture, alpha, Surfaces().screen, p.x, p.y, p.w, p.h, piece);
  }
}

void Draw(const Placed& p, const ClipRect& clip) {
  if (!Overlap(p.bounds, clip)) return;
  if (p.text) {
    DrawTextLook(p.look, Surfaces().screen, clip);
    return;
  }
  View& v = ViewAt(p.view);
  const std::uint8_t* alpha = v.alpha < kOpaque ? Translucency(v, *p.picture) : nullptr;
  if (p.drawnTiles != nullptr) {
    DrawInDrawnTiles(p, alpha, clip);
    return;
  }
  DrawPicture(*p.picture, alpha, Surfaces().screen, p.x, p.y, p.w, p.h, clip);
}

}  // namespace

void ResetComposition() { Surfaces() = Composition(); }

void CreateSurfaces() {
  Composition& c = Surfaces();
  c.window.Create(kWindowSize, kWindowSize);
  c.screen.Create(kScreenSurfaceSize, kScreenSurfaceSize);
  c.screenKnown = false;
  c.uncopiedWhole = c.unsentWhole = true;
}

Surface& ScreenSurface() { return Surfaces().screen; }
Surface& WindowSurface() { return Surfaces().window; }

void SetWindowSurfaceSize(int width, int height) {
  Surfaces().window.width = width;
  Surfaces().window.height = height;
  Surfaces().unsentWhole = true;
}

void ForgetComposedScreen() { Surfaces().screenKnown = false; }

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

bool FirstViewCoversScreen() {
  const Rect& rect = CurrentGeometry().screen;
  for (int view = 1; view < ViewCount(); ++view) {
    if (ViewAt(view).visible == 0) continue;
    return CoversScreenOpaquely(ViewAt(view), rect);
  }
  return false;
}

bool SameClip(const ClipRect& a, const ClipRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Marks where a view draws: the tiles of its picture that draw anything, or all its bounds.
void MarkDrawn(const Placed& p, const ClipRect& whole, DirtyTiles* tiles) {
  if (p.drawnTiles == nullptr) {
    tiles->Mark(p.bounds);
    return;
  }
  for (const ClipRect& t : *p.drawnTiles) {
    const long long x = p.x, y = p.y;
    tiles->Mark(Within(x + t.left, y + t.top, x + t.right, y + t.bottom, whole));
  }
}

// Marks where this frame's views draw otherwise than the last frame's: both places of every
// view whose drawing changed.
void FindChanges(const std::vector<Placed>& before, const std::vector<Placed>& now,
                 const ClipRect& whole, DirtyTiles* tiles) {
  const Placed nothing;
  const std::size_t n = std::max(before.size(), now.size());
  for (std::size_t i = 0; i < n; ++i) {
    const Placed& a = i < before.size() ? before[i] : nothing;
    const Placed& b = i < now.size() ? now[i] : nothing;
    if (SameDrawing(a, b)) continue;
    if (a.drawn) MarkDrawn(a, whole, tiles);
    if (b.drawn) MarkDrawn(b, whole, tiles);
  }
}

void Redraw(const ClipRect& r, bool clear) {
  Composition& c = Surfaces();
  Surface& screen = c.screen;
  const int right = std::min(r.right, screen.capacityWidth);
  if (clear && r.left >= 0 && right > r.left) {
    for (int y = std::max(r.top, 0); y < r.bottom && y < screen.capacityHeight; ++y) {
      std::memset(screen.Row(y) + static_cast<std::size_t>(r.left) * 3, 0,
                  static_cast<std::size_t>(right - r.left) * 3);
    }
  }
  for (const int view : c.drawing) Draw(c.placing[static_cast<std::size_t>(view)], r);
}

}  // namespace

void DrawViews() {
  Composition& c = Surfaces();
  const bool clear = c.clearPending;
  c.clearPending = false;
  const ClipRect whole = ScreenClip();
  for (const int view : c.placingFilled) c.placing[static_cast<std::size_t>(view)] = Placed();
  c.placingFilled.clear();
  c.placing.resize(static_cast<std::size_t>(std::max(ViewCount(), 1)));
  c.drawing.clear();
  for (int view = 1; view < ViewCount(); ++view) {
    if (ViewAt(view).visible == 0) continue;
    Placed& p = c.placing[static_cast<std::size_t>(view)];
    p = Place(view, whole);
    c.placingFilled.push_back(view);
    if (p.drawn) c.drawing.push_back(view);
  }
  c.redrawn.Reset(whole.right, whole.bottom);
  if (clear && c.screenKnown && SameClip(whole, c.shownClip)) {
    FindChanges(c.shown, c.placing, whole, &c.redrawn);
  } else {
    c.redrawn.MarkAll();
  }
  const bool cleared = clear && !FirstViewCoversScreen();
  for (const ClipRect& r : c.redrawn.Rects()) Redraw(r, cleared);
  std::swap(c.shown, c.placing);
  std::swap(c.shownFilled, c.placingFilled);
  // Without a clear the views were drawn over what was there: the screen is no longer known.
  c.screenKnown = clear;
  c.shownClip = whole;
  if (!c.uncopiedWhole) c.uncopied.Add(c.redrawn);
}

void CopyScreenToWindow() {
  Composition& c = Surfaces();
  const Rect& screen = CurrentGeometry().screen;
  const bool moved = screen.x != c.copiedScreen.x || screen.y != c.copiedScreen.y ||
                     screen.width != c.copiedScreen.width || screen.height != c.copiedScreen.height;
  if (c.uncopiedWhole || moved) {
    c.uncopied.Reset(screen.width, screen.height);
    c.uncopied.MarkAll();
    c.unsentWhole = true;
  }
  for (const ClipRect& r : c.uncopied.Rects()) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (c.unsentWhole) {
      CopyRect(c.screen, r.left, r.top, w, h, c.window, screen.x + r.left, screen.y + r.top);
    } else {
      CopyChangedRows(c.screen, r.left, r.top, w, h, c.window, screen.x + r.left, screen.y + r.top,
                      &c.unsent);
    }
  }
  c.uncopied.Reset(screen.width, screen.height);
  c.uncopiedWhole = false;
  c.copiedScreen = screen;
}

namespace {

// The composition when there is a window to show it in and a picture to show; null otherwise.
Composition* Presentable() {
  if (!HaveBackend() || Surfaces().window.pixels.empty()) return nullptr;
  return &Surfaces();
}

}  // namespace

void PresentWindow() {
  Composition* const presentable = Presentable();
  if (presentable == nullptr) return;
  Composition& c = *presentable;
  const Surface& window = c.window;
  const Surface& shown = OverlayActive() ? WindowWithOverlay(window) : window;
  CurrentBackend().Present(shown.pixels.data(), shown.stride, shown.width, shown.height);
  // The next frame sends its screen whole, which also covers an overlay now shown over it.
  c.unsent.clear();
  c.unsentWhole = true;
}

void PresentScreen() {
  Composition* const presentable = Presentable();
  if (presentable == nullptr) return;
  Composition& c = *presentable;
  const Surface& window = c.window;
  if (OverlayActive()) {
    PresentWindow();  // the overlay and the recording dot lie outside the screen
    return;
  }
  // Only what changed since the last frame is sent: on most frames a few moving things.
  if (c.unsentWhole) {
    const Rect& s = CurrentGeometry().screen;
    c.unsent.assign(1, {s.x, s.y, s.x + s.width, s.y + s.height});
  }
  c.unsentWhole = false;
  LimitRectangles(&c.unsent);
  if (!c.unsent.empty()) {
    CurrentBackend().PresentAreas(window.pixels.data(), window.stride, window.width, window.height,
                                  c.unsent.data(), static_cast<int>(c.unsent.size()));
  }
  c.unsent.clear();
}

void PaintWindow() {
  Composition& c = Surfaces();
  if (c.window.pixels.empty()) return;
  CopyPicture(SkinPicture(), c.window, 0, 0);
  // The skin covers the screen's place: the next frame copies the screen whole.
  c.uncopiedWhole = true;
  PresentWindow();
}

}  // namespace tessaril
