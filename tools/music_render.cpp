// Renders a text score to 44.1 kHz stereo Ogg Vorbis with its loop profile.
//
//   tool_music_render VOICES.json SCORE ASSET_DIR [--wav MIX.wav]
//
// The piece is laid out as intro + loop + loop, and one more second of the
// loop follows: the profile's first pass ends after the second loop and jumps
// back to the start of the second, whose lead-in (reverb, echoes, releases)
// is the first loop's end, just as the audio past the jump point is the
// second loop's continuation. So the jump is seamless, and the extra second
// covers the frame the player needs to notice the end. Writes
// "<assets>/Quorvane (320k+cover)/<name>.ogg" and
// "<assets>/_Configs/_BGMProfiles/<name>.json". Same input, same bytes: the
// mix is plain double arithmetic and the encoder runs with a fixed serial.

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/synth/score.h"
#include "tools/synth/synth.h"
#include "tools/synth/wav.h"

namespace {

using synth::kRate;

// One second of frames at kRate. It is both the extra render length past the loop end and the span
// that the seam check in main compares, so the two stay in step.
constexpr std::size_t kTail = kRate;  // past the loop end
// About 0.794 of full scale. The mix is levelled before encoding, and the 1 dB between this and
// the -1 dBFS limit in main is room for the lossy codec to overshoot.
constexpr double kPeakDb = -2.0;

// Freeverb-style stereo reverb: eight damped combs and four allpasses a side.
class Reverb {
 public:
  Reverb(double size, double damp) {
    static const int combs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int passes[] = {556, 441, 341, 225};
    for (int side = 0; side < 2; ++side) {
      for (int c : combs) comb_[side].push_back(Comb(c + side * 23));
      for (int a : passes) pass_[side].push_back(Line(a + side * 23));
    }
    // Maps size 0..1 to a feedback of 0.7..0.98. It has to stay below 1, or the combs would stop
    // decaying.
    feedback_ = 0.28 * size + 0.7;
    damp_ = 0.4 * damp;
  }
  void Run(double in, double& l, double& r) {
    in *= 0.015;
    double out[2] = {0.0, 0.0};
    for (int side = 0; side < 2; ++side) {
      for (Comb& c : comb_[side]) {
        // The oldest sample is read before the same slot is overwritten, which makes the delay
        // exactly buf.size() frames.
        const double y = c.line.buf[c.line.at];
        // A one-pole low-pass inside the feedback loop, so high frequencies die away faster than
        // low ones. The output takes the undamped y.
        c.store = y * (1.0 - damp_) + c.store * damp_;
        c.line.buf[c.line.at] = in + c.store * feedback_;
        c.line.Step();
        out[side] += y;
      }
      for (Line& a : pass_[side]) {
        const double b = a.buf[a.at];
        // The allpass stores its input plus half of the delayed sample. This must come before
        // out[side] is replaced below, since both lines need the incoming value.
        a.buf[a.at] = out[side] + b * 0.5;
        a.Step();
        out[side] = b - out[side];
      }
    }
    l = out[0] * 3.0;
    r = out[1] * 3.0;
  }

