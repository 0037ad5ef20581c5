#!/bin/sh
# A 10 MB single line pasted into row 1 of each program given: the time from
# Ctrl+V until the window answers a click queued behind it, and peak RSS
# before and after.
# Needs xvfb-run, xdotool and xclip. Usage: bench/paste_memory.sh PROGRAM...
set -eu
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
head -c 10000000 /dev/zero | tr '\0' '2' > "$tmp/line"
cat > "$tmp/inner.sh" <<'EOS'
#!/bin/sh
line=$1; shift
for program in "$@"; do
  "$program" & pid=$!
  until id=$(xdotool search --onlyvisible --name '^ホロネ$' 2>/dev/null | head -1) && [ -n "$id" ]; do
    sleep 0.05
  done
  sleep 0.5
  xclip -selection clipboard -i "$line" & clip=$!
  sleep 0.5
  before=$(awk '/VmHWM/ { print $2 }' /proc/$pid/status)
  xdotool mousemove --window "$id" 122 140 click 1
  start=$(date +%s.%N)
  xdotool key ctrl+v
  # The window answers again: the Reset question, asked by a click queued
  # behind the paste, is on screen.
  xdotool mousemove --window "$id" 342 409 click 1
  until xdotool search --onlyvisible --name '^確認$' >/dev/null 2>&1; do sleep 0.01; done
  end=$(date +%s.%N)
  after=$(awk '/VmHWM/ { print $2 }' /proc/$pid/status)
  echo "$program: peak RSS $before KiB before the paste, $after KiB after; $(echo "$end - $start" | bc) s until it answered"
  kill $pid $clip 2>/dev/null; wait $pid 2>/dev/null || true
done
EOS
chmod +x "$tmp/inner.sh"
xvfb-run -a -s "-screen 0 1024x768x24" "$tmp/inner.sh" "$tmp/line" "$@"
