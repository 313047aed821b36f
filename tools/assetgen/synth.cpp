// Oscillators, envelopes and filtered noise used by the effects and the music.
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Mixes tones and noise into a Track's float samples, shapes the mix and turns it into 16-bit
// values. AddVoice and AddNoise step through a sound sample by sample, scale it by Envelope and
// hand it to Track::Add, which wraps or drops positions outside the buffer. Sounds add up, so they
// may overlap and pass full scale. The filter and the two level functions rewrite the whole
// buffer, so they belong after the last sound, with ToPcm16 at the end.
constexpr double kTwoPi = 6.28318530717958647692;

// Smooths the jump of a square or saw wave over one sample on each side (polynomial band-limited
// step), which keeps bright waves from folding back as harsh aliasing tones.
double PolyBlep(double t, double dt) {
  // Just after a jump the correction starts at -1 and climbs to 0 one step later: with dt 0.1, t =
  // 0.05 gives -0.25.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  // Just before a jump it climbs from 0 towards 1: with dt 0.1, t = 0.95 gives 0.25.
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

// One sample of the wave at `phase` (in cycles); `dt` is the phase step per sample.
double Oscillator(Wave wave, double phase, double dt, double pulse_width) {
  const double frac = phase - std::floor(phase);
  switch (wave) {
    case Wave::kSine:
      return std::sin(kTwoPi * frac);
    case Wave::kTriangle:
      return frac < 0.5 ? 4 * frac - 1 : 3 - 4 * frac;
    case Wave::kSquare: {
      // Shifts the phase so the falling edge lands on a whole cycle, where PolyBlep expects a
      // jump: with width 0.25, frac 0.25 becomes 1 and wraps to 0. That correction is subtracted
      // because the wave drops there.
      const double falling = frac + (1 - pulse_width);
      return (frac < pulse_width ? 1.0 : -1.0) + PolyBlep(frac, dt) -
             PolyBlep(falling - std::floor(falling), dt);
    }
    case Wave::kSaw:
      return 2 * frac - 1 - PolyBlep(frac, dt);
  }
  return 0;
}

// Attack ramp, exponential decay and release ramp for time t of a sound lasting `length`.
double Envelope(double t, double length, double attack, double release, double decay) {
  double amp = 1;
  if (attack > 0 && t < attack) amp *= t / attack;
  // In a sound shorter than attack plus release both ramps apply at once and multiply, so it never
  // reaches full level.
  if (release > 0 && t > length - release) amp *= std::max(0.0, (length - t) / release);
  if (decay > 0) amp *= std::exp(-decay * t);
  return amp;
}

// Coefficient of a one-pole low-pass filter for the cutoff.
double OnePole(double cutoff, int rate) { return 1.0 - std::exp(-kTwoPi * cutoff / rate); }

}  // namespace

float Rng::Next() {
  // Zero would map to itself forever, which is why the constructor replaces a zero start value.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ / 2147483648.0 - 1.0);
}

// Needs n of at least 1. The cap at n - 1 covers a unit value that rounds up to 1.
int Rng::Below(int n) {
  const float unit = (Next() + 1.0f) / 2.0f;
  return std::min(n - 1, static_cast<int>(unit * static_cast<float>(n)));
}

Track::Track(int sample_rate, double seconds, bool wraps)
    : rate(sample_rate),
      samples(static_cast<std::size_t>(std::lround(seconds * sample_rate)), 0.0f),
      wrap(wraps) {}

void Track::Add(long index, float value) {
  const long size = static_cast<long>(samples.size());
  // An empty track would otherwise divide by zero in the modulo below.
  if (size == 0) return;
  if (wrap) {
    index %= size;
    // The remainder keeps the sign of the index: at size 100, -3 stays -3 and becomes 97 here.
    if (index < 0) index += size;
  } else if (index < 0 || index >= size) {
    return;
  }
  samples[static_cast<std::size_t>(index)] += value;
}