 private:
  struct Line {
    explicit Line(int n) : buf(static_cast<std::size_t>(n), 0.0) {}
    void Step() {
      if (++at == buf.size()) at = 0;
    }
    std::vector<double> buf;
    std::size_t at = 0;
  };
  struct Comb {
    explicit Comb(int n) : line(n) {}
    Line line;
    double store = 0.0;
  };
  std::vector<Comb> comb_[2];
  std::vector<Line> pass_[2];
  // The constructor overwrites both values; these defaults equal what size 0.5 and damp 0.5 would
  // give.
  double feedback_ = 0.84, damp_ = 0.2;
};

// Unsigned arithmetic wraps modulo 2^64 and the bytes are taken as unsigned char, so a string
// hashes alike on every platform, which std::hash does not promise. Note seeds and the stream
// serial depend on that.
std::uint64_t Hash(const std::string& s, std::uint64_t h = 1469598103934665603ull) {
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

// The dry stereo pair and two mono effect sends, indexed by frame from the start of the piece.
struct Mix {
  std::vector<double> l, r, verb, echo;
  // Only l is tested, so all four buffers must be resized here and nowhere else. Growing keeps
  // what is already mixed and fills the rest with silence.
  void Grow(std::size_t n) {
    if (l.size() >= n) return;
    l.resize(n, 0.0);
    r.resize(n, 0.0);
    verb.resize(n, 0.0);
    echo.resize(n, 0.0);
  }
};

// Every note of the song, track by track, into the dry mix and the sends.
void RenderNotes(const synth::Score& sc, const synth::Library& lib, const std::vector<synth::SongEntry>& song,
                 std::size_t cut, Mix& mix) {
  const double stepSeconds = static_cast<double>(sc.samplesPerStep) / kRate;
  for (std::size_t ti = 0; ti < sc.tracks.size(); ++ti) {
    const synth::ScoreTrack& track = sc.tracks[ti];
    // Equal-power panning: pan -1 gives left 1 and right 0, pan 0 gives about 0.707 on each side,
    // and pan +1 gives right only.
    const double panL = std::cos((track.pan + 1.0) * synth::kPi / 4.0);
    const double panR = std::sin((track.pan + 1.0) * synth::kPi / 4.0);
    std::size_t patternStart = 0;
    for (const synth::SongEntry& entry : song) {
      const synth::Pattern& pat = sc.patterns.at(entry.pattern);
      auto found = pat.notes.find(track.name);
      if (found != pat.notes.end()) {
        for (const synth::ScoreNote& n : found->second) {
          const std::size_t at = patternStart + static_cast<std::size_t>(n.step) * sc.samplesPerStep;
          // Notes that start at or after the cut are dropped, but one that starts before it may
          // still ring past it. Master reads only the frames up to the length it is given.
          if (at >= cut) continue;
          // Each key of a chord is rendered as a note of its own, with its index k in the seed
          // text so that the keys do not share a seed.
          for (std::size_t k = 0; k < n.keys.size(); ++k) {
            // Seeded by where the note sits in its pattern: a pattern sounds
            // the same each time it plays.
            const std::uint64_t seed =
                Hash(track.name + "/" + pat.name + "/" + std::to_string(n.step) + "/" + std::to_string(k));
            const synth::Patch* patch = nullptr;
            double pitch = 1.0;
            double gate = n.length * stepSeconds;
            // For drums a key is an index into the kit. Pitch stays at 1.0, and transpose, octave
            // and the track's gate factor do not apply.
            if (track.IsDrums()) {
              patch = lib.Find(track.kit[static_cast<std::size_t>(n.keys[k])]);
              if (!patch) throw std::runtime_error("no voice " + track.kit[static_cast<std::size_t>(n.keys[k])]);
            } else {
              patch = lib.Find(track.patch);
              if (!patch) throw std::runtime_error("no instrument " + track.patch);
              const int key = n.keys[k] + entry.transpose + 12 * track.octave;
              // A ratio relative to key 69, not a frequency: 69 gives 1.0, 81 gives 2.0 and 57
              // gives 0.5.
              pitch = std::pow(2.0, (key - 69) / 12.0);
              gate *= track.gate;
            }
            const std::vector<float> note = synth::RenderNote(*patch, pitch, gate, n.velocity * track.gain, seed);
            mix.Grow(at + note.size());
            for (std::size_t i = 0; i < note.size(); ++i) {
              const double v = note[i];
              mix.l[at + i] += v * panL;
              mix.r[at + i] += v * panR;
              // The sends are taken after the gain but before the pan, so a track's position does
              // not change how much reverb or echo it gets.
              mix.verb[at + i] += v * track.verb;
              mix.echo[at + i] += v * track.echo;
            }
          }
        }
      }
      // Advances even when the track has no notes in this pattern; otherwise its later patterns
      // would start too early.
      patternStart += static_cast<std::size_t>(pat.steps) * sc.samplesPerStep;
    }
  }
}

// Dry mix + ping-pong echo + reverb, soft-clipped and brought to the peak.
std::vector<float> Master(const synth::Score& sc, Mix& mix, std::size_t length, double& peakDb, double& rmsDb) {
  // Makes the buffers long enough to read when the last notes end before the full length.
  mix.Grow(length);
  const std::size_t d = static_cast<std::size_t>(sc.echoSteps) * sc.samplesPerStep;
  std::vector<double> el(length, 0.0), er(length, 0.0);
  for (std::size_t i = 0; i < length; ++i) {
    // Only the left line takes the send, and each line feeds on the other. A unit impulse at frame
    // 0 gives el[0] = 1, er[d] = f and el[2d] = f * f, with f the echo feedback.
    const double inL = mix.echo[i] + (i >= d ? sc.echoFeedback * er[i - d] : 0.0);
    const double inR = i >= d ? sc.echoFeedback * el[i - d] : 0.0;
    el[i] = inL;
    er[i] = inR;
  }
  Reverb verb(sc.reverbSize, sc.reverbDamp);
  std::vector<double> out(length * 2);
  double peak = 0.0;
  for (std::size_t i = 0; i < length; ++i) {
    // The lines are read d frames late, so the first echo sounds one delay after the dry note, on
    // the left, and the next one on the right.
    const double echoL = i >= d ? el[i - d] : 0.0;
    const double echoR = i >= d ? er[i - d] : 0.0;
    double rl = 0.0, rr = 0.0;
    verb.Run(mix.verb[i] + 0.3 * (echoL + echoR), rl, rr);
    out[2 * i] = mix.l[i] + echoL + sc.reverbWet * rl;
    out[2 * i + 1] = mix.r[i] + echoR + sc.reverbWet * rr;
    peak = std::max({peak, std::fabs(out[2 * i]), std::fabs(out[2 * i + 1])});
  }
  if (peak <= 0.0) throw std::runtime_error("the score is silent");
  // Peaks to `drive`, through tanh, then to the target level.
  const double pre = sc.drive / peak;
  // The loudest sample reaches tanh(drive), so dividing by that puts it at kPeakDb. The same fixed
  // curve applies to every sample, so frames that match on both sides of the loop jump still match
  // afterwards.
  const double post = std::pow(10.0, kPeakDb / 20.0) / std::tanh(sc.drive);
  std::vector<float> pcm(out.size());
  double sum = 0.0;
  peak = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double v = std::tanh(out[i] * pre) * post;
    pcm[i] = static_cast<float>(v);
    peak = std::max(peak, std::fabs(v));
    sum += v * v;
  }
  peakDb = 20.0 * std::log10(peak);
  // The factor is 10, not 20, because the sum holds squares. The mean runs over both channels.
  rmsDb = 10.0 * std::log10(sum / static_cast<double>(out.size()));
  return pcm;
}

// Takes interleaved stereo and returns the whole Ogg stream in memory. The three header packets
// must go in before any audio.
std::string EncodeVorbis(const std::vector<float>& pcm, const synth::Score& sc) {
  vorbis_info vi;
  vorbis_comment vc;
  vorbis_dsp_state vd;
  vorbis_block vb;
  ogg_stream_state os;
  ogg_page og;
  ogg_packet op;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, kRate, static_cast<float>(sc.quality)) != 0)
    throw std::runtime_error("the encoder refused the settings");
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "TITLE", sc.name.c_str());
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  // A fixed serial per piece: the same score gives the same bytes.
  ogg_stream_init(&os, static_cast<int>(Hash(sc.name) & 0x7FFFFFFF));
  std::string out;
  auto page = [&] {
    out.append(reinterpret_cast<const char*>(og.header), static_cast<std::size_t>(og.header_len));
    out.append(reinterpret_cast<const char*>(og.body), static_cast<std::size_t>(og.body_len));
  };
  ogg_packet h0, h1, h2;
  // The flush that follows these packets forces out pages even when they are not full, so audio
  // begins on a fresh page.
  vorbis_analysis_headerout(&vd, &vc, &h0, &h1, &h2);
  ogg_stream_packetin(&os, &h0);
  ogg_stream_packetin(&os, &h1);
  ogg_stream_packetin(&os, &h2);
  while (ogg_stream_flush(&os, &og) != 0) page();
  const std::size_t frames = pcm.size() / 2;
  std::size_t at = 0;
  bool eos = false;
  // Ends when a page carries the end-of-stream mark, not when the input runs out. 10000 frames go
  // in as 4096, 4096 and 1808; the next pass has n == 0, which tells the encoder to finish and
  // mark its last packet.
  while (!eos) {
    const std::size_t n = std::min<std::size_t>(4096, frames - at);
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (std::size_t i = 0; i < n; ++i) {
        buf[0][i] = pcm[2 * (at + i)];
        buf[1][i] = pcm[2 * (at + i) + 1];
      }
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      at += n;
    }
    // One write may yield no block or several, so blocks, packets and pages are each drained until
    // empty before more input goes in.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og) != 0) {
          page();
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  // Cleared in reverse order of setup, with vi last because the encoder state refers to it.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// The encoded stream decoded again: its length and peak must hold up.
struct MemFile {
  // Borrowed, not owned: the string must outlive the decoder that reads through it.
  const std::string* data;
  std::size_t at = 0;
};

