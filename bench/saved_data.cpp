// Writing and reading a long replay and a full save, beside a bare loop over
// the same frames and beside gzip alone on the same JSON.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/bare_reference.h"
#include "core/zip_codec.h"
#include "data/player_save_store.h"
#include "data/replay_serializer.h"
#include "engine/log.h"

namespace {

using namespace qv;

constexpr int kStages = 6;
// A little under three minutes each; a few seconds' worth in the smoke run.
int Frames() { return qv::bench::Smoke() ? 200 : 10000; }

// Every value follows from the stage number and the frame index, so each call builds the same
// replay and the benchmarks below work on equal data.
ReplayInfo LongReplay() {
  ReplayInfo info;
  info.repVersion = "1";
  info.inputSourceType = MoveControlType::Touchpad;
  info.gameRank = GameRank::Hard;
  for (int s = 1; s <= kStages; ++s) {
    StageReplayData& d = info.stageDatas.emplace_back();
    d.stageID = s;
    d.randomSeed = 1234567 * s;
    // This engages the optional list before the inner loop dereferences it.
    // BM_Reference_TouchEveryFrame also dereferences it without a check.
    d.joystickInputs.emplace();
    for (int i = 0; i < Frames(); ++i) {
      // 37 is odd, so the values run through all 2048 residues before repeating. Stage 1 starts 1,
      // 38, 75.
      d.inputs.push_back((i * 37 + s) % 2048);
      // The first component climbs from -0.6 to about 0.65 over 97 frames and starts again. The
      // second falls from 0.5 towards zero, and the + 2 keeps frame 0 from dividing by zero.
      d.joystickInputs->emplace_back(0.013f * static_cast<float>(i % 97) - 0.6f, 1.0f / static_cast<float>(i + 2));
    }
  }
  return info;
}

// Four values of c and five of r make 20 pairs, so the save holds 200 scores, 1620 spell entries,
// 20 play entries and 120 stage entries.
PlayerSaveData FullSave() {
  PlayerSaveData d;
  for (int c = 0; c < 4; ++c)
    for (int r : {0, 1, 2, 3, 10}) {
      for (int i = 0; i < 10; ++i)
        d.scores.push_back({c, r, "Player" + std::to_string(i), 123456780LL * i, 1767000000, 6, i % 2 == 0});
      for (int k = 0; k < 81; ++k) d.spellInfos.push_back({c, r, "card-" + std::to_string(k), k % 5, k % 9});
      d.playInfos.push_back({c, r, 36000, 40, 3, 1});
      for (int s = 1; s <= 6; ++s) d.playedStageDatas.push_back({s, c, r, StageBossState::Defeated});
    }
  return d;
}

// Call this after the timed loop, when the iteration count is final. A full run counts 6 * 10000 =
// 60000 frames per iteration, and kIsRate divides the total by the elapsed time.
void SetFrames(benchmark::State& state) {
  state.counters["frames"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kStages * Frames(), benchmark::Counter::kIsRate);
}

void BM_ReplayWrite(benchmark::State& state) {
  const ReplayInfo info = LongReplay();
  for (auto _ : state) benchmark::DoNotOptimize(ReplaySerializer::Write(&info));
  SetFrames(state);
}
BENCHMARK(BM_ReplayWrite)->Unit(benchmark::kMillisecond);

void BM_ReplayRead(benchmark::State& state) {
  const ReplayInfo info = LongReplay();
  // The bytes are copied out, so they outlive the result that Write returns.
  const auto bytes = ReplaySerializer::Write(&info)->bytes;
  for (auto _ : state) {
    auto header = ReplaySerializer::DecodeHeader(bytes, nullptr);
    // The stages can be decoded only once the header is known. Neither result is tested before it
    // is dereferenced, so the input must be a readable replay.
    auto stages = ReplaySerializer::DecodeStageData(bytes, *header, nullptr);
    benchmark::DoNotOptimize(ReplaySerializer::Assemble(*header, std::move(*stages)));
  }
  SetFrames(state);
}
BENCHMARK(BM_ReplayRead)->Unit(benchmark::kMillisecond);

// Reference: gzip level 3 and gunzip of the replay's own JSON, nothing else.
void BM_Reference_GzipRoundTripOfReplayJson(benchmark::State& state) {
  const ReplayInfo info = LongReplay();
  const auto bytes = ReplaySerializer::Write(&info)->bytes;
  auto header = ReplaySerializer::DecodeHeader(bytes, nullptr);
  // The payload is the last data.length bytes. With 1000 bytes and a length of 900, the copy
  // starts at offset 100.
  Bytes d(bytes.end() - header->data.length, bytes.end());
  // The second byte of the file is the XOR key. The mask has to come off before the payload is
  // readable as gzip.
  ReplaySerializer::XorBytes(d, bytes[1]);
  const Bytes json = *ZipCodec::GunzipBytes(d);
  // One iteration compresses and decompresses, so its time compares with a write plus a read, not
  // with either alone.
  for (auto _ : state) benchmark::DoNotOptimize(ZipCodec::GunzipBytes(ZipCodec::GzipBytes(json, 3)));
  SetFrames(state);
}
BENCHMARK(BM_Reference_GzipRoundTripOfReplayJson)->Unit(benchmark::kMillisecond);

// Reference: one pass over every recorded frame.
void BM_Reference_TouchEveryFrame(benchmark::State& state) {
  const ReplayInfo info = LongReplay();
  for (auto _ : state) {
    double sum = 0;
    for (const auto& s : info.stageDatas) {
      for (std::int32_t k : s.inputs) sum += k;
      for (const SVector2& v : *s.joystickInputs) sum += v.x + v.y;
    }
    benchmark::DoNotOptimize(sum);
  }
  SetFrames(state);
}
BENCHMARK(BM_Reference_TouchEveryFrame)->Unit(benchmark::kMillisecond);

void BM_SaveEncode(benchmark::State& state) {
  const PlayerSaveData data = FullSave();
  for (auto _ : state) benchmark::DoNotOptimize(SaveFileCodec::Encode(data));
}
BENCHMARK(BM_SaveEncode)->Unit(benchmark::kMicrosecond);

void BM_SaveDecode(benchmark::State& state) {
  const auto bytes = SaveFileCodec::Encode(FullSave());
  for (auto _ : state) benchmark::DoNotOptimize(SaveFileCodec::Decode(bytes, nullptr));
}
BENCHMARK(BM_SaveDecode)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
