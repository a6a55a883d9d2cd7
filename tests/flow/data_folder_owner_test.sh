#!/usr/bin/env bash
# One copy of the game owns its data folder: a second copy started while the
# first holds it says so in one line, exits non-zero and writes nothing; the
# owner removes temporary files that a killed write left behind.
#   data_folder_owner_test.sh GAME_BINARY SCRATCH_FOLDER
set -euo pipefail
game="$1"
root="$2"
export QV_DATA_ROOT="$root" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
fail() { echo "FAILED: $*"; exit 1; }

rm -rf "$root"
mkdir -p "$root/SaveData"
echo "half a save" >"$root/SaveData/Player.save.4242-1.tmp"
echo "the player's own" >"$root/notes.tmp"

# flock(1) holds the lock as the first copy would while the second starts.
set +e
out="$(flock "$root/.lock" "$game" --headless --frames 30 2>&1)"
rc=$?
set -e
echo "$out"
[ "$rc" -ne 0 ] || fail "the second copy exited with status 0"
[ "$(grep -c '' <<<"$out")" -eq 1 ] || fail "the second copy printed more than one line"
grep -q "another copy of the game is using its data folder" <<<"$out" || fail "no refusal line"
left="$(cd "$root" && find . -mindepth 1 | sort | tr '\n' ' ')"
[ "$left" = "./.lock ./SaveData ./SaveData/Player.save.4242-1.tmp ./notes.tmp " ] ||
  fail "the second copy changed the folder: $left"

# Alone, the game owns the folder and clears the leftover, nothing else.
"$game" --headless --frames 30 >/dev/null 2>&1 || fail "the only copy failed"
[ ! -e "$root/SaveData/Player.save.4242-1.tmp" ] || fail "the leftover temporary is still there"
[ -e "$root/notes.tmp" ] || fail "a file that is not ours went"
echo "the data folder has one owner"
