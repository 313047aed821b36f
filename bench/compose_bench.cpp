// Composes a busy game-like frame with the runtime and, for comparison, with SDL2's own software
// renderer, and prints both times per frame and their ratio.
//
// The scene: a 480x320 opaque background, 60 sprites of 40x40 with alpha, 18 scaled sprites,
// 2 sprites whose angle changes every frame and 20 translucent ones.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "tessaril.h"
#include "tessaril_host.h"

namespace {

// Both renderers read these figures, so a change alters the two scenes alike. Two values elsewhere
// are tied to them by hand: the literals 19.5 and 20.0 in MakeSprite fit a 40-pixel sprite, and
// the alpha of 128 in SdlScene stands for the 50 percent here.
constexpr int kScreenW = 480;
constexpr int kScreenH = 320;
constexpr int kSprite = 40;
constexpr int kPlainSprites = 60;
constexpr int kScaledSprites = 18;
constexpr int kTurningSprites = 2;
constexpr int kTranslucentSprites = 20;
constexpr int kScaledSize = 64;
constexpr int kTurnPerFrame = 7;
constexpr int kTranslucentPercent = 50;

struct Placement {
  int x, y;
};

// Scatters index i over the screen without random numbers, so both sides get the same layout. The
// remainders keep a 40x40 sprite wholly on screen: i = 10 gives 530 % 440 = 90 and 370 % 280 = 90.
// A scaled sprite can overhang an edge: i = 60 gives y = 260, and 260 + 64 passes 320.
Placement Place(int i) {
  return {(i * 53) % (kScreenW - kSprite), (i * 37) % (kScreenH - kSprite)};
}

// A soft-edged ball with an alpha plane, and a gradient background.
SDL_Surface* MakeSprite() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSprite, kSprite, 32, SDL_PIXELFORMAT_RGBA32);
  auto* px = static_cast<Uint8*>(s->pixels);
  for (int y = 0; y < kSprite; ++y) {
    for (int x = 0; x < kSprite; ++x) {
      // 19.5 is the midpoint of pixels 0 to 39, so d reaches 1 at a radius of 20 pixels. In the
      // corners d is about 1.38, which still keeps the red and green below within a byte.
      const double d = std::hypot(x - 19.5, y - 19.5) / 20.0;
      Uint8* p = px + y * s->pitch + x * 4;
      p[0] = static_cast<Uint8>(200 - 100 * d);
      p[1] = static_cast<Uint8>(80 + 60 * d);
      p[2] = 40;
      // Opaque up to d = 0.8, then a linear fall to zero at the rim: d = 0.9 gives about 127. This
      // ring makes the renderers blend partial alpha, not just copy or skip.
      p[3] = static_cast<Uint8>(d >= 1 ? 0 : d > 0.8 ? 255 * (1 - d) / 0.2 : 255);
    }
  }
  return s;
}

SDL_Surface* MakeBackground() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 24, SDL_PIXELFORMAT_RGB24);
  auto* px = static_cast<Uint8*>(s->pixels);
  for (int y = 0; y < kScreenH; ++y) {
    for (int x = 0; x < kScreenW; ++x) {
      Uint8* p = px + y * s->pitch + x * 3;
      // Halving keeps the gradient within a byte, as x / 2 ends at 239 and y / 2 at 159.
      p[0] = static_cast<Uint8>(x / 2);
      p[1] = static_cast<Uint8>(y / 2);
      p[2] = 120;
    }
  }
  return s;
}

std::string g_folder;

void WriteAssets() {
  // The trailing slash matters, because file names are appended to this string directly.
  g_folder = (std::filesystem::temp_directory_path() / "tessaril-compose-bench/").string();
  std::filesystem::create_directories(g_folder + "Assets");
  SDL_Surface* sprite = MakeSprite();
  SDL_Surface* background = MakeBackground();
  IMG_SavePNG(sprite, (g_folder + "Assets/sprite.png").c_str());
  IMG_SavePNG(background, (g_folder + "Assets/background.png").c_str());
  SDL_FreeSurface(sprite);
  SDL_FreeSurface(background);
}

int g_turning[kTurningSprites];
int g_angle = 0;

}  // namespace

// Builds the scene once. The index n runs on through all four groups, giving the 100 sprites the
// places 0 to 99; SdlFrame counts in the same order, so the groups must stay in step there.
void AppStart(void) {
  LandscapeSet();
  ViewAddFile("background.png", 0, 0);
  const int sprite = ImageAdd("sprite.png");
  int n = 0;
  for (int i = 0; i < kPlainSprites; ++i, ++n) ViewAdd(sprite, Place(n).x, Place(n).y);
  for (int i = 0; i < kScaledSprites; ++i, ++n) {
    ViewSetSize(ViewAdd(sprite, Place(n).x, Place(n).y), kScaledSize, kScaledSize);
  }
  for (int i = 0; i < kTurningSprites; ++i, ++n)
    g_turning[i] = ViewAdd(sprite, Place(n).x, Place(n).y);
  for (int i = 0; i < kTranslucentSprites; ++i, ++n) {
    ViewSetAlpha(ViewAdd(sprite, Place(n).x, Place(n).y), kTranslucentPercent);
  }
}

void AppFrame(void) {
  g_angle += kTurnPerFrame;
  for (int view : g_turning) ViewSetRotate(view, g_angle);
}

void AppExit(void) {}

