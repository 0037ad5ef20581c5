#!/bin/sh
# Screenshots of the main window, the About box, the missing-table message
# and the Reset question, framed by openbox under xvfb, at 100 % and 200 %.
# Usage: tools/screenshots.sh PROGRAM OUTDIR   (run from the repository root)
# Needs xvfb-run, openbox, xdotool and ImageMagick's import.
set -eu
program=$(realpath "$1")
out=$(realpath -m "$2")
mkdir -p "$out"
root=$PWD
nodb=$(mktemp -d)
trap 'rm -rf "$nodb"' EXIT

cat > "$nodb/inner.sh" <<EOS
#!/bin/sh
set -eu
openbox & wm=\$!
sleep 1
shot() { sleep 1; xdotool mousemove 0 0; sleep 0.5; import -window root "$out/\$1.png"; }
window() {
  tries=0
  until id=\$(xdotool search --onlyvisible --name "\$1" 2>/dev/null | head -1) && [ -n "\$id" ]; do
    tries=\$((tries + 1)); [ \$tries -lt 500 ] || { echo "no window \$1" >&2; exit 1; }
    sleep 0.02
  done
  echo "\$id"
}
for scale in 1 2; do
  export QT_SCALE_FACTOR=\$scale
  # Main window, About box, Reset question: run where db/ is.
  cd "$root"
  "$program" & app=\$!
  main=\$(window '^ホロネ\$')
  shot main-\${scale}00
  xdotool key --window "\$main" alt+h; sleep 0.5; xdotool key a
  about=\$(window 'バージョン情報')
  shot about-\${scale}00
  xdotool key Return; sleep 0.5
  # The buttons are reached from the keyboard, wherever the fields' widths
  # put them: row 1 has the focus, ten tabs reach 変換 and eleven リセット.
  xdotool windowactivate --sync "\$main" || true
  xdotool key --delay 50 Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab space
  window '^確認\$' >/dev/null
  shot reset-\${scale}00
  xdotool key Escape; sleep 0.3
  kill \$app; wait \$app 2>/dev/null || true
  # The missing-table message: run where there is no db/.
  cd "$nodb"
  "$program" & app=\$!
  main=\$(window '^ホロネ\$')
  sleep 0.5
  xdotool windowactivate --sync "\$main" || true
  xdotool type 2010
  xdotool key --delay 50 Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab space
  window '^エラー' >/dev/null
  shot missing-\${scale}00
  kill \$app; wait \$app 2>/dev/null || true
done
kill \$wm
EOS
chmod +x "$nodb/inner.sh"
xvfb-run -a -s "-screen 0 2048x1536x24" "$nodb/inner.sh"
ls "$out"
