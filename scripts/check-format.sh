#!/usr/bin/env bash
# Fails when a C++ file of the project is not formatted as .clang-format says.
# Lists the files and the command that formats them.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -d .git ] || [ -f .git ]; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find app core browse slots combine output imaging ui tests bench \
                            -name '*.cpp' -o -name '*.h' 2>/dev/null)
fi
# One run over all files; its warnings name each unformatted file.
mapfile -t unformatted < <(clang-format --dry-run "${files[@]}" 2>&1 |
                           sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u)
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "Not formatted (run: clang-format -i ${unformatted[*]}):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