namespace {

// Starting and stopping the host stay outside the loop, so only frames are timed. The library may
// call this function several times while it settles the iteration count, and g_angle carries on
// between calls.
void BM_TessarilFrame(benchmark::State& state) {
  HostStartHeadless(g_folder.c_str());
  for (auto _ : state) HostRunFrames(1);
  HostShutdown();
}

// One frame of the same scene through SDL's renderer (a function of its own for profilers).
__attribute__((noinline)) void SdlFrame(SDL_Renderer* renderer, SDL_Texture* background,
                                        SDL_Texture* sprite, SDL_Texture* translucent, int angle) {
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, background, nullptr, nullptr);
  int n = 0;
  for (int i = 0; i < kPlainSprites; ++i, ++n) {
    const SDL_Rect r{Place(n).x, Place(n).y, kSprite, kSprite};
    SDL_RenderCopy(renderer, sprite, nullptr, &r);
  }
  for (int i = 0; i < kScaledSprites; ++i, ++n) {
    const SDL_Rect r{Place(n).x, Place(n).y, kScaledSize, kScaledSize};
    SDL_RenderCopy(renderer, sprite, nullptr, &r);
  }
  for (int i = 0; i < kTurningSprites; ++i, ++n) {
    const SDL_Rect r{Place(n).x, Place(n).y, kSprite, kSprite};
    // The null centre turns the sprite about the middle of r.
    SDL_RenderCopyEx(renderer, sprite, nullptr, &r, angle, nullptr, SDL_FLIP_NONE);
  }
  for (int i = 0; i < kTranslucentSprites; ++i, ++n) {
    const SDL_Rect r{Place(n).x, Place(n).y, kSprite, kSprite};
    SDL_RenderCopy(renderer, translucent, nullptr, &r);
  }
  // SDL may queue the draw calls above; presenting flushes them, so their work falls inside the
  // timed frame.
  SDL_RenderPresent(renderer);
}

// The SDL side of the comparison: a 32-bit software target and the scene's textures.
struct SdlScene {
  SdlScene() {
    target = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_RGB888);
    renderer = SDL_CreateSoftwareRenderer(target);
    SDL_Surface* spriteSurface = MakeSprite();
    SDL_Surface* backgroundSurface = MakeBackground();
    sprite = SDL_CreateTextureFromSurface(renderer, spriteSurface);
    // The alpha modulation belongs to the texture, so the translucent sprites need one of their
    // own beside the opaque sprite's.
    translucent = SDL_CreateTextureFromSurface(renderer, spriteSurface);
    background = SDL_CreateTextureFromSurface(renderer, backgroundSurface);
    SDL_FreeSurface(spriteSurface);
    SDL_FreeSurface(backgroundSurface);
    SDL_SetTextureBlendMode(sprite, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(translucent, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(translucent, 128);
  }
  // The textures go before the renderer that owns them, and the renderer before the surface it
  // draws into.
  ~SdlScene() {
    SDL_DestroyTexture(sprite);
    SDL_DestroyTexture(translucent);
    SDL_DestroyTexture(background);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }
  void Frame() {
    // The angle is in degrees, and 7 shares no factor with 360, so a turn repeats only after 360
    // frames.
    angle += kTurnPerFrame;
    SdlFrame(renderer, background, sprite, translucent, angle);
    benchmark::DoNotOptimize(target->pixels);
  }
  SDL_Surface* target;
  SDL_Renderer* renderer;
  SDL_Texture* sprite;
  SDL_Texture* translucent;
  SDL_Texture* background;
  int angle = 0;
};

void BM_SdlSoftwareRendererFrame(benchmark::State& state) {
  SdlScene scene;
  for (auto _ : state) scene.Frame();
}

// Other work on the machine only ever adds time: the least time per frame over many short
// batches, taken alternately for both, is the steadiest figure for the ratio.
void PrintInterleavedMinimum() {
  constexpr int kRounds = 40;
  constexpr int kFramesPerBatch = 10;
  HostStartHeadless(g_folder.c_str());
  SdlScene scene;
  // Large starting values, so that the first batch on each side replaces them. Index 0 is the
  // runtime and index 1 is SDL.
  double best[2] = {1e30, 1e30};
  for (int round = 0; round < kRounds; ++round) {
    for (int side = 0; side < 2; ++side) {
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < kFramesPerBatch; ++i) {
        if (side == 0)
          HostRunFrames(1);
        else
          scene.Frame();
      }
      const std::chrono::duration<double, std::micro> spent =
          std::chrono::steady_clock::now() - start;
      // A batch of 10 frames taking 5000 us counts as 500 us per frame.
      best[side] = std::min(best[side], spent.count() / kFramesPerBatch);
    }
  }
  HostShutdown();
  std::printf(
      "least time per frame over %d alternating batches: tessaril %.1f us, SDL %.1f us, "
      "ratio %.2f\n",
      kRounds, best[0], best[1], best[0] / best[1]);
}

// Keeps each benchmark's time per iteration so that main can print the ratio.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // The adjusted time is in the unit the benchmark was registered with, so both registrations
    // must stay in microseconds for the text main prints. A later run of the same name overwrites
    // the earlier one.
    for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

BENCHMARK(BM_TessarilFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SdlSoftwareRendererFrame)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  WriteAssets();
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Looking up a name that did not run, such as one left out by a filter, yields 0; the test below
  // then skips the ratio and avoids dividing by zero.
  const double ours = reporter.times["BM_TessarilFrame"];
  const double sdl = reporter.times["BM_SdlSoftwareRendererFrame"];
  if (ours > 0 && sdl > 0) {
    std::printf("tessaril frame %.1f us, SDL software renderer frame %.1f us, ratio %.2f\n", ours,
                sdl, ours / sdl);
  }
  PrintInterleavedMinimum();
  // Comes last because each host start before it is given this folder.
  std::filesystem::remove_all(g_folder);
  return 0;
}
