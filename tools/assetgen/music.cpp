// Composition and synthesis of the menu and play loops: lead, harmony, bass and drums.
#include "music.h"

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>

#include "mp3_writer.h"
#include "synth.h"

namespace assetgen {

namespace {

// Turns two songs written as text into 16-bit stereo loops. A Song gives one chord and one melody
// string per bar; the render functions parse both, convert beats to seconds and add voices to the
// four tracks in Parts, which MixStereo pans, scales and interleaves. The chord count alone sets
// the length of the piece, so the melody needs the same number of bars. The four tracks share one
// rate and length, and the mix relies on this because it takes the length from the lead.
constexpr int kBeatsPerBar = 4;
// Music sits under the effects, which peak at a quarter of full scale.
constexpr double kMixPeak = 0.45;

struct Note {
  double beat;   // start, in beats from the start of the piece
  double beats;  // length
  double pitch;  // MIDI note number
};

// "C5", "F#4", "Bb3" to a MIDI note number.
double ParsePitch(const std::string& text) {
  // Semitones above C. Octave numbers change at C, so A and B count as 9 and 11 above the C of
  // their own octave, not as notes below it.
  static const int kOffsets[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (text.empty() || text[0] < 'A' || text[0] > 'G') {
    throw std::invalid_argument("bad note name: " + text);
  }
  int semitone = kOffsets[text[0] - 'A'];
  std::size_t pos = 1;
  // Moving pos past the accidental leaves just the octave for std::stoi, which throws
  // std::invalid_argument when no number is there.
  if (pos < text.size() && text[pos] == '#') semitone += 1, ++pos;
  if (pos < text.size() && text[pos] == 'b') semitone -= 1, ++pos;
  const int octave = std::stoi(text.substr(pos));
  // The + 1 makes C4 come out as 60. For "F#5" the semitone is 5 + 1 = 6, and (5 + 1) * 12 + 6 =
  // 78.
  return (octave + 1) * 12 + semitone;
}

// Bars of "pitch/beats" tokens ("-" is a rest) to timed notes.
std::vector<Note> ParseMelody(const std::vector<std::string>& bars) {
  std::vector<Note> notes;
  for (std::size_t bar = 0; bar < bars.size(); ++bar) {
    std::istringstream tokens(bars[bar]);
    std::string token;
    // Each bar starts from its own multiple of four, so a bar whose lengths do not add up to four
    // beats does not shift the bars after it.
    double beat = static_cast<double>(bar) * kBeatsPerBar;
    while (tokens >> token) {
      // A token without a slash does not pass silently: slash is then npos, slash + 1 wraps to 0,
      // and std::stod throws on a note name such as "C5".
      const std::size_t slash = token.find('/');
      const std::string name = token.substr(0, slash);
      const double beats = std::stod(token.substr(slash + 1));
      // A rest adds no note but still moves the beat on, so "G5/3 -/1" gives one note of three
      // beats and a silent fourth.
      if (name != "-") notes.push_back(Note{beat, beats, ParsePitch(name)});
      beat += beats;
    }
  }
  return notes;
}

// A chord symbol ("Am", "D", "F#m") to its root in octave 3 and whether it is minor.
struct Chord {
  // Chord tones are semitone steps above the root: 3 or 4 for the third and 7 for the fifth. "Am"
  // has root 57, third 60 and fifth 64.
  double root;
  bool minor;
  double third() const { return root + (minor ? 3 : 4); }
  double fifth() const { return root + 7; }
};

// Just a trailing m is cut off, so "F#m" becomes "F#3" with its sharp kept. The size test keeps
// back() from being called on an empty symbol.
Chord ParseChord(const std::string& symbol) {
  const bool minor = symbol.size() > 1 && symbol.back() == 'm';
  const std::string name = minor ? symbol.substr(0, symbol.size() - 1) : symbol;
  return Chord{ParsePitch(name + "3"), minor};
}

struct Song {
  double bpm;
  std::vector<std::string> chords;  // one per bar
  std::vector<std::string> melody;  // one string per bar
};

// The parts rendered into their own tracks, mixed to stereo at the end.
struct Parts {
  Track lead, harmony, bass, drums;
  explicit Parts(double seconds)
      : lead(kMusicRate, seconds, true),
        harmony(kMusicRate, seconds, true),
        bass(kMusicRate, seconds, true),
        drums(kMusicRate, seconds, true) {}
};

// Callers that pass pitch 0, as Kick and Snare do, overwrite freq straight afterwards. Voice
// fields not set here keep their defaults until a caller changes them.
Voice Make(Wave wave, double pitch, double gain, double decay, double attack, double release) {
  Voice v;
  v.wave = wave;
  v.freq = MidiToHz(pitch);
  v.gain = gain;
  v.decay = decay;
  v.attack = attack;
  v.release = release;
  return v;
}

void Kick(Track& t, double at, double gain) {
  Voice v = Make(Wave::kSine, 0, gain, 14, 0.001, 0.02);
  v.freq = 110;
  v.freq_end = 40;
  AddVoice(t, at, 0.25, v);
}

// Noise gives the rattle, and a short triangle at 185 Hz with 0.4 of the noise's gain gives the
// drum its body.
void Snare(Track& t, double at, double gain, Rng& rng) {
  AddNoise(t, at, 0.18, NoiseBurst{gain, 0.001, 0.03, 20, 7000, 3000, 250}, rng);
  AddVoice(t, at, 0.1, [&] {
    Voice body = Make(Wave::kTriangle, 0, gain * 0.4, 30, 0.001, 0.02);
    body.freq = 185;
    return body;
  }());
}

void Hat(Track& t, double at, double gain, Rng& rng) {
  AddNoise(t, at, 0.05, NoiseBurst{gain, 0.0005, 0.01, 70, 0, 0, 6000}, rng);
}

// Adds a copy of the track delayed by `delay` seconds, fed back `repeats` times.
void Echo(Track& t, double delay, double feedback, int repeats) {
  // The copy is needed because the loop adds to t.samples. Reading the live track would echo the
  // echoes again.
  const std::vector<float> dry = t.samples;
  const long shift = std::lround(delay * t.rate);
  double gain = feedback;
  // The gain shrinks by the same factor at each repeat: feedback 0.3 with three repeats gives 0.3,
  // 0.09 and 0.027. Later copies reach past the end of the dry sound, so Track::Add receives those
  // positions too.
  for (int r = 1; r <= repeats; ++r, gain *= feedback) {
    for (std::size_t i = 0; i < dry.size(); ++i) {
      t.Add(static_cast<long>(i) + shift * r, static_cast<float>(dry[i] * gain));
    }
  }
}

std::vector<std::int16_t> MixStereo(const Parts& parts, const double pans[4]) {
  // This order is also the order of pans: lead, harmony, bass, drums.
  const Track* tracks[4] = {&parts.lead, &parts.harmony, &parts.bass, &parts.drums};
  const std::size_t length = parts.lead.samples.size();
  std::vector<float> left(length, 0.0f), right(length, 0.0f);
  for (int k = 0; k < 4; ++k) {
    // Constant-power panning: pan -1 is hard left, +1 hard right.
    const double angle = (pans[k] + 1) * 0.25 * 3.14159265358979;
    // At pan 0 the angle is 45 degrees and both gains are about 0.707. Their squares add up to 1
    // at any pan, so moving a part does not change its power.
    const auto gain_left = static_cast<float>(std::cos(angle));
    const auto gain_right = static_cast<float>(std::sin(angle));
    for (std::size_t i = 0; i < length; ++i) {
      left[i] += tracks[k]->samples[i] * gain_left;
      right[i] += tracks[k]->samples[i] * gain_right;
    }
  }
  float peak = 0;
  for (std::size_t i = 0; i < length; ++i) {
    peak = std::max(peak, std::max(std::fabs(left[i]), std::fabs(right[i])));
  }
  // One factor for both channels keeps the stereo balance, and the test avoids dividing by zero on
  // silence. The loudest sample ends near 0.45 * 32767 = 14745, well inside the 16-bit range.
  const float scale = peak > 0 ? static_cast<float>(kMixPeak / peak) : 1.0f;
  std::vector<std::int16_t> out;
  out.reserve(length * 2);
  for (std::size_t i = 0; i < length; ++i) {
    out.push_back(static_cast<std::int16_t>(std::lround(left[i] * scale * 32767.0)));
    out.push_back(static_cast<std::int16_t>(std::lround(right[i] * scale * 32767.0)));
  }
  return out;
}

double PieceSeconds(const Song& song) {
  // The menu's 16 bars at 90 bpm last 16 * 4 * 60 / 90 = 42.7 seconds, and the play loop's 24 bars
  // at 140 bpm about 41.1.
  return static_cast<double>(song.chords.size()) * kBeatsPerBar * 60.0 / song.bpm;
}

// ---- The menu loop: a gentle ocarina tune over music-box arpeggios.

const Song kMenuSong = {
    90,
    {"C", "Am", "F", "G", "C", "Am", "Dm", "G", "F", "C", "F", "C", "Dm", "G", "C", "G"},
    {"E5/1 G5/1 C6/1.5 B5/0.5", "A5/2 E5/2", "F5/1 A5/1 C6/1 A5/1", "G5/3 -/1",
     "E5/1 G5/1 C6/1.5 D6/0.5", "E6/2 C6/2", "D6/1 C6/1 A5/1 F5/1", "G5/2 F5/1 D5/1",
     "A5/1.5 G5/0.5 F5/1 A5/1", "G5/1.5 E5/0.5 C5/2", "A5/1 C6/1 D6/1 C6/1", "G5/3 -/1",
     "F5/1 A5/1 D6/1.5 C6/0.5", "B5/2 G5/2", "E5/1 G5/1 C6/1 E6/1", "D6/2 B5/1 G5/1"},
};

void RenderMenu(const Song& song, Parts& parts) {
  const double beat = 60.0 / song.bpm;
  for (const Note& n : ParseMelody(song.melody)) {
    Voice v = Make(Wave::kSine, n.pitch, 0.5, 0.5, 0.03, 0.08);
    v.vibrato_hz = 5;
    v.vibrato_depth = 0.005;
    AddVoice(parts.lead, n.beat * beat, n.beats * beat, v);
    // A faint copy one octave up, at 0.06 against 0.5, brightens the plain sine.
    AddVoice(parts.lead, n.beat * beat, n.beats * beat,
             Make(Wave::kTriangle, n.pitch + 12, 0.06, 1.0, 0.03, 0.08));
  }
  // Echo copies what the track holds at this moment, so it must follow the last lead note. The
  // delay of 0.75 beat is half a second at 90 bpm.
  Echo(parts.lead, beat * 0.75, 0.3, 3);
  // One generator serves the whole piece. Making it anew in each bar would repeat the same noise.
  Rng rng(2024);
  for (std::size_t bar = 0; bar < song.chords.size(); ++bar) {
    const Chord c = ParseChord(song.chords[bar]);
    const double bar_start = static_cast<double>(bar) * kBeatsPerBar * beat;
    // Music-box arpeggio in eighths: up through the chord and back.
    const double pattern[8] = {c.root + 12,    c.third() + 12, c.fifth() + 12, c.root + 24,
                               c.fifth() + 12, c.third() + 12, c.root + 12,    c.fifth()};
    for (int e = 0; e < 8; ++e) {
      const double at = bar_start + e * beat / 2;
      // Notes start half a beat apart but last 1.5 beats, so about three ring together like a
      // music box.
      AddVoice(parts.harmony, at, beat * 1.5, Make(Wave::kSine, pattern[e], 0.18, 3.5, 0.002, 0.1));
      // 19.02 semitones is three times the frequency, so this adds a quiet, faster-fading third
      // harmonic.
      AddVoice(parts.harmony, at, beat * 0.6,
               Make(Wave::kSine, pattern[e] + 19.02, 0.03, 8, 0.002, 0.05));
    }
    // Bass: root on beat one, fifth on beat three.
    AddVoice(parts.bass, bar_start, beat * 2,
             Make(Wave::kTriangle, c.root - 12, 0.45, 0.8, 0.01, 0.1));
    AddVoice(parts.bass, bar_start + 2 * beat, beat * 2,
             Make(Wave::kTriangle, c.fifth() - 12, 0.4, 0.8, 0.01, 0.1));
    // Soft kick and shaker.
    Kick(parts.drums, bar_start, 0.35);
    Kick(parts.drums, bar_start + 2 * beat, 0.25);
    // Odd eighths are the off-beats, between the kicks.
    for (int e = 1; e < 8; e += 2) Hat(parts.drums, bar_start + e * beat / 2, 0.08, rng);
  }
}

// ---- The play loop: a bouncy square-wave lead over off-beat stabs and a driving beat.

const Song kPlaySong = {
    140,
    {"G",  "D", "Em", "C", "G", "D", "C",  "D", "Em", "C", "G", "D",
     "Em", "C", "A",  "D", "G", "D", "Em", "C", "G",  "D", "C", "D"},
    {"B4/0.5 D5/0.5 G5/0.5 D5/0.5 B5/1 A5/1",
     "A5/0.5 F#5/0.5 D5/0.5 F#5/0.5 A5/2",
     "G5/0.5 E5/0.5 B4/0.5 E5/0.5 G5/1 B5/1",
     "C6/1.5 B5/0.5 A5/1 G5/1",
     "B4/0.5 D5/0.5 G5/0.5 D5/0.5 B5/1 D6/1",
     "C6/0.5 B5/0.5 A5/0.5 B5/0.5 A5/2",
     "G5/0.5 A5/0.5 B5/0.5 C6/0.5 E6/1 D6/1",
     "D6/1 C6/0.5 B5/0.5 A5/2",
     "E5/1 G5/1 B5/1.5 A5/0.5",
     "G5/1 E5/1 C5/2",
     "D5/1 G5/1 B5/1.5 A5/0.5",
     "A5/3 -/1",
     "E5/0.5 F#5/0.5 G5/0.5 A5/0.5 B5/1 E6/1",
     "D6/1 C6/1 B5/1 G5/1",
     "A5/0.5 B5/0.5 C#6/0.5 D6/0.5 E6/1 C#6/1",
     "D6/2 F#5/1 A5/1",
     "B4/0.5 D5/0.5 G5/0.5 D5/0.5 B5/1 A5/1",
     "A5/0.5 F#5/0.5 D5/0.5 F#5/0.5 A5/2",
     "G5/0.5 E5/0.5 B4/0.5 E5/0.5 G5/1 B5/1",
     "C6/1.5 B5/0.5 A5/1 G5/1",
     "B4/0.5 D5/0.5 G5/0.5 D5/0.5 B5/1 D6/1",
     "C6/0.5 B5/0.5 A5/0.5 B5/0.5 A5/2",
     "G5/0.5 A5/0.5 B5/0.5 C6/0.5 E6/1 D6/1",
     "D6/1 C6/0.5 B5/0.5 A5/1 F#5/1"},
};

void RenderPlay(const Song& song, Parts& parts) {
  const double beat = 60.0 / song.bpm;
  for (const Note& n : ParseMelody(song.melody)) {
    Voice v = Make(Wave::kSquare, n.pitch, 0.22, 1.5, 0.005, 0.04);
    v.pulse_width = 0.25;
    v.vibrato_hz = 6;
    v.vibrato_depth = 0.003;
    // Stopping at 0.95 of the written length separates neighbouring notes.
    AddVoice(parts.lead, n.beat * beat, n.beats * beat * 0.95, v);
    AddVoice(parts.lead, n.beat * beat, n.beats * beat * 0.95,
             Make(Wave::kTriangle, n.pitch - 12, 0.25, 1.5, 0.005, 0.04));
  }
  // Filtering comes before the echo so that the repeats copy the softened square wave too.
  LowPass(parts.lead, 4000);
  Echo(parts.lead, beat * 0.5, 0.25, 2);
  Rng rng(1402);
  for (std::size_t bar = 0; bar < song.chords.size(); ++bar) {
    const Chord c = ParseChord(song.chords[bar]);
    const double bar_start = static_cast<double>(bar) * kBeatsPerBar * beat;
    for (int b = 0; b < kBeatsPerBar; ++b) {
      const double at = bar_start + b * beat;
      // Off-beat chord stabs.
      for (double pitch : {c.root + 12, c.third() + 12, c.fifth() + 12}) {
        AddVoice(parts.harmony, at + beat / 2, beat * 0.4,
                 Make(Wave::kTriangle, pitch, 0.12, 6, 0.003, 0.05));
      }
      // Octave-bouncing bass in eighths.
      AddVoice(parts.bass, at, beat * 0.45,
               Make(Wave::kTriangle, c.root - 12, 0.5, 4, 0.003, 0.03));
      AddVoice(parts.bass, at + beat / 2, beat * 0.45,
               Make(Wave::kTriangle, c.root, 0.35, 4, 0.003, 0.03));
      // Beats one and three get the kick, two and four the snare.
      if (b % 2 == 0) {
        Kick(parts.drums, at, 0.6);
      } else {
        Snare(parts.drums, at, 0.35, rng);
      }
      Hat(parts.drums, at, 0.1, rng);
      // The off-beat hat is louder than the one on the beat, 0.16 against 0.1, which gives the
      // bounce.
      Hat(parts.drums, at + beat / 2, 0.16, rng);
    }
  }
}

}  // namespace

std::vector<std::int16_t> MakeMenuMusic() {
  Parts parts(PieceSeconds(kMenuSong));
  RenderMenu(kMenuSong, parts);
  // The lead leans right and the harmony left, so the two do not cover each other, while the bass
  // stays in the centre.
  const double pans[4] = {0.15, -0.35, 0.0, 0.1};
  return MixStereo(parts, pans);
}

std::vector<std::int16_t> MakePlayMusic() {
  Parts parts(PieceSeconds(kPlaySong));
  RenderPlay(kPlaySong, parts);
  const double pans[4] = {0.2, -0.3, 0.0, 0.0};
  return MixStereo(parts, pans);
}

}  // namespace assetgen
