#!/usr/bin/env bash
# Runs every test of a build tree through CTest, with one Xvfb server for the
# whole run (parallel xvfb-run starts race each other for display numbers).
# Arguments after the build folder and the number of jobs go to CTest, e.g. -R GameRun.
set -euo pipefail
build_dir=$1
jobs=${2:-$(nproc)}

# Find a free display number.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
  display=$((display + 1))
done

Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; wait $xvfb_pid 2>/dev/null || true' EXIT

# Wait until the server accepts connections.
for _ in $(seq 1 100); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  sleep 0.05
done

export DISPLAY=":$display"
export SDL_VIDEODRIVER=x11
export ALSOFT_DRIVERS=null
# The sanitizer runtime of GCC 12 can take a dynamic TLS block of glibc 2.36 for
# one with an old header, depending on where the heap places it, and its leak
# scan then crashes in a program that loaded Mesa; dynamic TLS is left unscanned.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" "${@:3}"
