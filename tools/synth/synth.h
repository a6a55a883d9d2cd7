#pragma once
// The game's synthesiser: patches of layered voices (oscillators, FM, noise
// from its own seeded generator, envelopes, pitch slides and steps, a state-
// variable filter with its own envelope) rendered to float samples. The sound
// effects are single notes of a patch; the music renderer plays the same
// patches as instruments and drums. Everything is plain arithmetic on doubles
// in a fixed order, so the same parameters give the same samples.

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// xorshift64*: small, fast, and ours, so noise never depends on a library.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
    if (s_ == 0) s_ = 1;
  }
  std::uint64_t Next() {
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    return s_ * 2685821657736338717ull;
  }
  // Uniform in -1..1.
  double Bipolar() { return static_cast<double>(Next() >> 11) * (2.0 / 9007199254740992.0) - 1.0; }

 private:
  std::uint64_t s_;
};

enum class Wave { Sine, Triangle, Saw, Square, Noise };
enum class FilterType { None, LowPass, HighPass, BandPass };

struct Layer {
  Wave wave = Wave::Sine;
  double freq = 440.0;     // Hz at the patch's root pitch
  double freqEnd = -1.0;   // slide target, or none
  double slideTime = 0.1;  // seconds to reach the slide target (exponential)
  double duty = 0.5;       // square: fraction high
  double gain = 1.0;
  double delay = 0.0;  // seconds after the note starts
  double attack = 0.002, decay = 0.1, sustain = 1.0, release = 0.05;
  double vibratoRate = 0.0, vibratoDepth = 0.0, vibratoDelay = 0.0;  // Hz, semitones, seconds
  // Phase modulation by a sine at freq x fmRatio; the index slides to
  // fmIndexEnd over fmTime.
  double fmRatio = 0.0, fmIndex = 0.0, fmIndexEnd = -1.0, fmTime = 0.2;
  // Pitch steps: multipliers applied one after another, stepTime apart.
  std::vector<double> steps;
  double stepTime = 0.05;
  int unison = 1;
  double detune = 0.0;  // cents between the outer unison voices
  FilterType filter = FilterType::None;
  double cutoff = 20000.0, cutoffEnd = -1.0, cutoffTime = 0.1, q = 0.707;
  bool keyTrack = false;  // cutoff follows the note's pitch
  double drive = 0.0;     // tanh saturation before the envelope
};

struct Patch {
  std::string name;
  std::vector<Layer> layers;
  double gain = 1.0;
};

// Length in seconds of a note of `gate` seconds: the longest layer's delay,
// gate and release.
inline double NoteLength(const Patch& p, double gate) {
  double len = 0.0;
  for (const Layer& l : p.layers) len = std::max(len, l.delay + gate + l.release);
  return len;
}

