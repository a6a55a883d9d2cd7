#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what the pinned
# clang-format makes of it, and names each such file. `--fix` rewrites them.
set -euo pipefail
cd "$(dirname "$0")/.."
fmt=$(command -v clang-format-14 || command -v clang-format)
mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -P"$(nproc)" -n 32 "$fmt" -i
  exit 0
fi
bad=$(printf '%s\0' "${files[@]}" | xargs -0 -P"$(nproc)" -n 32 "$fmt" --dry-run 2>&1 | grep 'warning:' | cut -d: -f1 | sort -u || true)
if [ -n "$bad" ]; then
  echo "$bad" | sed 's/^/unformatted: /'
  echo "$(echo "$bad" | wc -l) file(s) differ from $("$fmt" --version | head -1); run tools/check_format.sh --fix"
  exit 1
fi
echo "format: ${#files[@]} files clean"