std::vector<float> Decode(const std::string& ogg) {
  MemFile mf{&ogg};
  // Seek, close and tell stay null, so vorbisfile treats the data as a stream it can only read
  // forwards.
  ov_callbacks cb{};
  cb.read_func = [](void* ptr, size_t size, size_t n, void* src) -> size_t {
    auto* m = static_cast<MemFile*>(src);
    // Clamped to the bytes left. At the end this gives 0, which the decoder takes as end of file.
    const std::size_t want = std::min(size * n, m->data->size() - m->at);
    std::memcpy(ptr, m->data->data() + m->at, want);
    m->at += want;
    return size ? want / size : 0;
  };
  OggVorbis_File vf;
  if (ov_open_callbacks(&mf, &vf, nullptr, 0, cb) != 0) throw std::runtime_error("cannot decode the stream again");
  std::vector<float> out;
  int section = 0;
  for (;;) {
    float** data = nullptr;
    const long n = ov_read_float(&vf, &data, 4096, &section);
    // Zero is the end and a negative value an error; both stop the loop. A stream cut short by an
    // error then shows up in main's length comparison.
    if (n <= 0) break;
    for (long i = 0; i < n; ++i) {
      out.push_back(data[0][i]);
      out.push_back(data[1][i]);
    }
  }
  ov_clear(&vf);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && !(argc == 6 && std::strcmp(argv[4], "--wav") == 0)) {
    std::fprintf(stderr, "usage: %s VOICES.json SCORE ASSET_DIR [--wav MIX.wav]\n", argv[0]);
    return 2;
  }
  try {
    const synth::Library lib = synth::ParseLibrary(nlohmann::json::parse(synth::ReadText(argv[1])));
    const synth::Score sc = synth::ParseScore(synth::ReadText(argv[2]));
    const std::filesystem::path assets = argv[3];

    const std::size_t sps = static_cast<std::size_t>(sc.samplesPerStep);
    // In frames, after the intro and one full loop. With 64 intro steps, 128 loop steps and 5000
    // samples a step, the loop runs from 960000 to 1600000.
    const std::size_t loopStart = sc.Steps(sc.intro) * sps + sc.Steps(sc.loop) * sps;
    const std::size_t loopEnd = loopStart + sc.Steps(sc.loop) * sps;
    // A 32-bit float holds every integer up to 2^24 exactly, which is about 380 seconds at 44.1
    // kHz.
    if (loopEnd >= (1u << 24)) throw std::runtime_error("too long: loop points must stay exact in 32-bit floats");
    std::vector<synth::SongEntry> song = sc.intro;
    // The third pass supplies the notes for the tail; RenderNotes drops those that start beyond
    // it.
    for (int pass = 0; pass < 3; ++pass) song.insert(song.end(), sc.loop.begin(), sc.loop.end());
    const std::size_t length = loopEnd + kTail;

    Mix mix;
    RenderNotes(sc, lib, song, length, mix);
    double peakDb = 0.0, rmsDb = 0.0;
    const std::vector<float> pcm = Master(sc, mix, length, peakDb, rmsDb);
    // Written before the checks below, so the mix can still be listened to when one of them fails.
    if (argc == 6) synth::WriteBytes(argv[5], synth::EncodeWav(pcm, 2, kRate));

    // The jump: what follows the loop end must be what follows the loop start.
    double seam = 0.0;
    // pcm is interleaved, so frame f starts at index 2 * f, and kTail * 2 values cover the tail to
    // its last sample.
    for (std::size_t i = 0; i < kTail * 2; ++i)
      seam = std::max(seam, static_cast<double>(std::fabs(pcm[2 * loopEnd + i] - pcm[2 * loopStart + i])));

    const std::string ogg = EncodeVorbis(pcm, sc);
    const std::vector<float> decoded = Decode(ogg);
    double decodedPeak = 0.0;
    for (float v : decoded) decodedPeak = std::max(decodedPeak, static_cast<double>(std::fabs(v)));
    const double decodedPeakDb = 20.0 * std::log10(decodedPeak);
    // Must match exactly, because the loop points in the profile are frame positions in the
    // encoded file.
    if (decoded.size() != pcm.size())
      throw std::runtime_error("decoded length " + std::to_string(decoded.size() / 2) + " differs from " +
                               std::to_string(length));
    if (decodedPeakDb >= -1.0) throw std::runtime_error("decoded peak " + std::to_string(decodedPeakDb) + " dBFS");
    // The limit is one 16-bit step, measured on the mix before encoding.
    if (seam > 1.0 / 32768.0) throw std::runtime_error("the loop seam differs by " + std::to_string(seam));

    // The stream and profile are written only after every check has passed, so a rejected render
    // leaves earlier output alone.
    synth::WriteBytes(assets / "Quorvane (320k+cover)" / (sc.name + ".ogg"), ogg);
    std::string profile = "{\n  \"$type\": \"BGMProfile\",\n  \"timeType\": 1,\n  \"startTime\": 0,\n";
    // Positions are written as frame counts, not seconds. The end and the loop end are the same
    // frame, so the tail lies beyond both.
    profile += "  \"endTime\": " + std::to_string(loopEnd) + ",\n  \"loop\": true,\n";
    profile += "  \"loopStartTime\": " + std::to_string(loopStart) + ",\n";
    profile += "  \"loopEndTime\": " + std::to_string(loopEnd) + "\n}\n";
    synth::WriteBytes(assets / "_Configs" / "_BGMProfiles" / (sc.name + ".json"), profile);
    std::printf(
        "%s: %.2f s (intro %.2f s, loop %.2f s from %zu to %zu), peak %.2f dBFS, decoded %.2f dBFS, "
        "rms %.1f dBFS, seam %.2g, %zu kB\n",
        sc.name.c_str(), static_cast<double>(length) / kRate, static_cast<double>(sc.Steps(sc.intro) * sps) / kRate,
        static_cast<double>(loopEnd - loopStart) / kRate, loopStart, loopEnd, peakDb, decodedPeakDb, rmsDb, seam,
        ogg.size() / 1024);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "music_render: %s\n", e.what());
    return 1;
  }
  return 0;
}
