// Synthesis of each sound effect from tones, glides and filtered noise.
#include "effects.h"

#include <functional>
#include <utility>

#include "game/asset_names.h"
#include "synth.h"

namespace assetgen {

namespace {

namespace names = cakeline::assets;

// Notes used by the musical effects (MIDI numbers).
constexpr double kC5 = 72, kE5 = 76, kG5 = 79, kC6 = 84, kE6 = 88, kG6 = 91;

// Common start for the voices in this file. It sets four fields and leaves the others at Voice's
// defaults, so callers add a glide, attack, release or vibrato to the result before passing it to
// AddVoice.
Voice Tone(Wave wave, double freq, double gain, double decay) {
  Voice v;
  v.wave = wave;
  v.freq = freq;
  v.gain = gain;
  v.decay = decay;
  return v;
}

// A bell-like note: a fundamental with softer, faster-dying upper partials.
void Bell(Track& t, double start, double note, double gain, double length) {
  const double f = MidiToHz(note);
  // Long releases let each partial fade out instead of stopping with a click.
  const double parts[3][4] = {{1.0, 1.0, 1.0, 5}, {2.0, 0.35, 0.7, 9}, {3.01, 0.15, 0.4, 14}};
  // The columns are frequency ratio, gain factor, length factor and decay. For a note of length
  // 0.5 the second partial sounds at twice the pitch with 0.35 of the gain, lasts 0.35 s and has a
  // release of 0.14 s.
  for (const auto& p : parts) {
    Voice v = Tone(Wave::kSine, f * p[0], gain * p[1], p[3]);
    v.release = length * p[2] * 0.4;
    AddVoice(t, start, length * p[2], v);
  }
}

// A bright brass-like note for fanfares and jingles.
void Brass(Track& t, double start, double note, double gain, double length) {
  Voice v = Tone(Wave::kSquare, MidiToHz(note), gain, 1.5);
  v.attack = 0.015;
  v.release = 0.05;
  v.pulse_width = 0.3;
  v.vibrato_hz = 6;
  v.vibrato_depth = 0.004;
  AddVoice(t, start, length, v);
  // A triangle wave 12 semitones, one octave, below the note adds body at 0.6 of the gain. It
  // keeps the default envelope and has no vibrato set here.
  AddVoice(t, start, length, Tone(Wave::kTriangle, MidiToHz(note - 12), gain * 0.6, 1.5));
}

Track Click() {
  Track t(kEffectRate, 0.05);
  // Each effect that uses noise creates its own Rng from a fixed number, so no generator is shared
  // and adding or reordering effects does not disturb the others.
  Rng rng(11);
  AddNoise(t, 0, 0.006, NoiseBurst{1.0, 0.0005, 0.002, 300, 0, 0, 1500}, rng);
  AddVoice(t, 0, 0.04, Tone(Wave::kSine, 1800, 0.7, 120));
  return t;
}

// One recipe for both slide sounds, with outwards swapping the ends of the sweeps. On the way out
// the sine climbs from 260 to 780 and on the way back it falls over the same range; the 500 and
// 3500 of the noise trade places likewise.
Track Whoosh(bool outwards) {
  Track t(kEffectRate, 0.4);
  Rng rng(outwards ? 21 : 22);
  NoiseBurst air{1.0, 0.12, 0.2, 0, outwards ? 500.0 : 3500.0, outwards ? 3500.0 : 500.0, 200};
  AddNoise(t, 0, 0.4, air, rng);
  Voice swish = Tone(Wave::kSine, outwards ? 260 : 780, 0.25, 0);
  swish.freq_end = outwards ? 780 : 260;
  swish.attack = 0.1;
  swish.release = 0.2;
  AddVoice(t, 0, 0.4, swish);
  return t;
}

// The notes start 80 ms apart but last at least 0.5 s, so they ring together as a chord. The last
// one ends at 0.16 + 0.6 = 0.76, inside the 0.8 s track.
Track OkChime() {
  Track t(kEffectRate, 0.8);
  Bell(t, 0.00, kC6, 0.6, 0.5);
  Bell(t, 0.08, kE6, 0.6, 0.5);
  Bell(t, 0.16, kG6, 0.7, 0.6);
  return t;
}

// Two buzzes of 0.2 s, the second one lower, begin 0.24 s apart and so leave a gap of 0.04 s. The
// first is played at 155 and, for its twin, at 158.1.
Track FailBuzz() {
  Track t(kEffectRate, 0.55);
  for (int i = 0; i < 2; ++i) {
    const double start = i * 0.24;
    Voice buzz = Tone(Wave::kSaw, i == 0 ? 155 : 116, 0.5, 2);
    buzz.release = 0.03;
    AddVoice(t, start, 0.2, buzz);
    buzz.freq *= 1.02;  // a detuned twin makes it rasp
    AddVoice(t, start, 0.2, buzz);
  }
  return t;
}

Track WetSplat() {
  Track t(kEffectRate, 0.5);
  Rng rng(31);
  AddNoise(t, 0, 0.3, NoiseBurst{1.0, 0.002, 0.05, 14, 2500, 300, 80}, rng);
  // A sine sliding down from 160 to 60 gives the splat its impact under the noise.
  Voice thud = Tone(Wave::kSine, 160, 0.6, 18);
  thud.freq_end = 60;
  AddVoice(t, 0, 0.15, thud);
  // Two small drips after the splat.
  for (double at : {0.28, 0.38}) {
    // Each drip slides up from 700 to 1300 within 60 ms. The second ends at 0.44, before the track
    // does.
    Voice drip = Tone(Wave::kSine, 700, 0.2, 40);
    drip.freq_end = 1300;
    AddVoice(t, at, 0.06, drip);
  }
  return t;
}

// The body is a sine falling from 140 to 50; the 30 ms noise burst on top marks the moment of the
// hit.
Track DispenserThump() {
  Track t(kEffectRate, 0.25);
  Rng rng(41);
  Voice thump = Tone(Wave::kSine, 140, 1.0, 16);
  thump.freq_end = 50;
  AddVoice(t, 0, 0.22, thump);
  AddNoise(t, 0, 0.03, NoiseBurst{0.5, 0.001, 0.01, 60, 1800, 0, 0}, rng);
  return t;
}

Track CreamSquirt() {
  Track t(kEffectRate, 0.32);
  Rng rng(51);
  AddNoise(t, 0, 0.3, NoiseBurst{1.0, 0.02, 0.08, 6, 900, 2600, 250}, rng);
  Voice squish = Tone(Wave::kTriangle, 220, 0.35, 6);
  squish.freq_end = 330;
  // At 30 Hz this is five times as fast as the vibrato in Brass and also much deeper, so it is
  // heard as a flutter and not as a musical vibrato.
  squish.vibrato_hz = 30;
  squish.vibrato_depth = 0.05;
  AddVoice(t, 0, 0.28, squish);
  return t;
}

// The first tone glides up from 900 to 1250, and a quieter, higher one joins 50 ms later. That one
// ends at 0.23, just inside the 0.25 s track.
Track ToppingPlink() {
  Track t(kEffectRate, 0.25);
  Rng rng(61);
  Voice plink = Tone(Wave::kSine, 900, 0.8, 16);
  plink.freq_end = 1250;
  AddVoice(t, 0, 0.2, plink);
  AddVoice(t, 0.05, 0.18, Tone(Wave::kSine, 1500, 0.35, 20));
  AddNoise(t, 0, 0.01, NoiseBurst{0.4, 0.0005, 0.005, 200, 0, 0, 2000}, rng);
  return t;
}

Track LeverClunk() {
  Track t(kEffectRate, 0.3);
  Rng rng(71);
  for (double at : {0.0, 0.07}) {
    // The second knock repeats the first at 0.6 of the strength. Comparing with 0.0 exactly works
    // because at is taken straight from the list of literals.
    const double gain = at == 0.0 ? 1.0 : 0.6;
    AddNoise(t, at, 0.025, NoiseBurst{gain * 0.7, 0.0005, 0.01, 90, 3000, 0, 300}, rng);
    AddVoice(t, at, 0.14, Tone(Wave::kSquare, 190, gain * 0.3, 35));
    AddVoice(t, at, 0.14, Tone(Wave::kSine, 95, gain * 0.6, 25));
  }
  return t;
}

Track CorkPop() {
  Track t(kEffectRate, 0.3);
  Rng rng(81);
  AddNoise(t, 0, 0.02, NoiseBurst{1.0, 0.0003, 0.005, 150, 6000, 0, 700}, rng);
  Voice pop = Tone(Wave::kSine, 420, 0.8, 18);
  pop.freq_end = 1100;
  // Starting 3 ms late lets the noise burst lead, with the upward glide following as the hollow
  // part of the pop.
  AddVoice(t, 0.003, 0.12, pop);
  Voice squeak = Tone(Wave::kSine, 1400, 0.15, 12);
  squeak.freq_end = 1700;
  AddVoice(t, 0.1, 0.15, squeak);
  return t;
}

Track PadlockSnap() {
  Track t(kEffectRate, 0.35);
  Rng rng(91);
  for (double at : {0.0, 0.09}) {
    AddNoise(t, at, 0.03, NoiseBurst{0.9, 0.0003, 0.01, 120, 9000, 0, 2500}, rng);
    // The two high sines stand in the ratio 2 to 3, and the upper one is quieter and decays
    // faster.
    AddVoice(t, at, 0.2, Tone(Wave::kSine, 2480, 0.35, 30));
    AddVoice(t, at, 0.2, Tone(Wave::kSine, 3720, 0.2, 40));
  }
  // This low tone falls on the second click alone and gives it more weight than the first.
  AddVoice(t, 0.09, 0.2, Tone(Wave::kSine, 170, 0.5, 30));
  return t;
}

Track ClockTicks() {
  constexpr int kTicks = 6;
  constexpr double kTickGap = 0.25;
  // The ticks take 6 * 0.25 = 1.5 s. The last of the eight bell strikes starts 0.35 s later and
  // lasts 0.3 s, so 0.65 of the extra 0.9 s is used. Extend this if more strikes are added.
  Track t(kEffectRate, kTicks * kTickGap + 0.9);
  Rng rng(101);
  for (int i = 0; i < kTicks; ++i) {
    const double at = i * kTickGap;
    const double pitch = i % 2 == 0 ? 2100 : 1600;  // tick, tock
    AddNoise(t, at, 0.015, NoiseBurst{0.6, 0.0003, 0.005, 200, 0, 0, 1500}, rng);
    AddVoice(t, at, 0.06, Tone(Wave::kSine, pitch, 0.6, 60));
  }
  // The alarm bell when time is up.
  const double ring = kTicks * kTickGap;
  // Strikes come every 50 ms but sound for 0.3 s, so they overlap into a continuous ring.
  for (int i = 0; i < 8; ++i) {
    AddVoice(t, ring + i * 0.05, 0.3, Tone(Wave::kSine, 1320, 0.35, 9));
    AddVoice(t, ring + i * 0.05, 0.3, Tone(Wave::kSine, 1980, 0.2, 12));
  }
  return t;
}

Track LevelUpFanfare() {
  Track t(kEffectRate, 1.5);
  const double notes[] = {kC5, kE5, kG5};
  // The notes start 0.12 s apart and last 0.13 s, so each runs 10 ms into the next, including the
  // one at 0.36.
  for (int i = 0; i < 3; ++i) Brass(t, i * 0.12, notes[i], 0.5, 0.13);
  Brass(t, 0.36, kC6, 0.5, 0.1);
  Brass(t, 0.48, kG5, 0.4, 0.1);
  // The closing chord plays three notes at the same start time and holds them until 1.4 s, close
  // to the end of the track.
  for (double note : {kG5, kC6, kE6}) Brass(t, 0.6, note, 0.4, 0.8);
  return t;
}

Track GameOverPhrase() {
  Track t(kEffectRate, 2.0);
  // A slow, drooping four-note phrase ending on a wobbling low note.
  const double notes[] = {67, 66, 65};
  // The notes drop a semitone at a time, 67, 66, 65, starting every 0.35 s. The final 64 below
  // continues that spacing at 3 * 0.35 = 1.05.
  for (int i = 0; i < 3; ++i) {
    Voice v = Tone(Wave::kSaw, MidiToHz(notes[i]), 0.4, 1);
    v.attack = 0.03;
    v.release = 0.08;
    AddVoice(t, i * 0.35, 0.33, v);
  }
  Voice last = Tone(Wave::kSaw, MidiToHz(64), 0.45, 1.2);
  last.attack = 0.03;
  last.release = 0.3;
  last.vibrato_hz = 5.5;
  last.vibrato_depth = 0.02;
  AddVoice(t, 1.05, 0.9, last);
  // Works on the track as mixed so far, so it has to come after the last AddVoice; a note added
  // later would keep its raw sound.
  LowPass(t, 1800);  // a muted, brassy tone rather than a raw buzz
  return t;
}

Track StartJingle() {
  Track t(kEffectRate, 0.9);
  const double notes[] = {kC5, kE5, kG5, kC6};
  // Bells last 0.4 s but start 90 ms apart, so they ring into one another. The E6 below takes the
  // next step of the same rhythm, at 4 * 0.09 = 0.36.
  for (int i = 0; i < 4; ++i) Bell(t, i * 0.09, notes[i], 0.5, 0.4);
  Bell(t, 0.36, kE6, 0.5, 0.5);
  return t;
}

Track PauseBlip() {
  Track t(kEffectRate, 0.2);
  // Two soft notes falling a fourth, like a toy's pause signal.
  for (const auto& [at, freq] : {std::pair{0.0, 880.0}, std::pair{0.08, 660.0}}) {
    AddVoice(t, at, 0.09, Tone(Wave::kSine, freq, 0.6, 18));
    // An octave above the sine at a quarter of its gain, this layer colours the start of the note
    // and decays sooner.
    AddVoice(t, at, 0.09, Tone(Wave::kTriangle, freq * 2, 0.15, 30));
  }
  return t;
}

Track BananaSquashBang() {
  Track t(kEffectRate, 0.9);
  Rng rng(111);
  // Squash: a short soft squelch...
  AddNoise(t, 0, 0.12, NoiseBurst{0.6, 0.005, 0.03, 20, 1500, 600, 100}, rng);
  // ...then the bang: a low boom with a rumbling tail.
  AddNoise(t, 0.1, 0.8, NoiseBurst{1.0, 0.001, 0.2, 5, 3000, 150, 0}, rng);
  // The boom begins at 0.1 together with the second noise burst and ends at 0.7, leaving the noise
  // alone as the tail up to 0.9.
  Voice boom = Tone(Wave::kSine, 110, 0.9, 6);
  boom.freq_end = 35;
  AddVoice(t, 0.1, 0.6, boom);
  return t;
}

Track BananaHits() {
  Track t(kEffectRate, 0.3);
  Rng rng(121);
  AddNoise(t, 0, 0.2, NoiseBurst{1.0, 0.002, 0.05, 18, 1200, 400, 90}, rng);
  // The slap is a quick fall from 300 to 120 within the first half of the noise.
  Voice slap = Tone(Wave::kSine, 300, 0.5, 30);
  slap.freq_end = 120;
  AddVoice(t, 0, 0.1, slap);
  return t;
}

Track Bite() {
  Track t(kEffectRate, 0.3);
  Rng rng(131);
  // A crunch of three quick crackles.
  for (double at : {0.0, 0.05, 0.11}) {
    // Each crackle lasts 50 ms, so the second follows the first directly and the third comes after
    // a pause of 10 ms.
    AddNoise(t, at, 0.05, NoiseBurst{0.9, 0.001, 0.01, 60, 5000, 2000, 900}, rng);
  }
  return t;
}

}  // namespace

// Lists asset names with their recipes and renders them in that order. Each track is brought to
// the shared kEffectRms and kEffectPeak before it is converted to 16-bit samples, so the gains
// inside a recipe mainly set the balance between its layers, not how loud the effect ends up next
// to the others. A new sound needs a function returning a Track and a row in this table.
std::vector<Effect> MakeEffects() {
  const std::vector<std::pair<const char*, std::function<Track()>>> recipes = {
      {names::kSoundClock, ClockTicks},
      {names::kSoundPadlock, PadlockSnap},
      {names::kSoundCork, CorkPop},
      {names::kSoundLevelUp, LevelUpFanfare},
      {names::kSoundBananaPang, BananaSquashBang},
      {names::kSoundBananaHits, BananaHits},
      {names::kSoundBite, Bite},
      {names::kSoundSlideBack, [] { return Whoosh(false); }},
      {names::kSoundSlideGo, [] { return Whoosh(true); }},
      {names::kSoundPause, PauseBlip},
      {names::kSoundClick, Click},
      {names::kSoundCakeSplash, WetSplat},
      {names::kSoundCreamDispenser, CreamSquirt},
      {names::kSoundLever, LeverClunk},
      {names::kSoundCakeDispenser, DispenserThump},
      {names::kSoundStart, StartJingle},
      {names::kSoundGameOver, GameOverPhrase},
      {names::kSoundFail, FailBuzz},
      {names::kSoundOk, OkChime},
      {names::kSoundToppingDispenser, ToppingPlink},
  };
  std::vector<Effect> effects;
  for (const auto& [name, make] : recipes) {
    Track track = make();
    NormalizeLoudness(track, kEffectRms, kEffectPeak);
    effects.push_back(Effect{name, ToPcm16(track)});
  }
  return effects;
}

}  // namespace assetgen
