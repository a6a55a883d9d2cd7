#pragma once
// Text scores: tracks playing patches of the voice library, patterns on a
// grid of sixteenth-note steps, and a song of an intro and a loop.
//
//   name bgm_title
//   bpm 150                       (a whole number of samples per step)
//   reverb size=0.8 damp=0.3 wet=0.3
//   echo steps=3 feedback=0.35
//   master drive=1.3
//   track lead inst=lead gain=0.5 pan=-0.2 verb=0.3 echo=0.2 oct=0 gate=0.9
//   track drums kit=k:kick,s:snare,h:hat gain=0.8
//   pat A
//   lead  e5 - - - g5 - a5 . | c6+e6*4 .*4
//   drums k . h . s . h . k+h . h . s . h h
//   end
//   intro A
//   loop B C@+2 B*2
//
// A step token is a note (c4, f#5, bb3; chords joined with "+"), "." for
// silence, "-" to hold the note before, a drum letter of the track's kit
// (joined with "+"); "*N" makes one token last N steps; a "!" after the
// note or its length is an accent, "'" a soft note; "|" is a bar line and means nothing; a
// word starting with "#" starts a comment. Lines of a
// track in one pattern follow on from each other. "@+N" in the song
// transposes the pitched tracks by N semitones; "*N" repeats an entry.

#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace synth {

struct ScoreNote {
  int step = 0;           // within the pattern
  int length = 1;         // in steps
  std::vector<int> keys;  // MIDI numbers, or kit indices for drums
  double velocity = 0.8;
};

struct ScoreTrack {
  std::string name;
  std::string patch;             // pitched tracks
  std::vector<std::string> kit;  // drum tracks: patch per kit index
  std::vector<char> kitLetters;
  double gain = 0.5, pan = 0.0, verb = 0.15, echo = 0.0, gate = 0.9;
  int octave = 0;
  bool IsDrums() const { return !kit.empty(); }
};

struct Pattern {
  std::string name;
  int steps = 0;
  std::map<std::string, std::vector<ScoreNote>> notes;  // by track
};

struct SongEntry {
  std::string pattern;
  int transpose = 0;
};

struct Score {
  std::string name;
  double bpm = 150.0;
  int samplesPerStep = 0;
  double reverbSize = 0.8, reverbDamp = 0.3, reverbWet = 0.3;
  int echoSteps = 3;
  double echoFeedback = 0.3;
  double drive = 1.25;
  double quality = 0.5;
  std::vector<ScoreTrack> tracks;
  std::map<std::string, Pattern> patterns;
  std::vector<SongEntry> intro, loop;

  const ScoreTrack* Track(const std::string& n) const {
    for (const auto& t : tracks)
      if (t.name == n) return &t;
    return nullptr;
  }
  int Steps(const std::vector<SongEntry>& part) const {
    int s = 0;
    for (const auto& e : part) s += patterns.at(e.pattern).steps;
    return s;
  }
};

namespace score_detail {

inline std::vector<std::string> Split(const std::string& line) {
  std::istringstream ss(line);
  std::vector<std::string> out;
  std::string w;
  while (ss >> w) out.push_back(w);
  return out;
}

inline std::map<std::string, std::string> Options(const std::vector<std::string>& words, std::size_t from) {
  std::map<std::string, std::string> out;
  for (std::size_t i = from; i < words.size(); ++i) {
    auto eq = words[i].find('=');
    if (eq == std::string::npos) throw std::runtime_error("expected key=value, got " + words[i]);
    out[words[i].substr(0, eq)] = words[i].substr(eq + 1);
  }
  return out;
}

inline double Num(const std::map<std::string, std::string>& o, const char* key, double def) {
  auto it = o.find(key);
  return it == o.end() ? def : std::stod(it->second);
}

// "c#4" -> 61; -1 when the text is no note.
inline int ParseKey(const std::string& s) {
  static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  if (s.size() < 2 || s[0] < 'a' || s[0] > 'g') return -1;
  int key = base[s[0] - 'a'];
  std::size_t i = 1;
  if (s[i] == '#') {
    ++key;
    ++i;
  } else if (s[i] == 'b' && i + 1 < s.size()) {
    --key;
    ++i;
  }
  if (i >= s.size()) return -1;
  std::size_t used = 0;
  const int octave = std::stoi(s.substr(i), &used);
  if (i + used != s.size()) return -1;
  return key + 12 * (octave + 1);
}

}  // namespace score_detail

