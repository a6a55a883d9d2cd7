#pragma once
// GameContext: the replay manager's mode as lower code reads it. The replay
// manager writes both flags with its mode. Main thread only.

namespace qv::GameContext {

// A replay plays back.
inline bool isReplay = false;
// The replay manager records.
inline bool isRecordingReplay = false;

inline bool IsRecordingReplay() { return isRecordingReplay; }

}  // namespace qv::GameContext
