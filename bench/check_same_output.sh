#!/bin/sh
# Two builds of horone-convert answer alike: the same bytes on standard
# output and standard error and the same exit status, on a million mixed
# year lines, a million date lines and a million dates before 1873, each
# with and without --dates, and 300 000
# lines made from the fuzz corpora's bytes (their lines, and lines spliced
# from two of them at random places). The old program is given each input
# with the characters the converter now reads as others already replaced
# (U+2013 as U+2010, 卄 as 廿, U+200B and U+FEFF left out), so that every
# other answer must be the same byte for byte.
# Usage: bench/check_same_output.sh OLD_PROGRAM NEW_PROGRAM
set -eu
[ $# -eq 2 ] || { echo "usage: $0 OLD_PROGRAM NEW_PROGRAM" >&2; exit 2; }
old=$1 new=$2
src=$(cd "$(dirname "$0")/.." && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
python3 "$src/bench/make_inputs.py" "$src/db" "$dir" > /dev/null
python3 - "$src/tests/fuzz" "$dir/fuzz.txt" <<'PY'
import glob, os, random, sys
random.seed(5)
lines = []
for path in sorted(glob.glob(os.path.join(sys.argv[1], 'corpus', '*', '*')) +
                   glob.glob(os.path.join(sys.argv[1], 'seeds', '*'))):
    with open(path, 'rb') as f:
        lines += f.read().split(b'\n')
out = []
for _ in range(300000):
    a = random.choice(lines)
    if random.random() < 0.5:
        b = random.choice(lines)
        a = a[:random.randrange(len(a) + 1)] + b[random.randrange(len(b) + 1):]
    out.append(a)
with open(sys.argv[2], 'wb') as f:
    f.write(b'\n'.join(out) + b'\n')
PY
# The input with those characters replaced, for the old program.
fold() {
  python3 -c '
import sys
data = sys.stdin.buffer.read()
for a, b in (("\u2013", "\u2010"), ("\u5344", "\u5eff"), ("\u200b", ""), ("\ufeff", "")):
    data = data.replace(a.encode(), b.encode())
sys.stdout.buffer.write(data)' < "$1" > "$2"
}
fails=0
same() {  # name, input, options...
  name=$1 input=$2
  shift 2
  fold "$input" "$dir/folded"
  set +e
  "$old" -C "$src" "$@" < "$dir/folded" > "$dir/old.out" 2> "$dir/old.err"; old_rc=$?
  "$new" -C "$src" "$@" < "$input" > "$dir/new.out" 2> "$dir/new.err"; new_rc=$?
  set -e
  if cmp -s "$dir/old.out" "$dir/new.out" && cmp -s "$dir/old.err" "$dir/new.err" &&
     [ "$old_rc" -eq "$new_rc" ]; then
    echo "same: $name ($(wc -l < "$input") lines, status $new_rc)"
  else
    echo "DIFFERENT: $name (status $old_rc, $new_rc): $(cmp "$dir/old.out" "$dir/new.out" 2>&1 | head -1)"
    fails=$((fails + 1))
  fi
}
same "mixed year lines" "$dir/mixed.txt"
same "date lines" "$dir/dates.txt"
same "date lines, --dates" "$dir/dates.txt" --dates
same "dates before 1873" "$dir/old-dates.txt"
same "dates before 1873, --dates" "$dir/old-dates.txt" --dates
same "fuzz corpus lines" "$dir/fuzz.txt"
exit "$fails"
