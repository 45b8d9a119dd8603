# Sourced by the scripts that start an X server of their own (parallel xvfb-run starts race each other for
# display numbers). start_private_xvfb SCREEN starts Xvfb on a free display with one screen of that size and
# depth (1280x1024x24), waits until it accepts connections, and exports DISPLAY and SDL_VIDEODRIVER for it. The
# server's process id is left in xvfb_pid: the caller stops it when it exits.
start_private_xvfb() {
  local display=99
  while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
  done
  Xvfb ":$display" -screen 0 "$1" -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.05
  done
  export DISPLAY=":$display"
  export SDL_VIDEODRIVER=x11
}
