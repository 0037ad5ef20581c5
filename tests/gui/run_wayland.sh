#!/bin/sh
# run_wayland.sh PROGRAM [ARG...]: runs PROGRAM on Wayland, in a headless
# weston of its own (private runtime folder, its own socket), and returns
# PROGRAM's status.
set -u
command -v weston >/dev/null || { echo "weston is not installed"; exit 1; }
runtime=$(mktemp -d)
chmod 0700 "$runtime"  # weston wants a runtime folder only its user can read
socket=horone-test-$$
trap 'kill "$weston" 2>/dev/null; wait "$weston" 2>/dev/null; rm -rf "$runtime"' EXIT
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket="$socket" \
  --idle-time=0 --width=1024 --height=768 >"$runtime/weston.log" 2>&1 &
weston=$!
tries=0
until [ -S "$runtime/$socket" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ] || ! kill -0 "$weston" 2>/dev/null; then
    echo "weston did not start:"; cat "$runtime/weston.log"; exit 1
  fi
  sleep 0.1
done
XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland "$@"
status=$?
[ "$status" -eq 0 ] || { echo "weston's log:"; cat "$runtime/weston.log"; }
exit "$status"
