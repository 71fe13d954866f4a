#!/usr/bin/env bash
# Installs what Numyra needs, builds it and starts it from the program
# folder. Without a display it runs under Xvfb and saves a screenshot.
source "$(dirname "$0")/scripts/common.sh"
numyra_install
numyra_build

PROGRAM="$NUMYRA_BUILD/Numyra/Numyra"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$PROGRAM"
fi

SHOT="$NUMYRA_BUILD/screenshot.png"
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "${app_pid:-}" "$xvfb_pid" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  DISPLAY="$display" xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
DISPLAY="$display" "$PROGRAM" &
app_pid=$!
# Give the window time to come up and paint.
sleep "${NUMYRA_SHOT_DELAY:-4}"
DISPLAY="$display" import -window root "$SHOT"
echo "Numyra ran under Xvfb; screenshot of the main window: $SHOT"
