#!/usr/bin/env bash
# Regenerates every generated asset: the pictures under assets/Sprites and the
# bullet, item and effect data written beside them (the art tools and the SVG
# sources in art/svg), every stage's waves, stage data and boss content
# (tools/make_content.py), the sound effects and the music.
#
#   tools/make_art.sh [--build DIR] [--out DIR] [--check] [--no-sound]
#
#   --build DIR  CMake build folder with the tool_* programs, already built
#                (default: build/rel, configured if needed and built first)
#   --out DIR    write an assets tree into DIR instead of assets/
#   --check      write into a temporary folder and compare it byte for byte with
#                the committed files; exits 1 on any difference
#   --no-sound   leave out the sound effects and the music (the sound test in
#                tests/tools renders and compares them on its own)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/rel"
own_build=1
out="$root/assets"
check=0
sound=1
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; own_build=0; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --check) check=1; shift ;;
    --no-sound) sound=0; shift ;;
    *) echo "make_art.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

tools=(placeholder_art fx_art ui_art bg_art svg_sheets ed_art)
[ $sound -eq 0 ] || tools+=(sound_synth music_render)
if [ $own_build -eq 1 ]; then
  [ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQV_TESTS=OFF -DQV_BENCH=OFF >/dev/null
  cmake --build "$build" -j4 $(printf -- '--target tool_%s ' "${tools[@]}") >/dev/null
fi
for t in "${tools[@]}"; do
  [ -x "$build/tool_$t" ] || { echo "make_art.sh: $build/tool_$t is not built" >&2; exit 1; }
done

# The folders and files this script owns, relative to assets/Sprites.
owned=(Lasers Effects Items UI Backgrounds Player Enemy Boss Portraits EDs
       placeholder_generic.json placeholder_generic.png placeholder_bullets.json placeholder_bullets.png)

if [ $check -eq 1 ]; then
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
fi

"$build/tool_placeholder_art" "$out" >/dev/null
"$build/tool_fx_art" "$out" >/dev/null
"$build/tool_ui_art" "$out" >/dev/null
"$build/tool_bg_art" "$out" >/dev/null
command -v rsvg-convert >/dev/null || { echo "make_art.sh: rsvg-convert is missing (tools/setup.sh installs librsvg2-bin)" >&2; exit 1; }
"$build/tool_svg_sheets" "$out" >/dev/null
"$build/tool_ed_art" "$out" >/dev/null
# After the art: a stage's boss bodies copy boss parts that tool_fx_art writes.
python3 "$root/tools/make_content.py" --out "$out"
if [ $sound -eq 1 ]; then
  voices="$root/tools/sound/voices.json"
  "$build/tool_sound_synth" "$voices" "$out" >/dev/null
  for score in "$root"/tools/sound/music/*.score "$root"/stages/*/content/music/*.score; do
    [ -e "$score" ] || continue
    "$build/tool_music_render" "$voices" "$score" "$out" >/dev/null
  done
fi

if [ $check -eq 1 ]; then
  status=0
  for o in "${owned[@]}"; do
    if ! diff -r -q "$root/assets/Sprites/$o" "$out/Sprites/$o"; then status=1; fi
  done
  # Folders only the stage scripts write: a committed file they no longer
  # make (a renamed wave, a dropped attack) is stale.
  data_owned=(_StageDatas _Configs/BossLifes)
  for d in "$root"/assets/Barrages/St* "$out"/Barrages/St*; do
    [ -d "$d" ] && data_owned+=("Barrages/$(basename "$d")")
  done
  while IFS= read -r o; do
    if ! diff -r -q "$root/assets/$o" "$out/$o"; then status=1; fi
  done < <(printf '%s\n' "${data_owned[@]}" | sort -u)
  # Everything else the tools and scripts wrote: data beside the pictures,
  # stage content, sounds and music.
  while IFS= read -r f; do
    if ! cmp -s "$root/assets/$f" "$out/$f"; then echo "differs: assets/$f"; status=1; fi
  done < <(cd "$out" && find . -type f ! -path './Sprites/*' | sed 's#^\./##' | sort)
  if [ $status -ne 0 ]; then
    echo "make_art.sh: the committed assets differ from what the tools make; run tools/make_art.sh" >&2
  else
    echo "make_art.sh: every generated asset matches its committed bytes"
  fi
  exit $status
fi
echo "make_art.sh: generated assets written to $out"