inline Score ParseScore(const std::string& text) {
  using namespace score_detail;
  Score sc;
  std::istringstream in(text);
  std::string line;
  Pattern* pat = nullptr;
  std::map<std::string, int> cursor;  // per track in the open pattern
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    throw std::runtime_error("score line " + std::to_string(lineNo) + ": " + why);
  };
  auto parseSong = [&](const std::vector<std::string>& w, std::vector<SongEntry>& part) {
    for (std::size_t i = 1; i < w.size(); ++i) {
      std::string tok = w[i];
      int times = 1;
      if (auto star = tok.find('*'); star != std::string::npos) {
        times = std::stoi(tok.substr(star + 1));
        tok = tok.substr(0, star);
      }
      SongEntry e;
      if (auto at = tok.find('@'); at != std::string::npos) {
        e.transpose = std::stoi(tok.substr(at + 1));
        tok = tok.substr(0, at);
      }
      e.pattern = tok;
      if (!sc.patterns.count(tok)) fail("no pattern " + tok);
      for (int k = 0; k < times; ++k) part.push_back(e);
    }
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // A comment starts a word with "#"; sharps sit inside words.
    for (std::size_t h = line.find('#'); h != std::string::npos; h = line.find('#', h + 1))
      if (h == 0 || line[h - 1] == ' ' || line[h - 1] == '\t') {
        line.resize(h);
        break;
      }
    const auto w = Split(line);
    if (w.empty()) continue;
    const std::string& cmd = w[0];
    if (pat) {
      if (cmd == "end") {
        for (auto& [t, c] : cursor) pat->steps = std::max(pat->steps, c);
        if (pat->steps == 0) fail("empty pattern " + pat->name);
        pat = nullptr;
        continue;
      }
      const ScoreTrack* track = sc.Track(cmd);
      if (!track) fail("no track " + cmd);
      int& at = cursor[cmd];
      auto& list = pat->notes[cmd];
      for (std::size_t i = 1; i < w.size(); ++i) {
        std::string tok = w[i];
        if (tok == "|") continue;
        int len = 1;
        double vel = 0.8;
        auto accents = [&] {
          while (!tok.empty() && (tok.back() == '!' || tok.back() == '\'')) {
            vel = tok.back() == '!' ? 1.0 : 0.55;
            tok.pop_back();
          }
        };
        // The marks may close the token or sit before its length: "c5*2!", "c5!*2".
        accents();
        if (auto star = tok.find('*'); star != std::string::npos) {
          std::size_t used = 0;
          len = std::stoi(tok.substr(star + 1), &used);
          if (star + 1 + used != tok.size()) fail("cannot read the length in \"" + w[i] + "\"");
          tok = tok.substr(0, star);
        }
        accents();
        if (tok == ".") {
        } else if (tok == "-") {
          if (list.empty() || list.back().step + list.back().length != at) fail("nothing to hold at " + w[i]);
          list.back().length += len;
        } else {
          ScoreNote n;
          n.step = at;
          n.length = len;
          n.velocity = vel;
          std::stringstream parts(tok);
          std::string part;
          while (std::getline(parts, part, '+')) {
            int key = -1;
            if (track->IsDrums()) {
              for (std::size_t k = 0; k < track->kitLetters.size(); ++k)
                if (part.size() == 1 && track->kitLetters[k] == part[0]) key = static_cast<int>(k);
            } else {
              key = ParseKey(part);
            }
            if (key < 0) fail("cannot read \"" + part + "\" for track " + cmd);
            n.keys.push_back(key);
          }
          list.push_back(n);
        }
        at += len;
      }
      continue;
    }
    if (cmd == "name") {
      sc.name = w.at(1);
    } else if (cmd == "bpm") {
      sc.bpm = std::stod(w.at(1));
      const double sps = 44100.0 * 60.0 / (sc.bpm * 4.0);
      if (std::fabs(sps - std::round(sps)) > 1e-9) fail("bpm must give whole samples per step");
      sc.samplesPerStep = static_cast<int>(std::round(sps));
    } else if (cmd == "reverb") {
      auto o = Options(w, 1);
      sc.reverbSize = Num(o, "size", sc.reverbSize);
      sc.reverbDamp = Num(o, "damp", sc.reverbDamp);
      sc.reverbWet = Num(o, "wet", sc.reverbWet);
    } else if (cmd == "echo") {
      auto o = Options(w, 1);
      sc.echoSteps = static_cast<int>(Num(o, "steps", sc.echoSteps));
      sc.echoFeedback = Num(o, "feedback", sc.echoFeedback);
    } else if (cmd == "master") {
      auto o = Options(w, 1);
      sc.drive = Num(o, "drive", sc.drive);
      sc.quality = Num(o, "quality", sc.quality);
    } else if (cmd == "track") {
      ScoreTrack t;
      t.name = w.at(1);
      auto o = Options(w, 2);
      if (o.count("inst")) t.patch = o["inst"];
      if (o.count("kit")) {
        std::stringstream ks(o["kit"]);
        std::string item;
        while (std::getline(ks, item, ',')) {
          if (item.size() < 3 || item[1] != ':') fail("kit entries are letter:voice");
          t.kitLetters.push_back(item[0]);
          t.kit.push_back(item.substr(2));
        }
      }
      if (t.patch.empty() && t.kit.empty()) fail("track " + t.name + " needs inst= or kit=");
      t.gain = Num(o, "gain", t.gain);
      t.pan = Num(o, "pan", t.pan);
      t.verb = Num(o, "verb", t.verb);
      t.echo = Num(o, "echo", t.echo);
      t.gate = Num(o, "gate", t.gate);
      t.octave = static_cast<int>(Num(o, "oct", 0));
      sc.tracks.push_back(t);
    } else if (cmd == "pat") {
      Pattern& p = sc.patterns[w.at(1)];
      if (!p.name.empty()) fail("pattern " + w[1] + " defined twice");
      p.name = w.at(1);
      pat = &p;
      cursor.clear();
    } else if (cmd == "intro") {
      parseSong(w, sc.intro);
    } else if (cmd == "loop") {
      parseSong(w, sc.loop);
    } else {
      fail("unknown command " + cmd);
    }
  }
  if (pat) fail("pattern " + pat->name + " has no end");
  if (sc.samplesPerStep == 0) throw std::runtime_error("score has no bpm");
  if (sc.loop.empty()) throw std::runtime_error("score has no loop");
  if (sc.name.empty()) throw std::runtime_error("score has no name");
  return sc;
}

}  // namespace synth