void AddVoice(Track& track, double start, double seconds, const Voice& voice) {
  const long first = std::lround(start * track.rate);
  const long count = std::lround(seconds * track.rate);
  const double glide_ratio = voice.freq_end > 0 ? voice.freq_end / voice.freq : 1.0;
  double phase = 0;
  for (long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / track.rate;
    double freq = voice.freq;
    // Equal times give equal pitch ratios: halfway from 440 to 880 Hz the tone is at about 622 Hz,
    // not 660.
    if (glide_ratio != 1.0) freq *= std::pow(glide_ratio, t / seconds);
    if (voice.vibrato_depth > 0) {
      freq *= 1 + voice.vibrato_depth * std::sin(kTwoPi * voice.vibrato_hz * t);
    }
    const double dt = freq / track.rate;
    // Summing the steps keeps the wave continuous while glide and vibrato change the frequency.
    phase += dt;
    const double amp = Envelope(t, seconds, voice.attack, voice.release, voice.decay);
    track.Add(first + i, static_cast<float>(voice.gain * amp *
                                            Oscillator(voice.wave, phase, dt, voice.pulse_width)));
  }
}

void AddNoise(Track& track, double start, double seconds, const NoiseBurst& burst, Rng& rng) {
  const long first = std::lround(start * track.rate);
  const long count = std::lround(seconds * track.rate);
  const double lp_end = burst.lowpass_end > 0 ? burst.lowpass_end : burst.lowpass;
  const double hp = burst.highpass > 0 ? OnePole(burst.highpass, track.rate) : 0;
  double low = 0;
  double hp_state = 0;
  for (long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / track.rate;
    double x = rng.Next();
    if (burst.lowpass > 0) {
      // The cutoff sweeps by equal ratios, while the filter state carries over from sample to
      // sample.
      const double cutoff = burst.lowpass * std::pow(lp_end / burst.lowpass, t / seconds);
      low += OnePole(cutoff, track.rate) * (x - low);
      x = low;
    }
    if (hp > 0) {
      // Tracks the slow part of the signal, and subtracting it leaves the high frequencies.
      hp_state += hp * (x - hp_state);
      x -= hp_state;
    }
    const double amp = Envelope(t, seconds, burst.attack, burst.release, burst.decay);
    track.Add(first + i, static_cast<float>(burst.gain * amp * x));
  }
}

void LowPass(Track& track, double cutoff) {
  const auto k = static_cast<float>(OnePole(cutoff, track.rate));
  float state = 0;
  if (track.wrap) {
    // One pass to find the filter's state at the loop's end, which is its state at the start.
    for (float s : track.samples) state += k * (s - state);
  }
  for (float& s : track.samples) {
    state += k * (s - state);
    s = state;
  }
}

void Normalize(Track& track, double peak) {
  float largest = 0;
  for (float s : track.samples) largest = std::max(largest, std::fabs(s));
  // A silent or empty track stays as it is, since the scale would divide by zero.
  if (largest <= 0) return;
  const auto scale = static_cast<float>(peak / largest);
  for (float& s : track.samples) s *= scale;
}

void NormalizeLoudness(Track& track, double rms, double peak) {
  double sum = 0;
  float largest = 0;
  for (float s : track.samples) {
    sum += static_cast<double>(s) * s;
    largest = std::max(largest, std::fabs(s));
  }
  if (largest <= 0 || track.samples.empty()) return;
  const double current_rms = std::sqrt(sum / static_cast<double>(track.samples.size()));
  // The smaller factor wins: at RMS 0.1 and largest 0.8, targets of 0.2 and 0.9 give 2 and 1.125,
  // so 1.125 is used.
  const auto scale = static_cast<float>(std::min(rms / current_rms, peak / largest));
  for (float& s : track.samples) s *= scale;
}

std::vector<std::int16_t> ToPcm16(const Track& track) {
  std::vector<std::int16_t> pcm;
  pcm.reserve(track.samples.size());
  for (float s : track.samples) {
    // Both 1.0 and -1.0 map to magnitude 32767, and louder samples are clamped rather than
    // wrapping to the opposite sign.
    const long value = std::lround(static_cast<double>(s) * 32767.0);
    pcm.push_back(static_cast<std::int16_t>(std::clamp(value, -32768L, 32767L)));
  }
  return pcm;
}

// Each 12 notes double the frequency, so 81 gives 880 Hz.
double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

}  // namespace assetgen
