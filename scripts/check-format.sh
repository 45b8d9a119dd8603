#!/usr/bin/env bash
# Checks the C++ files (.cpp, .h) that git tracks, or would track, against .clang-format:
#
#   scripts/check-format.sh         names every file clang-format would change; fails when there is any
#   scripts/check-format.sh --fix   rewrites those files in place (make format)
#
# CLANG_FORMAT chooses the program (clang-format by default; the rules are written for version 14).
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format}
if ! command -v "$clang_format" >/dev/null; then
  echo "$clang_format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')
existing=()
for file in "${files[@]}"; do
  [ -f "$file" ] && existing+=("$file")
done

if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${existing[@]}" | xargs -0 -r -n 50 "$clang_format" -i
  exit 0
fi

if output=$(printf '%s\0' "${existing[@]}" | xargs -0 -r "$clang_format" --dry-run --Werror 2>&1); then
  exit 0
fi
mapfile -t unformatted < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$output" |
  sort -u)
if [ ${#unformatted[@]} -eq 0 ]; then
  # clang-format failed for another reason than a file to change.
  echo "$output" >&2
  exit 1
fi
printf '%s\n' "${unformatted[@]}"
echo "${#unformatted[@]} file(s) differ from .clang-format; make format rewrites them" >&2
exit 1
