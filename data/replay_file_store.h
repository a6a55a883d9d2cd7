#pragma once
// The index of saved replays, one ".rep" file per slot ("OVQVN_07.rep"):
// scanned on the thread pool at boot, written synchronously on the main
// thread, and read whole on the thread pool for playback. Files that do not
// decode stay out of the index and are never written over without being set
// aside first.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/async_data_store.h"
#include "data/replay_records.h"
#include "stg/replay_data.h"

namespace qv {

class ReplayFileStore : public AsyncDataStore {
 public:
  struct ReplayEntry {
    std::int32_t slot = -1;
    std::string fileName;  // without folder and extension
    ReplaySerialize_Header header;
  };
  struct WriteResult {
    std::optional<ReplaySerialize_Header> header;
    std::string fileName;
    std::string error;
  };
  using LoadCallback = std::function<void(std::optional<ReplayInfo>)>;

  static constexpr std::string_view kFilePrefix = "OVQVN_";
  // Slot names carry exactly two decimal digits.
  static constexpr std::int32_t kMaxSlot = 99;

  ~ReplayFileStore() override = default;

  void LoadAsync() override;
  void StartScan(std::function<void()> done);
  void MarkLoaded() { loaded_ = true; }
  // Thread pool: the slot files of a folder with their decoded headers, by
  // slot, the canonical name first within a slot.
  static std::vector<ReplayEntry> ScanDirectory(const std::string& directory);

  // "OVQVN_" and two ASCII digits; anything after them is ignored.
  static bool TryParseSlot(std::string_view name, std::int32_t& slot);
  static std::string GetSlotFileName(std::int32_t slot);

  const std::vector<ReplayEntry>& GetEntries() const { return entries_; }
  const ReplayEntry* FindBySlot(std::int32_t slot) const;
  const ReplayEntry* FindByName(std::string_view name) const;

  // Writes the replay into its slot; no header (and the reason in error) on
  // any failure. Never throws.
  WriteResult WriteReplayFile(std::int32_t slot, const ReplayInfo& info);
  // Writes and indexes; true only when the slot now holds this replay.
  bool SaveReplay(std::int32_t slot, const ReplayInfo& info);

  // Reads a replay on the thread pool; the callback always runs, on the main
  // thread, with none when the file cannot be read (gone since the scan too),
  // after one log line that says why.
  void LoadReplayAsync(const std::string& name, LoadCallback callback);
  static std::optional<ReplayInfo> ReadReplayFile(const std::string& path);

  void SetEntriesForTesting(std::vector<ReplayEntry> entries);

 private:
  std::vector<ReplayEntry> entries_;
};

}  // namespace qv
