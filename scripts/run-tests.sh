#!/usr/bin/env bash
# Runs every test of a build tree through CTest, with one Xvfb server for the
# whole run (parallel xvfb-run starts race each other for display numbers).
# Arguments after the build folder and the number of jobs go to CTest, e.g. -R GameRun.
set -euo pipefail
build_dir=$1
jobs=${2:-$(nproc)}

source "$(dirname "$0")/private-xvfb.sh"
xvfb_pid=
trap 'if [ -n "$xvfb_pid" ]; then kill $xvfb_pid 2>/dev/null || true; wait $xvfb_pid 2>/dev/null || true; fi' EXIT
start_private_xvfb 1280x1024x24
export ALSOFT_DRIVERS=null
# The sanitizer runtime of GCC 12 can take a dynamic TLS block of glibc 2.36 for
# one with an old header, depending on where the heap places it, and its leak
# scan then crashes in a program that loaded Mesa; dynamic TLS is left unscanned.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" "${@:3}"
