#!/usr/bin/env bash
# Runs every libFuzzer program of a build tree for the given number of seconds,
# one after the other. Each keeps its corpus in <build>/corpus/<program>, so
# later runs go on from what earlier ones found; the modules' seed programs
# (<module>_seeds) put their first files there. Crashes are written to
# <build>/crashes/<program>. Fails when any program finds a crash.
set -euo pipefail
build_dir=$1
seconds=${2:-10}

mapfile -t programs < <(find "$build_dir" -type f -perm -u+x -name '*_fuzz_*' | sort)
if [ ${#programs[@]} -eq 0 ]; then
  echo "No fuzz programs in $build_dir" >&2
  exit 1
fi

export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(dirname "$0")/lsan-suppressions.txt}

while IFS= read -r seeds; do
  "$seeds" "$build_dir/corpus"
done < <(find "$build_dir" -type f -perm -u+x -name '*_seeds' | sort)
status=0
for program in "${programs[@]}"; do
  name=$(basename "$program")
  corpus="$build_dir/corpus/$name"
  crashes="$build_dir/crashes/$name"
  mkdir -p "$corpus" "$crashes"
  echo "== $name for ${seconds}s"
  if ! "$program" -max_total_time="$seconds" -artifact_prefix="$crashes/" "$corpus" 2>"$build_dir/$name.log"; then
    echo "$name found a problem; see $build_dir/$name.log and $crashes" >&2
    status=1
  fi
  tail -n 1 "$build_dir/$name.log"
done
exit $status
