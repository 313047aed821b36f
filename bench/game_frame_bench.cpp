// The busiest frame the game really draws, composed by the runtime and, for comparison, by
// SDL2's software renderer from the same views: the game is replayed from a journal up to the
// chosen frame, then that frame's view list is drawn over and over by both.
//
// Usage: game_frame_bench FOLDER JOURNAL FRAME
//   FOLDER holds the game's Assets/; the journal is replayed headless up to FRAME.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "display/compose.h"
#include "display/images.h"
#include "display/turn_cache.h"
#include "display/views.h"
#include "tessaril_host.h"

namespace {

constexpr int kScreenW = 480;
constexpr int kScreenH = 320;
constexpr int kRounds = 60;
constexpr int kFramesPerBatch = 10;
constexpr int kOpaque = 255;
constexpr int kPercent = 100;

// One visible view as SDL draws it: a texture made from the view's picture once, then copied
// to the view's rectangle each frame (turned or faded as the view is).
struct SdlView {
  SDL_Texture* texture = nullptr;
  SDL_Rect rect{};
  int angle = 0;
};

SDL_Surface* SurfaceOf(const tessaril::platform::Picture& p) {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, p.width, p.height, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < p.height; ++y) {
    auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    const std::uint8_t* src = p.pixels.data() + static_cast<std::size_t>(y) * p.stride;
    for (int x = 0; x < p.width; ++x, src += 3) {
      const Uint32 rgb = static_cast<Uint32>(src[2]) << 16 | src[1] << 8 | src[0];
      Uint32 a = kOpaque;
      if (p.HasAlpha()) a = p.alpha[static_cast<std::size_t>(y) * p.width + x];
      if (p.hasKey && rgb == p.key) a = 0;
      dst[x] = a << 24 | rgb;
    }
  }
  return s;
}

// Text views are drawn by SDL as a blended box of the text's size, as an SDL program would keep
// a rendered string in a texture.
SDL_Surface* TextBox(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, 0x80FFFFFF);
  return s;
}

std::vector<SdlView> CaptureViews(SDL_Renderer* renderer) {
  std::vector<SdlView> views;
  for (int handle = 1; handle < tessaril::ViewCount(); ++handle) {
    const tessaril::View& v = tessaril::ViewAt(handle);
    if (!v.visible) continue;
    SDL_Surface* surface =
        v.textRecord != 0 ? TextBox(v.width, v.height) : SurfaceOf(tessaril::ImagePicture(v.image));
    SdlView out;
    out.texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
    if (v.alpha < kOpaque) SDL_SetTextureAlphaMod(out.texture, static_cast<Uint8>(v.alpha));
    out.rect = {v.x, v.y, v.width, v.height};
    out.angle = v.angle;
    views.push_back(out);
  }
  return views;
}

__attribute__((noinline)) void SdlFrame(SDL_Renderer* renderer, const std::vector<SdlView>& views) {
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, kOpaque);
  SDL_RenderClear(renderer);
  for (const SdlView& v : views) {
    if (v.angle != 0) {
      SDL_RenderCopyEx(renderer, v.texture, nullptr, &v.rect, v.angle, nullptr, SDL_FLIP_NONE);
    } else {
      SDL_RenderCopy(renderer, v.texture, nullptr, &v.rect);
    }
  }
  SDL_RenderPresent(renderer);
}

// With KEEP_TURNED set, turned views keep their copies: the cost of drawing alone, without the
// turning that the game's spinning pieces need every frame.
const bool g_keepTurned = std::getenv("KEEP_TURNED") != nullptr;

// With COLD_TURNS set, the shared turned copies are forgotten as well: every turn is made
// afresh, as in the first turning cycle of a piece of a kind.
const bool g_coldTurns = std::getenv("COLD_TURNS") != nullptr;

// Our composition of the same frame. Views that turn in play take another copy each frame (the
// game changes their angle every frame), so their own copies are dropped first; in steady play
// the shared turned copy of that picture and angle is found. The composed screen is forgotten
// first, so that the whole frame is drawn as SDL draws it, not only what changed since the last
// run (nothing, as it is the same frame).
__attribute__((noinline)) void OurFrame() {
  tessaril::ForgetComposedScreen();
  for (int handle = 1; handle < tessaril::ViewCount(); ++handle) {
    tessaril::View& v = tessaril::ViewAt(handle);
    if (v.visible && v.angle != 0 && !g_keepTurned) v.rotatedImage = -1;
  }
  if (g_coldTurns) tessaril::ClearTurnCache();
  tessaril::ClearScreen();
  tessaril::DrawViews();
}

struct Counts {
  int visible = 0, turned = 0, scaled = 0, faded = 0, texts = 0;
};

Counts Describe() {
  Counts c;
  for (int handle = 1; handle < tessaril::ViewCount(); ++handle) {
    const tessaril::View& v = tessaril::ViewAt(handle);
    if (!v.visible) continue;
    ++c.visible;
    if (v.textRecord != 0) ++c.texts;
    if (v.angle != 0) ++c.turned;
    if (v.alpha < kOpaque) ++c.faded;
    const auto& p = tessaril::ImagePicture(v.image);
    if (v.textRecord == 0 && (p.width != v.width || p.height != v.height)) ++c.scaled;
  }
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s FOLDER JOURNAL FRAME\n", argv[0]);
    return 2;
  }
  const int frame = std::atoi(argv[3]);
  if (!HostReplayJournal(argv[2])) {
    std::fprintf(stderr, "game_frame_bench: %s\n", HostJournalError());
    return 2;
  }
  if (!HostStartHeadless(argv[1])) return 1;
  HostRunFrames(frame);
  const Counts c = Describe();
  std::printf("frame %d: %d visible views (%d turned, %d scaled, %d translucent, %d texts)\n",
              frame, c.visible, c.turned, c.scaled, c.faded, c.texts);

  SDL_Surface* target =
      SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  const std::vector<SdlView> views = CaptureViews(renderer);
  // Other work on the machine only ever adds time: the least time per frame over many short
  // batches, taken alternately for both, is the steadiest figure for the ratio.
  double best[2] = {1e30, 1e30};
  for (int round = 0; round < kRounds; ++round) {
    for (int side = 0; side < 2; ++side) {
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < kFramesPerBatch; ++i) {
        if (side == 0) {
          OurFrame();
        } else {
          SdlFrame(renderer, views);
        }
      }
      const std::chrono::duration<double, std::micro> spent =
          std::chrono::steady_clock::now() - start;
      best[side] = std::min(best[side], spent.count() / kFramesPerBatch);
    }
  }
  std::printf(
      "least time per frame over %d alternating batches: tessaril %.1f us, SDL %.1f us, "
      "ratio %.2f\n",
      kRounds, best[0], best[1], best[0] / best[1]);
  std::printf("(target: ratio at most 0.40; %d%% of SDL's time)\n",
              static_cast<int>(best[0] / best[1] * kPercent + 0.5));
  for (const SdlView& v : views) SDL_DestroyTexture(v.texture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
  HostShutdown();
  return 0;
}
