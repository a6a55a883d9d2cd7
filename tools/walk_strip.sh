#!/usr/bin/env bash
# Plays the way into stage 1 in a real window on a virtual X screen, with the
# mouse and keys really sent through X (xdotool), and saves one screenshot per
# screen plus a strip of them side by side: title, difficulty, carousel, stage
# with the on-screen controls (and, apart, the pause that Escape opens). On the
# touch scheme the carousel is browsed by a swipe and by its on-screen arrow.
#
#   tools/walk_strip.sh [--keyboard] [--out DIR] [--game PATH-TO-quorvane]
#
# Needs Xvfb, xdotool and ImageMagick (Debian: xvfb xdotool imagemagick).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build/walk_strip"
game=""
scheme=()
while [ $# -gt 0 ]; do
  case "$1" in
    --keyboard) scheme=(--keyboard); shift ;;
    --out) out=$2; shift 2 ;;
    --game) game=$2; shift 2 ;;
    *) echo "walk_strip.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "walk_strip.sh: $tool is missing" >&2; exit 1; }
done
# Without --game the game starts as a new player starts it: through tools/play.sh.
launch=(bash "$root/tools/play.sh")
[ -n "$game" ] && launch=("$game")
mkdir -p "$out"

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

(cd "$root" && SDL_AUDIODRIVER=dummy exec "${launch[@]}" "${scheme[@]}") >"$out/game.log" 2>&1 &
game_pid=$!
win=$(xdotool search --sync --onlyvisible --name Quorvane | head -1)
xdotool windowmove "$win" 0 0
xdotool windowfocus --sync "$win" || true

# Window coordinates of a point on the 1080x1920 canvas (the window is 540x960).
at() { echo $(($1 / 2)) $(($2 / 2)); }
shot() { import -window root -crop 540x960+0+0 +repage "$out/$1.png"; echo "walk_strip.sh: $out/$1.png"; }
# Held for a tenth of a second, as a finger does: a press and release inside one frame may go unseen.
key() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; sleep "${2:-0.6}"; }
# A tap at a canvas point, held as long as a key.
tap() { xdotool mousemove --window "$win" $(at "$1" "$2") mousedown 1; sleep 0.1; xdotool mouseup 1; sleep "${3:-0.6}"; }

sleep 6           # boot (at least 2.5 s), the title's intro
shot 1_title
key z 2.5         # "btn_gamestart"
key Down 1.2      # "Hard"
shot 2_difficulty
key z 1.8
if [ ${#scheme[@]} -eq 0 ]; then
  # One swipe to the left with the mouse: the next character.
  xdotool mousemove --window "$win" $(at 860 800) mousedown 1
  for x in 760 620 480 340 220; do xdotool mousemove --window "$win" $(at $x 800); sleep 0.03; done
  xdotool mouseup 1
  sleep 1
  tap 960 630 1     # the on-screen arrow right of the card: one more
else
  key Right 1
fi
shot 3_carousel
key z 5           # OK: the fade, the stage loads
if [ ${#scheme[@]} -eq 0 ]; then
  # The on-screen Z (a toggle) at the bottom right, then a drag on the pad.
  xdotool mousemove --window "$win" $(at 940 1760) click 1
  sleep 0.3
  xdotool mousemove --window "$win" $(at 400 1000) mousedown 1
  for x in 430 460 490 520 550 580 610 640; do xdotool mousemove --window "$win" $(at $x 1000); sleep 0.03; done
  xdotool mouseup 1
else
  xdotool keydown z keydown Right; sleep 0.4; xdotool keyup Right; sleep 0.4; xdotool keyup z
fi
sleep 0.5
shot 4_stage
# Pause: the on-screen Escape on the touch scheme, the Escape key on the keyboard one.
if [ ${#scheme[@]} -eq 0 ]; then
  xdotool mousemove --window "$win" $(at 370 1800) click 1
else
  key Escape 0
fi
sleep 1
shot 5_pause
convert "$out/1_title.png" "$out/2_difficulty.png" "$out/3_carousel.png" "$out/4_stage.png" +append "$out/strip.png"
echo "walk_strip.sh: $out/strip.png"
