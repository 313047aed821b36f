// Small synthesis toolkit: oscillators, glides, envelopes and filtered noise into float tracks.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// Deterministic noise source (xorshift) so every run makes the same sounds.
class Rng {
 public:
  explicit Rng(std::uint32_t start) : state_(start == 0 ? 0x9E3779B9u : start) {}
  // Uniform in [-1, 1).
  float Next();
  // Uniform integer in [0, n).
  int Below(int n);

 private:
  std::uint32_t state_;
};

// A mono sample buffer. With `wrap` set, sound written past the end continues at the start,
// which makes music loops seamless.
struct Track {
  int rate;
  std::vector<float> samples;
  bool wrap = false;

  Track(int sample_rate, double seconds, bool wraps = false);
  void Add(long index, float value);
  double seconds() const { return static_cast<double>(samples.size()) / rate; }
};

enum class Wave { kSine, kTriangle, kSquare, kSaw };

struct Voice {
  Wave wave = Wave::kSine;
  double freq = 440;    // start frequency in Hz
  double freq_end = 0;  // 0: no glide; otherwise exponential glide to this by the end
  double gain = 1;
  double attack = 0.003;  // seconds of linear fade-in
  double release = 0.01;  // seconds of linear fade-out before the end
  double decay = 0;       // exponential decay rate per second (0: sustained)
  double vibrato_hz = 0;
  double vibrato_depth = 0;  // fraction of the frequency
  double pulse_width = 0.5;  // for kSquare
};

// Adds a tone of `seconds` starting at `start` seconds.
void AddVoice(Track& track, double start, double seconds, const Voice& voice);

struct NoiseBurst {
  double gain = 1;
  double attack = 0.001;
  double release = 0.01;
  double decay = 0;        // exponential decay rate per second
  double lowpass = 0;      // Hz at the start; 0: none
  double lowpass_end = 0;  // Hz at the end; 0: same as start
  double highpass = 0;     // Hz; 0: none
};

// Adds filtered noise of `seconds` starting at `start` seconds.
void AddNoise(Track& track, double start, double seconds, const NoiseBurst& burst, Rng& rng);

// Softens the track with a one-pole low-pass filter. A wrapping track is filtered as the
// loop it is, so its end still joins its start.
void LowPass(Track& track, double cutoff);

// Scales the track so its largest magnitude is `peak` (a fraction of full scale).
void Normalize(Track& track, double peak);
// Scales the track towards the root-mean-square level `rms`, but never so far that its
// largest magnitude passes `peak`.
void NormalizeLoudness(Track& track, double rms, double peak);

// Converts to 16-bit PCM, clamping at full scale.
std::vector<std::int16_t> ToPcm16(const Track& track);

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double MidiToHz(double note);

}  // namespace assetgen
