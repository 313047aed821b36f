// The game's state as one JSON object under the game's own names, for the host's snapshots.
#include <cctype>
#include <string>

#include "game.h"
#include "tessaril.h"

namespace cakeline {
namespace {

class JsonObject {
 public:
  explicit JsonObject(std::string* out) : out_(out) { *out_ += '{'; }
  ~JsonObject() { *out_ += '}'; }
  JsonObject(const JsonObject&) = delete;
  JsonObject& operator=(const JsonObject&) = delete;

  void Int(const char* key, int value) { Key(key) += std::to_string(value); }
  void String(const char* key, const std::string& value) { Quote(Key(key), value); }
  // A name field: its bytes up to the first zero, never past the field.
  void Name(const char* key, const char* field, int size) {
    int n = 0;
    while (n < size && field[n] != '\0') ++n;
    String(key, std::string(field, static_cast<std::size_t>(n)));
  }
  std::string& Key(const char* key) {
    if (!first_) *out_ += ',';
    first_ = false;
    Quote(*out_, key);
    return *out_ += ':';
  }

  static void Quote(std::string& out, const std::string& text) {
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

 private:
  std::string* out_;
  bool first_ = true;
};

void Menu(JsonObject& o) {
  const MenuState& m = g_game.menu;
  o.String("screen", ScreenName(m.screen));
  o.Int("phase", m.phase);
  o.Int("menuBusy", m.menuBusy);
  o.Int("frozen", m.frozen);
  o.Int("menuMusicStarted", m.menuMusicStarted);
  o.Int("soundOn", m.soundOn);
  o.Int("volume", m.volume);
  o.Int("volumeStep", m.volumeStep);
  o.Int("livesOption", m.livesOption);
  o.Int("helpPage", m.helpPage);
  // Where the moving menu pieces stand, for tests that follow them frame by frame.
  const Objects& v = g_game.objects;
  o.Int("volumeKnobX", ViewGetx(v.volumeKnobView));
  o.Int("cloudAY", ViewGety(v.cloudViewA));
  o.Int("cloudBY", ViewGety(v.cloudViewB));
}

void Progress(JsonObject& o) {
  const ProgressState& p = g_game.progress;
  o.Int("score", p.score);
  o.Int("level", p.level);
  o.Int("lives", p.lives);
  o.Int("coins", p.coins);
  o.Int("failCount", p.failCount);
  o.Int("timeBonus", p.timeBonus);
}

void Pieces(JsonObject& o, std::string& out) {
  const RoundState& r = g_game.round;
  o.Key("orders") += '[';
  for (int k = 0; k < r.ordersTotal && k < static_cast<int>(r.orders.size()); ++k) {
    const Order& order = r.orders[static_cast<std::size_t>(k)];
    if (k > 0) out += ',';
    out += '[' + std::to_string(order.base) + ',' + std::to_string(order.cream) + ',' +
           std::to_string(order.topping) + ']';
  }
  out += ']';
  o.Key("cakes") += '[';
  for (int i = 0; i < kCakeSlots; ++i) {
    const CakeState& s = r.cakeStates[static_cast<std::size_t>(i)];
    const CakeSprite& p = r.cakeSprites[static_cast<std::size_t>(i)];
    if (i > 0) out += ',';
    JsonObject cake(&out);
    cake.Int("active", s.active);
    cake.Int("x", p.x);
    cake.Int("y", p.y);
    cake.Int("baseKind", s.baseKind);
    cake.Int("creamKind", s.creamKind);
    cake.Int("toppingKind", s.toppingKind);
    cake.Int("blown", s.blown);
    cake.Int("judged", p.judged);
    cake.Int("topped", p.topped);
    cake.Int("verdict", p.verdict);
  }
  out += ']';
  o.Key("creamDrops") += '[';
  for (int i = 0; i < kDropsUsed; ++i) {
    const CreamDrop& d = r.creamDrops[static_cast<std::size_t>(i)];
    if (i > 0) out += ',';
    JsonObject drop(&out);
    drop.Int("active", d.active);
    drop.Int("x", d.x);
    drop.Int("y", d.y);
    drop.Int("kind", d.kind);
    drop.Int("frame", d.frame);
  }
  out += ']';
  o.Key("toppingDrops") += '[';
  for (int i = 0; i < kDropsUsed; ++i) {
    const ToppingDrop& d = r.toppingDrops[static_cast<std::size_t>(i)];
    if (i > 0) out += ',';
    JsonObject drop(&out);
    drop.Int("active", d.active);
    drop.Int("x", d.x);
    drop.Int("y", d.y);
    drop.Int("kind", d.kind);
    drop.Int("missed", d.missed);
  }
  out += ']';
}

void Round(JsonObject& o, std::string& out) {
  const RoundState& r = g_game.round;
  o.Int("ordersTotal", r.ordersTotal);
  o.Int("ordersServed", r.ordersServed);
  o.Int("timeLeft", r.timeLeft);
  o.Int("secondFrames", r.secondFrames);
  o.Int("roundOver", r.roundOver);
  o.Int("orderDone", r.orderDone);
  o.Int("beltFrame", r.beltFrame);
  o.Int("beltSpeed", r.beltSpeed);
  o.Int("beltLocked", r.beltLocked);
  o.Int("cakesActive", r.cakesActive);
  o.Int("creamsActive", r.creamsActive);
  o.Int("toppingsActive", r.toppingsActive);
  o.Int("arrowActive", r.arrowActive);
  o.Int("splashActive", r.splashActive);
  o.Int("countdownFrame", r.countdownFrame);
  Pieces(o, out);
}

void Hazards(JsonObject& o) {
  const HazardState& h = g_game.hazards;
  o.Int("hazardsLeft", h.hazardsLeft);
  o.Int("hazardFrames", h.hazardFrames);
  o.Int("badOneShown", h.badOneShown);
  o.Int("bananaActive", h.bananaActive);
  o.Int("bombActive", h.bombActive);
  o.Int("plugActive", h.plugActive);
  o.Int("plugFrames", h.plugFrames);
  o.Int("padlockFrames", h.padlockFrames);
  o.Int("hazardSpin", h.hazardSpin);
  const Objects& v = g_game.objects;
  o.Int("plugX", ViewGetx(v.plugView));
  o.Int("badOneX", ViewGetx(v.badOneView));
  o.Int("bananaX", ViewGetx(v.bananaView));
  o.Int("bananaY", ViewGety(v.bananaView));
  o.Int("bombX", ViewGetx(v.bombView));
  o.Int("bombY", ViewGety(v.bombView));
}

void Scores(JsonObject& o, std::string& out) {
  const ScoreState& s = g_game.scores;
  o.Int("levelPenalty", s.levelPenalty);
  o.Int("insertRow", s.insertRow);
  o.Name("playerName", s.playerName, kNameBytes);
  o.Int("warningSize", s.warningSize);
  o.Int("warningWidth", ViewGetWidth(g_game.objects.warningView));
  o.Int("warningHeight", ViewGetHeight(g_game.objects.warningView));
  o.String("nameLabel", s.nameLabel);
  char typed[100] = {};  // an edit field's text fits the runtime's 100-byte buffers
  EditGetText(g_game.objects.nameEdit, typed);
  o.String("nameText", typed);
  o.Key("highScores") += '[';
  for (int r = 0; r < kHighScoreRows; ++r) {
    const HighScoreEntry& e = s.highScores[static_cast<std::size_t>(r)];
    if (r > 0) out += ',';
    JsonObject entry(&out);
    entry.Int("score", e.score);
    entry.Name("name", e.name, kNameBytes);
    entry.Int("level", e.level);
    entry.Int("coins", e.coins);
  }
  out += ']';
  o.Key("personalBest");
  JsonObject best(&out);
  best.Int("score", s.personalBest.bestScore);
  best.Name("name", s.personalBest.name, kNameBytes);
  best.Int("level", s.personalBest.level);
  best.Int("coins", s.personalBest.coins);
  best.Int("firstRun", s.personalBest.firstRun);
}

}  // namespace

const char* GameStateJson() {
  static std::string text;  // the returned text lives until the next call
  text.clear();
  {
    JsonObject o(&text);
    Menu(o);
    Progress(o);
    Round(o, text);
    Hazards(o);
    Scores(o, text);
  }
  return text.c_str();
}

}  // namespace cakeline
