#!/usr/bin/env bash
# Runs every libFuzzer program of a build tree, one after the other:
#
#   scripts/run-fuzzers.sh <build> [seconds]          fuzzes each program for the given seconds (make fuzz)
#   scripts/run-fuzzers.sh --smoke <build> [seconds]  the short run of make check
#
# --jobs N (before the build folder) runs up to N programs at once; the default is one at a time.
#
# A long run keeps each program's corpus in <build>/corpus/<program>, so later runs go on from what earlier
# ones found; the modules' seed programs (<module>_seeds) put their first files there.
#
# The smoke run starts from the seeds alone every time (in <build>/smoke-corpus) with a fixed random seed, so
# that it tries the same inputs on every run of a commit, as far as the machine's speed lets it. The programs
# in replay_only only run their seeds in the smoke run: their library has faults on hostile data that the
# engine cannot mend (README, "Known limits"), and a smoke run must not fail on them by chance. Long runs
# fuzz them too.
#
# Crashes are written to <build>/crashes/<program>. Fails when any program finds a crash.
set -euo pipefail
smoke=false
jobs=1
while [ $# -gt 0 ]; do
  case $1 in
    --smoke) smoke=true; shift ;;
    --jobs) jobs=$2; shift 2 ;;
    *) break ;;
  esac
done
build_dir=$1
seconds=${2:-10}

# Debian's libpgf overflows its heap on a valid header with a corrupt body; Debian's stb_image shifts a
# 32-bit value by more than 31 bits on some corrupt JPEG entropy data (undefined behaviour that the sanitizer
# stops on). Until the engine's checks keep such data from the libraries, the smoke run only replays their seeds.
replay_only=(kol_render_fuzz_DecodePGF kol_render_fuzz_DecodeSTBI)

mapfile -t programs < <(find "$build_dir" -type f -perm -u+x -name '*_fuzz_*' | sort)
if [ ${#programs[@]} -eq 0 ]; then
  echo "No fuzz programs in $build_dir" >&2
  exit 1
fi

export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(dirname "$0")/lsan-suppressions.txt}

# Hostile files must cost bounded time and memory: a unit that takes over a second or a gigabyte is a finding.
# The smoke run shares a build machine with other programs, so it allows a unit three seconds before it
# calls it a finding: a slow moment of the machine must not fail make check.
corpus_root=$build_dir/corpus
options=(-timeout=1 -rss_limit_mb=1024)
if $smoke; then
  corpus_root=$build_dir/smoke-corpus
  rm -rf "$corpus_root"
  options=(-timeout=3 -rss_limit_mb=1024 -seed=1)
fi

while IFS= read -r seeds; do
  "$seeds" "$corpus_root"
done < <(find "$build_dir" -type f -perm -u+x -name '*_seeds' | sort)
# Runs one program; its output goes to its log, and its last line is printed when it ends.
run_program() {
  local program=$1
  local name corpus crashes run
  name=$(basename "$program")
  corpus="$corpus_root/$name"
  crashes="$build_dir/crashes/$name"
  mkdir -p "$corpus" "$crashes"
  if $smoke && [[ " ${replay_only[*]} " == *" $name "* ]]; then
    run=(-runs=0)
  else
    run=(-max_total_time="$seconds")
  fi
  if ! "$program" "${options[@]}" "${run[@]}" -artifact_prefix="$crashes/" "$corpus" 2>"$build_dir/$name.log"; then
    echo "== $name found a problem; see $build_dir/$name.log and $crashes" >&2
    return 1
  fi
  echo "== $name: $(tail -n 1 "$build_dir/$name.log")"
}

status=0
running=0
for program in "${programs[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  run_program "$program" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
