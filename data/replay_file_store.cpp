/*
 * Keeps an in-memory list of slot replays in step with the replay folder. A scan decodes headers
 * on the thread pool and its completion replaces the list; a save writes the file first and then
 * updates its entry. The list holds headers without stage data, so playback goes back to the file
 * by name. Let the scan land before saving: until then an existing slot file counts as unindexed
 * and gets set aside, and a late scan result replaces what the save indexed.
 */
#include "data/replay_file_store.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "core/main_loop.h"
#include "data/replay_serializer.h"
#include "data/save_paths.h"
#include "engine/files.h"
#include "engine/log.h"

namespace qv {

namespace {

// Compares against ASCII directly; std::isdigit is undefined for negative char values.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Puts the canonical file first in its slot, which FindBySlot and SaveReplay rely on because they
// take the first match.
void SortEntries(std::vector<ReplayFileStore::ReplayEntry>& entries) {
  // Stable: within a slot the canonical name first, the others as listed.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    if (a.slot != b.slot) return a.slot < b.slot;
    const bool ca = a.fileName == ReplayFileStore::GetSlotFileName(a.slot);
    const bool cb = b.fileName == ReplayFileStore::GetSlotFileName(b.slot);
    // Two canonical or two other names compare as equal, which keeps the ordering strict:
    // "OVQVN_07" precedes "OVQVN_07b", while "OVQVN_07b" and "OVQVN_07c" stay as listed.
    return ca && !cb;
  });
}

}  // namespace

// A failed scan also marks the store loaded, with an empty index.
void ReplayFileStore::LoadAsync() {
  StartScan([this] { MarkLoaded(); });
}

void ReplayFileStore::StartScan(std::function<void()> done) {
  const std::string dir = SavePaths::GetReplayDir();
  std::weak_ptr<int> alive = lifetime_;
  // The worker gets a copy of the folder path and calls a static method, so it touches no member
  // of the store.
  TaskDispatcher::RunOnThreadPoolThen([dir] { return ScanDirectory(dir); },
                                      [this, alive, done = std::move(done)](WorkResult<std::vector<ReplayEntry>> r) {
                                        // The store may be destroyed while the scan runs; this
                                        // must not be used once the token has expired.
                                        if (alive.expired()) return;
                                        if (r.error) eng::Log::Error("ReplayFileStore: the scan failed: {0}", *r.error);
                                        entries_ = r.value ? std::move(*r.value) : std::vector<ReplayEntry>{};
                                        // Runs after entries_ is replaced, so the callback sees
                                        // the new index.
                                        if (done) done();
                                      });
}

std::vector<ReplayFileStore::ReplayEntry> ReplayFileStore::ScanDirectory(const std::string& directory) {
  std::vector<ReplayEntry> entries;
  if (!eng::Files::DirectoryExists(directory)) return entries;
  const std::string ext(SavePaths::kReplayExtension);
  for (const std::string& file : eng::Files::List(directory, "*" + ext)) {
    const std::string name = file.substr(0, file.size() - ext.size());
    std::int32_t slot = -1;
    if (!TryParseSlot(name, slot)) continue;
    if (std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.fileName == name; })) continue;
    // The folder is joined as it is, so it must end in a separator. Stage data is not decoded
    // here: a replay with a good header and damaged stages is listed and fails when loaded.
    auto header = ReplaySerializer::ReadHeader(directory + file);
    if (!header) continue;
    entries.push_back({slot, name, std::move(*header)});
  }
  SortEntries(entries);
  return entries;
}

// Leaves slot at -1 on failure. "OVQVN_07b" gives 7; "OVQVN_7" is one character short and fails.
bool ReplayFileStore::TryParseSlot(std::string_view name, std::int32_t& slot) {
  slot = -1;
  const std::size_t p = kFilePrefix.size();
  if (name.size() < p + 2 || name.substr(0, p) != kFilePrefix) return false;
  if (!IsDigit(name[p]) || !IsDigit(name[p + 1])) return false;
  slot = (name[p] - '0') * 10 + (name[p + 1] - '0');
  return true;
}

// Expects 0 to kMaxSlot: 100 would give "OVQVN_100", which parses back as slot 10.
std::string ReplayFileStore::GetSlotFileName(std::int32_t slot) { return fmt::format("{0}{1:02d}", kFilePrefix, slot); }

