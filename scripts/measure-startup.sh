#!/usr/bin/env bash
# Measures how fast the release game starts and how little it asks of the machine while its menu waits.
#
#   bash scripts/measure-startup.sh [--runs N]
#
# Builds the release tree with `make build` (build/release, no tests, no benchmarks), starts a private Xvfb
# (a free display, one 1024x768x24 screen, stopped on exit) and measures the game with each renderer:
#   OpenGL    a copy of the laid-out data whose engine settings add <AllowSoftwareGL>true</AllowSoftwareGL>, on
#             Mesa's llvmpipe with one rasteriser thread (LP_NUM_THREADS=1); without it the game would leave
#             llvmpipe for the software device;
#   software  a copy of the laid-out data whose engine settings say <UseGL>false</UseGL>.
# Sound goes to OpenAL Soft's null device (ALSOFT_DRIVERS=null), as in the tests: the machines this runs on have
# no sound card.
#
# For each renderer scripts/measure-startup-run.py starts the game once to warm the file cache, then N times
# (3 by default) with a fresh temporary HOME and XDG_RUNTIME_DIR, and prints the median of the N runs of:
#   window     seconds from exec to the game's window being mapped            (goal <= 0.10 s)
#   non-black  seconds from exec to the first frame that is not all black     (goal <= 0.20 s)
#   menu       seconds from exec to the menu's first frame                    (goal <= 1.0 s)
#              = the first frame after the debug log's "Showing the menu." that differs from the intro's last
#              frame; the intro is skipped with Escape at its first frame on screen
#   cpu        CPU seconds (utime + stime) over 10 s of idle menu             (goal <= 1.7 s)
#              (from one second after the menu's first frame, pointer parked in the window, no input)
#   rss        resident memory (VmRSS) in MiB at the end of those 10 s        (goal <= 100 MiB)
# with each run's value beside it; then ends the game with SIGTERM and fails unless it exits with 0. A missed
# goal is printed as MISSED; the script exits non-zero only when a run fails.
# The frames are read from the X server with XGetImage as fast as it answers (a few milliseconds each).
set -euo pipefail

runs=3
while [ $# -gt 0 ]; do
  case $1 in
    --runs)
      runs=${2:?--runs needs a number}
      shift 2
      ;;
    *)
      echo "usage: $0 [--runs N]" >&2
      exit 2
      ;;
  esac
done

root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$root/build/release

# The Makefile's JOBS (all cores unless set in the environment) builds it.
make -C "$root" --no-print-directory build
game_dir=$build_dir/game/shell

work=$(mktemp -d /tmp/ombrion-measure.XXXXXX)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# A copy of the game: the executable linked, the data copied, <UseGL>true</UseGL> replaced in its engine settings.
make_copy() {
  local dir=$work/$1 replacement=$2
  mkdir -p "$dir"
  ln "$game_dir/ombrion" "$dir/ombrion" 2>/dev/null || cp "$game_dir/ombrion" "$dir/ombrion"
  cp "$game_dir/ResourceLoader.xml" "$dir/"
  cp -r "$game_dir/data" "$dir/data"
  local settings=$dir/data/GameData/xml/framework.xml
  if ! grep -q '<UseGL>true</UseGL>' "$settings"; then
    echo "measure: $settings no longer says <UseGL>true</UseGL>" >&2
    exit 1
  fi
  sed -i "s|<UseGL>true</UseGL>|$replacement|" "$settings"
}
make_copy opengl '<UseGL>true</UseGL><AllowSoftwareGL>true</AllowSoftwareGL>'
make_copy software '<UseGL>false</UseGL>'

source "$root/scripts/private-xvfb.sh"
start_private_xvfb 1024x768x24
export ALSOFT_DRIVERS=null
export LP_NUM_THREADS=1

status=0
python3 "$root/scripts/measure-startup-run.py" --runs "$runs" --label "OpenGL (llvmpipe)" "$work/opengl/ombrion" ||
  status=1
python3 "$root/scripts/measure-startup-run.py" --runs "$runs" --label "software" "$work/software/ombrion" ||
  status=1
exit $status