namespace detail {

inline double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

inline double Frac(double x) { return x - std::floor(x); }

// Zavalishin's topology-preserving state-variable filter.
struct Svf {
  double ic1 = 0.0, ic2 = 0.0, a1 = 1.0, a2 = 0.0, a3 = 0.0, k = 1.4142;
  void Set(double cutoff, double q) {
    cutoff = std::min(std::max(cutoff, 20.0), kRate * 0.45);
    const double g = std::tan(kPi * cutoff / kRate);
    k = 1.0 / std::max(q, 0.05);
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  double Run(double v0, FilterType type) {
    const double v3 = v0 - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    switch (type) {
      case FilterType::LowPass: return v2;
      case FilterType::HighPass: return v0 - k * v1 - v2;
      case FilterType::BandPass: return v1;
      case FilterType::None: break;
    }
    return v0;
  }
};

// Exponential glide from a to b, reaching within 1% of b at `time`.
inline double Glide(double a, double b, double t, double time) {
  if (b <= 0.0 || time <= 0.0) return b > 0.0 ? b : a;
  return b + (a - b) * std::exp(-4.6 * t / time);
}

}  // namespace detail

// Adds one layer of a note into out[offset...]: pitch x `pitch`, the gate in
// seconds, amplitude x `amp`.
inline void RenderLayer(const Layer& l, double pitch, double gate, double amp, std::uint64_t seed,
                        std::vector<float>& out, std::size_t offset) {
  const std::size_t start = offset + static_cast<std::size_t>(std::llround(l.delay * kRate));
  const std::size_t length = static_cast<std::size_t>(std::llround((gate + l.release) * kRate));
  if (out.size() < start + length) out.resize(start + length, 0.0f);
  Rng rng(seed);
  const int voices = std::max(1, l.unison);
  std::vector<double> phase(static_cast<std::size_t>(voices));
  for (int v = 0; v < voices; ++v)
    phase[static_cast<std::size_t>(v)] = voices > 1 ? (rng.Next() >> 11) * (1.0 / 9007199254740992.0) : 0.0;
  double modPhase = 0.0;
  detail::Svf svf;
  const double baseCut = l.keyTrack ? l.cutoff * pitch : l.cutoff;
  const double endCut = l.cutoffEnd > 0.0 ? (l.keyTrack ? l.cutoffEnd * pitch : l.cutoffEnd) : -1.0;
  double level = 0.0;
  const double releaseRate = std::exp(-6.9 / (std::max(l.release, 0.001) * kRate));
  const double decayTau = std::max(l.decay, 0.0005) / 6.9;
  const double norm = 1.0 / std::sqrt(static_cast<double>(voices));
  std::vector<double> spread(static_cast<std::size_t>(voices), 1.0);
  for (int v = 0; voices > 1 && v < voices; ++v)
    spread[static_cast<std::size_t>(v)] =
        std::pow(2.0, l.detune * (static_cast<double>(v) / (voices - 1) - 0.5) / 1200.0);
  for (std::size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Envelope.
    if (t < gate) {
      if (t < l.attack)
        level = t / l.attack;
      else
        level = l.sustain + (1.0 - l.sustain) * std::exp(-(t - l.attack) / decayTau);
    } else {
      level *= releaseRate;
    }
    // Pitch.
    double f = (l.freqEnd > 0.0 ? detail::Glide(l.freq, l.freqEnd, t, l.slideTime) : l.freq) * pitch;
    if (!l.steps.empty()) {
      std::size_t s = static_cast<std::size_t>(t / l.stepTime);
      f *= l.steps[std::min(s, l.steps.size() - 1)];
    }
    if (l.vibratoDepth > 0.0 && t > l.vibratoDelay) {
      const double ramp = std::min(1.0, (t - l.vibratoDelay) / 0.15);
      f *= std::pow(2.0, ramp * l.vibratoDepth * std::sin(2.0 * kPi * l.vibratoRate * (t - l.vibratoDelay)) / 12.0);
    }
    double s = 0.0;
    if (l.wave == Wave::Noise) {
      s = rng.Bipolar();
    } else {
      double pm = 0.0;
      if (l.fmRatio > 0.0) {
        const double index = l.fmIndexEnd >= 0.0 ? detail::Glide(l.fmIndex, l.fmIndexEnd, t, l.fmTime) : l.fmIndex;
        pm = index * std::sin(2.0 * kPi * modPhase) / (2.0 * kPi);
        modPhase = detail::Frac(modPhase + f * l.fmRatio / kRate);
      }
      for (int v = 0; v < voices; ++v) {
        double& ph = phase[static_cast<std::size_t>(v)];
        const double fv = f * spread[static_cast<std::size_t>(v)];
        const double dt = std::min(fv / kRate, 0.49);
        const double p = detail::Frac(ph + pm);
        switch (l.wave) {
          case Wave::Sine: s += std::sin(2.0 * kPi * p); break;
          case Wave::Triangle: s += 4.0 * std::fabs(p - 0.5) - 1.0; break;
          case Wave::Saw: s += 2.0 * p - 1.0 - detail::PolyBlep(p, dt); break;
          case Wave::Square: {
            double sq = p < l.duty ? 1.0 : -1.0;
            sq += detail::PolyBlep(p, dt);
            sq -= detail::PolyBlep(detail::Frac(p + 1.0 - l.duty), dt);
            s += sq;
            break;
          }
          case Wave::Noise: break;
        }
        ph = detail::Frac(ph + fv / kRate);
      }
      s *= norm;
    }
    if (l.filter != FilterType::None) {
      if ((i & 15) == 0) svf.Set(endCut > 0.0 ? detail::Glide(baseCut, endCut, t, l.cutoffTime) : baseCut, l.q);
      s = svf.Run(s, l.filter);
    }
    if (l.drive > 0.0) s = std::tanh(s * (1.0 + l.drive)) / std::tanh(1.0 + l.drive);
    out[start + i] += static_cast<float>(s * level * l.gain * amp);
  }
}

// One note of a patch into a fresh buffer.
inline std::vector<float> RenderNote(const Patch& p, double pitch, double gate, double amp, std::uint64_t seed) {
  std::vector<float> out(static_cast<std::size_t>(std::llround(NoteLength(p, gate) * kRate)) + 1, 0.0f);
  std::uint64_t layerSeed = seed;
  for (const Layer& l : p.layers) RenderLayer(l, pitch, gate, amp * p.gain, ++layerSeed * 7919u, out, 0);
  return out;
}

// --- Parameters from JSON ---

inline Wave ParseWave(const std::string& s) {
  if (s == "sine") return Wave::Sine;
  if (s == "triangle") return Wave::Triangle;
  if (s == "saw") return Wave::Saw;
  if (s == "square") return Wave::Square;
  if (s == "noise") return Wave::Noise;
  throw std::runtime_error("unknown wave \"" + s + "\"");
}

inline FilterType ParseFilter(const std::string& s) {
  if (s == "none") return FilterType::None;
  if (s == "lowpass") return FilterType::LowPass;
  if (s == "highpass") return FilterType::HighPass;
  if (s == "bandpass") return FilterType::BandPass;
  throw std::runtime_error("unknown filter \"" + s + "\"");
}

inline Layer ParseLayer(const nlohmann::json& j) {
  static const char* known[] = {"wave",         "freq",         "freqEnd", "slideTime", "duty",       "gain",
                                "delay",        "attack",       "decay",   "sustain",   "release",    "vibratoRate",
                                "vibratoDepth", "vibratoDelay", "fmRatio", "fmIndex",   "fmIndexEnd", "fmTime",
                                "steps",        "stepTime",     "unison",  "detune",    "filter",     "cutoff",
                                "cutoffEnd",    "cutoffTime",   "q",       "keyTrack",  "drive"};
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool ok = false;
    for (const char* k : known) ok = ok || it.key() == k;
    if (!ok) throw std::runtime_error("unknown layer key \"" + it.key() + "\"");
  }
  Layer l;
  auto num = [&](const char* key, double& v) {
    if (j.contains(key)) v = j.at(key).get<double>();
  };
  if (j.contains("wave")) l.wave = ParseWave(j.at("wave").get<std::string>());
  if (j.contains("filter")) l.filter = ParseFilter(j.at("filter").get<std::string>());
  num("freq", l.freq);
  num("freqEnd", l.freqEnd);
  num("slideTime", l.slideTime);
  num("duty", l.duty);
  num("gain", l.gain);
  num("delay", l.delay);
  num("attack", l.attack);
  num("decay", l.decay);
  num("sustain", l.sustain);
  num("release", l.release);
  num("vibratoRate", l.vibratoRate);
  num("vibratoDepth", l.vibratoDepth);
  num("vibratoDelay", l.vibratoDelay);
  num("fmRatio", l.fmRatio);
  num("fmIndex", l.fmIndex);
  num("fmIndexEnd", l.fmIndexEnd);
  num("fmTime", l.fmTime);
  num("stepTime", l.stepTime);
  num("detune", l.detune);
  num("cutoff", l.cutoff);
  num("cutoffEnd", l.cutoffEnd);
  num("cutoffTime", l.cutoffTime);
  num("q", l.q);
  num("drive", l.drive);
  if (j.contains("unison")) l.unison = j.at("unison").get<int>();
  if (j.contains("keyTrack")) l.keyTrack = j.at("keyTrack").get<bool>();
  if (j.contains("steps")) l.steps = j.at("steps").get<std::vector<double>>();
  if (l.attack <= 0.0) l.attack = 0.0005;
  return l;
}

inline Patch ParsePatch(const std::string& name, const nlohmann::json& j) {
  Patch p;
  p.name = name;
  if (j.contains("gain")) p.gain = j.at("gain").get<double>();
  for (const auto& lj : j.at("layers")) p.layers.push_back(ParseLayer(lj));
  if (p.layers.empty()) throw std::runtime_error("patch " + name + " has no layers");
  return p;
}

// The voice library: every patch of the file's "voices" and "instruments".
struct Library {
  std::vector<Patch> patches;
  const Patch* Find(const std::string& name) const {
    for (const Patch& p : patches)
      if (p.name == name) return &p;
    return nullptr;
  }
};

inline Library ParseLibrary(const nlohmann::json& doc) {
  Library lib;
  for (const char* section : {"voices", "instruments"}) {
    if (!doc.contains(section)) continue;
    for (auto it = doc.at(section).begin(); it != doc.at(section).end(); ++it) {
      if (lib.Find(it.key())) throw std::runtime_error("patch " + it.key() + " defined twice");
      lib.patches.push_back(ParsePatch(it.key(), it.value()));
    }
  }
  return lib;
}

}  // namespace synth
