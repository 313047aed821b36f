// Turned copies of the images' pictures, shared by every view and kept within a fixed budget.
//
// Spinning things turn by fixed steps, and many views show the same picture: a copy made for one
// view at one angle serves every later frame and view at that angle, so turning, the costliest
// drawing step, happens once per picture and angle instead of once per view and frame.
#include "display/turn_cache.h"

#include <list>
#include <map>
#include <tuple>

#include "display/draw.h"
#include "display/images.h"
#include "display/views.h"

namespace tessaril {
namespace {

struct Key {
  int image;
  unsigned generation;
  unsigned handedOut;
  int turn;  // 0 to 359
  bool operator<(const Key& o) const {
    return std::tie(image, generation, handedOut, turn) <
           std::tie(o.image, o.generation, o.handedOut, o.turn);
  }
};

struct Entry {
  Key key;
  std::shared_ptr<const platform::Picture> picture;
  std::size_t bytes;
};

struct TurnCache {
  std::list<Entry> entries;  // most recently used first
  std::map<Key, std::list<Entry>::iterator> index;
  std::size_t bytes = 0;
};

TurnCache& Cache() {
  static auto* cache = new TurnCache();
  return *cache;
}

std::size_t PictureBytes(const platform::Picture& p) { return p.pixels.size() + p.alpha.size(); }

void DropOldest(TurnCache& c) {
  c.bytes -= c.entries.back().bytes;
  c.index.erase(c.entries.back().key);
  c.entries.pop_back();
}

}  // namespace

std::shared_ptr<const platform::Picture> TurnedPicture(int image, int degrees,
                                                       const platform::Picture& source) {
  TurnCache& c = Cache();
  const Key key{image, ImageGeneration(image), ImageHandedOut(image), TurnOf(degrees)};
  const auto found = c.index.find(key);
  if (found != c.index.end()) {
    c.entries.splice(c.entries.begin(), c.entries, found->second);
    return found->second->picture;
  }
  auto turned = std::make_shared<platform::Picture>();
  RotatePicture(source, degrees, turned.get());
  CountRotation();
  const std::size_t bytes = PictureBytes(*turned);
  if (bytes > kTurnCacheLargestCopyBytes) return turned;
  while (!c.entries.empty() && c.bytes + bytes > kTurnCacheBudgetBytes) DropOldest(c);
  c.entries.push_front(Entry{key, turned, bytes});
  c.index[key] = c.entries.begin();
  c.bytes += bytes;
  return turned;
}

void ClearTurnCache() {
  TurnCache& c = Cache();
  c.entries.clear();
  c.index.clear();
  c.bytes = 0;
}

std::size_t TurnCacheBytes() { return Cache().bytes; }

}  // namespace tessaril
