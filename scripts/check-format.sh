#!/usr/bin/env bash
# Every C++ source and header as clang-format leaves it, with the committed
# .clang-format (clang-format 14, as Debian 12 ships it; other versions can
# differ in details).
#   scripts/check-format.sh        names the files that differ, exit status 1
#   scripts/check-format.sh --fix  formats them in place
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
source scripts/deps.sh format
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find src tests tools fuzz -name '*.cpp' -o -name '*.h' | sort)
fi
if [ "${1:-}" = "--fix" ]; then
  clang-format -i --style=file "${files[@]}"
  exit 0
fi
clang-format --dry-run --Werror --style=file "${files[@]}" ||
  { echo "Formatting differs from .clang-format: scripts/check-format.sh --fix" >&2; exit 1; }
