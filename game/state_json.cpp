// The game's state as one JSON object under the game's own names, for the host's snapshots: the
// state records' fields as their description lists them, and where the moving views stand.
#include <span>
#include <string>
#include <string_view>

#include "game.h"
#include "state_fields.h"
#include "tessaril.h"

namespace cakeline {
namespace {

constexpr int kEditTextBytes = 100;  // an edit field's text fits the runtime's 100-byte buffers

void Quote(std::string& out, std::string_view text) {
  out += '"';
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      // Bytes outside printable ASCII as Latin-1 code points, so the text stays valid JSON.
      static const char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

// Writes one JSON object: its braces come with its life, its fields through operator().
class JsonObject {
 public:
  explicit JsonObject(std::string* out) : out_(out) { *out_ += '{'; }
  ~JsonObject() { *out_ += '}'; }
  JsonObject(const JsonObject&) = delete;
  JsonObject& operator=(const JsonObject&) = delete;

  template <typename T>
  void operator()(std::string_view key, const T& value) {
    if (!first_) *out_ += ',';
    first_ = false;
    Quote(*out_, key);
    *out_ += ':';
    Value(*out_, value);
  }

 private:
  static void Value(std::string& out, int value) { out += std::to_string(value); }
  static void Value(std::string& out, Verdict value) { Value(out, static_cast<int>(value)); }
  static void Value(std::string& out, Screen value) { Quote(out, ScreenName(value)); }
  static void Value(std::string& out, const char* text) { Quote(out, text); }
  static void Value(std::string& out, std::string_view text) { Quote(out, text); }
  // An order is written short, as [base, cream, topping].
  static void Value(std::string& out, const Order& order) {
    out += '[';
    bool first = true;
    VisitFields(order, [&out, &first](std::string_view, int value) {
      if (!first) out += ',';
      first = false;
      Value(out, value);
    });
    out += ']';
  }
  // Any other record as an object of its fields.
  template <typename Record>
  static void Value(std::string& out, const Record& record) {
    JsonObject object(&out);
    VisitFields(record, object);
  }
  template <typename T, std::size_t N>
  static void Value(std::string& out, std::span<T, N> items) {
    out += '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i > 0) out += ',';
      Value(out, items[i]);
    }
    out += ']';
  }

  std::string* out_;
  bool first_ = true;
};

// Where the moving pieces that live only in their views stand, for tests that follow them frame
// by frame.
struct ViewPlace {
  const char* key;
  int Objects::*view;
  int (*read)(int view);
};
constexpr ViewPlace kViewPlaces[] = {
    {"volumeKnobX", &Objects::volumeKnobView, ViewGetx},
    {"cloudAY", &Objects::cloudViewA, ViewGety},
    {"cloudBY", &Objects::cloudViewB, ViewGety},
    {"plugX", &Objects::plugView, ViewGetx},
    {"badOneX", &Objects::badOneView, ViewGetx},
    {"bananaX", &Objects::bananaView, ViewGetx},
    {"bananaY", &Objects::bananaView, ViewGety},
    {"bombX", &Objects::bombView, ViewGetx},
    {"bombY", &Objects::bombView, ViewGety},
    {"warningWidth", &Objects::warningView, ViewGetWidth},
    {"warningHeight", &Objects::warningView, ViewGetHeight},
};

void ViewsShown(JsonObject& o) {
  for (const ViewPlace& place : kViewPlaces) {
    o(place.key, place.read(g_game.objects.*place.view));
  }
  char typed[kEditTextBytes] = {};
  EditGetText(g_game.objects.nameEdit, typed);
  o("nameText", std::string_view(typed));
}

}  // namespace

const char* GameStateJson() {
  static std::string text;  // the returned text lives until the next call
  text.clear();
  {
    JsonObject o(&text);
    VisitFields(g_game, o);
    ViewsShown(o);
  }
  return text.c_str();
}

}  // namespace cakeline
