#!/usr/bin/env bash
# Measures how fast the release game starts and how little it asks of the machine while its menu waits and while
# the first adventure level is at rest.
#
#   bash scripts/measure-startup.sh [--runs N]
#
# Builds the release tree with `make build` (build/release, no tests, no benchmarks) and measures the game with
# each renderer on two private Xvfb servers in turn (a free display each, stopped when done):
#   1024x768   the window fits inside the screen's work area only smaller than the 1024x768 layout (965x724), so
#              every frame is drawn scaled;
#   1280x1024  the window is the layout's own 1024x768.
# The renderers:
#   OpenGL    a copy of the laid-out data whose engine settings let OpenGL run on Mesa's llvmpipe (where the game
#             itself would choose the software device), with one rasteriser thread (LP_NUM_THREADS=1);
#   software  a copy whose engine settings say <UseGL>false</UseGL>.
# Sound goes to OpenAL Soft's null device (ALSOFT_DRIVERS=null), as in the tests: the machines this runs on have
# no sound card.
#
# For each renderer scripts/measure-startup-run.py starts the game once to warm the file cache, then N times
# (3 by default) with a fresh temporary HOME and XDG_RUNTIME_DIR, and prints the median of the N runs of:
#   window     seconds from exec to the game's window being mapped            (goal <= 0.10 s)
#   non-black  seconds from exec to the first frame that is not all black     (goal <= 0.12 s)
#   menu       seconds from exec to the menu's first frame                    (goal <= 1.0 s)
#              = the first frame after the debug log's "Showing the menu." that differs from the intro's last
#              frame; the intro is skipped with Escape at its first frame on screen
#   cpu        CPU seconds (utime + stime) over 10 s of idle menu             (goal <= 0.3 s)
#              (from four seconds after the menu's first frame, when its opening and glitter are over, pointer
#              parked in the window, no input)
#   rss        resident memory (VmRSS) in MiB at the end of those 10 s        (goal <= 100 MiB)
#   caret      CPU seconds over 10 s in the new player's popup, whose edit field's caret blinks (goal <= 1.0 s)
#              (the menu's "Change player" clicked: a fresh profile has no player, so the popup asks for a name)
#   board cpu  CPU seconds over 10 s at the first adventure level at rest      (no goal)
#   board rss  resident memory (VmRSS) in MiB at the end of those 10 s        (no goal)
#              (reached by clicks as a player would: a name typed into the popup and Return, "Adventure", "Zen"
#              on the play-mode question, a click into the story's page the construction screen opens, "Play";
#              the 10 s from 2.5 s after the level's first how-to-play popup has opened; the popup is left open
#              over the built board, the pointer rests on the background right of the board, no input)
#   rest cpu   CPU seconds over 10 s at the same level without any popup      (no goal printed; software device
#              (its how-to-play popups clicked away off the board; then        <= 0.15 s at 1:1, <= 0.3 s scaled)
#              what costs is what the board's glints and sparkle change)
# with each run's value beside it; then ends the game with SIGTERM and fails unless it exits with 0. A missed
# goal is printed as MISSED; the board's figures are printed without a goal beside the menu's. The script exits
# non-zero only when a run fails (a screen that does not come within 60 s of its click fails the run).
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

# A copy of the laid-out game: the executable linked, the data copied, the engine settings changed by the sed
# program given.
lay_out_copy() {
  local copy_dir=$work/$1
  mkdir -p "$copy_dir"
  ln "$game_dir/ombrion" "$copy_dir/ombrion" 2>/dev/null || cp "$game_dir/ombrion" "$copy_dir/ombrion"
  cp "$game_dir/ResourceLoader.xml" "$copy_dir/"
  cp -r "$game_dir/data" "$copy_dir/data"
  local settings=$copy_dir/data/GameData/xml/framework.xml
  if ! grep -q '<UseGL>true</UseGL>' "$settings"; then
    echo "measure: $settings no longer says <UseGL>true</UseGL>" >&2
    exit 1
  fi
  sed -i "$2" "$settings"
}
lay_out_copy software 's|<UseGL>true</UseGL>|<UseGL>false</UseGL>|'
lay_out_copy opengl 's|<UseGL>true</UseGL>|<UseGL>true</UseGL><AllowSoftwareGL>true</AllowSoftwareGL>|'

source "$root/scripts/private-xvfb.sh"
export ALSOFT_DRIVERS=null
export LP_NUM_THREADS=1

status=0
for screen in 1024x768 1280x1024; do
  start_private_xvfb "${screen}x24"
  python3 "$root/scripts/measure-startup-run.py" --runs "$runs" --label "OpenGL (llvmpipe), $screen screen" \
    "$work/opengl/ombrion" || status=1
  python3 "$root/scripts/measure-startup-run.py" --runs "$runs" --label "software, $screen screen" \
    "$work/software/ombrion" || status=1
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
done
exit $status
