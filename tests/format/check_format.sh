#!/usr/bin/env bash
# Lists every C++ file under version control whose formatting differs from .clang-format.
set -uo pipefail
clang_format="$1"
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find runtime game tools tests bench -name '*.cpp' -o -name '*.h')
bad=0
for f in $files; do
  [ -f "$f" ] || continue
  if ! "$clang_format" --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "needs clang-format: $f"
    bad=$((bad + 1))
  fi
done
echo "$(echo "$files" | wc -w) files checked, $bad need formatting"
[ "$bad" -eq 0 ]
