#pragma once
// Start-up registration of the game's data assets (their "$type" names) and
// of the components object templates may carry. main() and the tests call it
// once after the engine starts; again is harmless.

namespace qv {

void RegisterGameTypes();

}  // namespace qv
