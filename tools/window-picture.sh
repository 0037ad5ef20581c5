#!/bin/sh
# The picture of the main window in README (docs/images/window.png): ten
# rows pasted as one column, converted, framed by openbox under xvfb.
# Usage: tools/window-picture.sh PROGRAM [OUT.png]   (from the repository root)
# Needs xvfb-run, openbox, xdotool, xclip and ImageMagick.
set -eu
program=$(realpath "$1")
out=$(realpath -m "${2:-docs/images/window.png}")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf '2010\n２０１０\n平成22\nH元年\n1989年1月7日\n平成二十二年四月一日\n元禄15年12月14日\n天保14年閏9月朔日\n令和7年度\nx\n' \
  > "$tmp/rows.txt"
cat > "$tmp/inner.sh" <<EOS
#!/bin/sh
set -eu
openbox & wm=\$!
sleep 1
"$program" & pid=\$!
tries=0
until id=\$(xdotool search --onlyvisible --name '^ホロネ\$' 2>/dev/null | head -1) && [ -n "\$id" ]; do
  tries=\$((tries + 1)); [ \$tries -lt 500 ] || { echo "no window" >&2; exit 1; }
  sleep 0.05
done
sleep 1
xdotool windowactivate --sync "\$id" || true
xdotool windowmove "\$id" 100 100
sleep 0.5
# Pasted into row 1, the column fills the ten rows; ten tabs reach 変換.
xclip -selection clipboard -i "$tmp/rows.txt" & clip=\$!
sleep 0.5
xdotool key ctrl+v
sleep 0.3
for i in 1 2 3 4 5 6 7 8 9 10; do xdotool key Tab; done
xdotool key space
sleep 1
xdotool mousemove 1000 760
sleep 0.5
import -window root "$tmp/root.png"
kill \$pid \$wm \$clip 2>/dev/null || true
EOS
chmod +x "$tmp/inner.sh"
xvfb-run -a -s "-screen 0 1024x768x24 -br" "$tmp/inner.sh"
# The black root around the framed window is cut away.
convert "$tmp/root.png" -trim +repage "$out"