// The pointer leads into entries_ and is good until the next save or scan changes the list.
const ReplayFileStore::ReplayEntry* ReplayFileStore::FindBySlot(std::int32_t slot) const {
  for (const auto& e : entries_)
    if (e.slot == slot) return &e;
  return nullptr;
}

const ReplayFileStore::ReplayEntry* ReplayFileStore::FindByName(std::string_view name) const {
  for (const auto& e : entries_)
    if (e.fileName == name) return &e;
  return nullptr;
}

ReplayFileStore::WriteResult ReplayFileStore::WriteReplayFile(std::int32_t slot, const ReplayInfo& info) {
  WriteResult result;
  if (slot < 0 || slot > kMaxSlot) {
    result.error = fmt::format("slot {0} is outside 0..{1}", slot, kMaxSlot);
    return result;
  }
  std::optional<ReplaySerializer::Written> written;
  try {
    // Encoding comes before any disk access, so a failure here leaves the slot's old file
    // untouched.
    written = ReplaySerializer::Write(&info);
  } catch (const std::exception& e) {
    result.error = e.what();
    return result;
  }
  const std::string name = GetSlotFileName(slot);
  const std::string path = SavePaths::GetReplayFilePath(name);
  SaveFileUtil::EnsureDirectory(SavePaths::GetReplayDir());
  // A slot file that is not in the index did not decode: keep it.
  if (eng::Files::Exists(path) && !FindByName(name) && !SaveFileUtil::SetAside(path)) {
    result.error = fmt::format("the unreadable {0} could not be set aside", path);
    return result;
  }
  if (!eng::Files::WriteBytes(path, written->bytes, &result.error)) return result;
  // Set after the write succeeded, because callers take a present header as success.
  result.header = std::move(written->header);
  result.fileName = name;
  return result;
}

bool ReplayFileStore::SaveReplay(std::int32_t slot, const ReplayInfo& info) {
  WriteResult r = WriteReplayFile(slot, info);
  if (!r.header) {
    eng::Log::Error("ReplayFileStore: cannot save the replay into slot {0}: {1}", slot, r.error);
    return false;
  }
  ReplayEntry entry{slot, r.fileName, std::move(*r.header)};
  // Replaces the slot's first entry, whatever its file name; a new slot goes to the end, unsorted.
  auto it = std::find_if(entries_.begin(), entries_.end(), [slot](const auto& e) { return e.slot == slot; });
  if (it != entries_.end())
    *it = std::move(entry);
  else
    entries_.push_back(std::move(entry));
  return true;
}

std::optional<ReplayInfo> ReplayFileStore::ReadReplayFile(const std::string& path) {
  // The header has to come first: it says where the stage block lies.
  auto header = ReplaySerializer::ReadHeader(path);
  if (!header) return std::nullopt;
  auto stages = ReplaySerializer::ReadStageData(path, &*header);
  if (!stages) return std::nullopt;
  return ReplaySerializer::Assemble(*header, std::move(*stages));
}

void ReplayFileStore::LoadReplayAsync(const std::string& name, LoadCallback callback) {
  const std::string path = SavePaths::GetReplayFilePath(name);
  auto done = std::make_shared<LoadCallback>(std::move(callback));
  struct Read {
    std::optional<ReplayInfo> info;
    bool gone = false;
  };
  // Neither lambda captures this, so a load may outlive the store.
  TaskDispatcher::RunOnThreadPoolThen(
      [path] {
        Read read{ReadReplayFile(path)};
        // ReadHeader returns none for a missing file without logging, so this flag lets the
        // completion log that case.
        read.gone = !read.info && !eng::Files::Exists(path);
        return read;
      },
      [done, path](WorkResult<Read> r) {
        std::optional<ReplayInfo> info;
        if (r.value && r.value->info) info = std::move(*r.value->info);
        // A file that does not decode was named by the reader already: one line per failure.
        if (!info && r.error)
          eng::Log::Error("ReplayFileStore: the replay {0} did not load: {1}", path, *r.error);
        else if (!info && r.value && r.value->gone)
          eng::Log::Error("ReplayFileStore: the replay {0} did not load: it is gone", path);
        if (*done) (*done)(std::move(info));
      });
}

// Entries are taken in the given order, without sorting.
void ReplayFileStore::SetEntriesForTesting(std::vector<ReplayEntry> entries) {
  entries_ = std::move(entries);
  loaded_ = true;
}

}  // namespace qv
