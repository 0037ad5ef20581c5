#!/bin/sh
# Bad input to horone-convert on standard input: 100 000 lines answered in
# order, a binary file, a 1 MB line, text outside code page 932. Each run
# exits 0, prints one line per input line, and leaves the tables as they were.
set -u
cli=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
tab=$dir/tables  # -C folder; everything else stays outside it
mkdir -p "$tab/db"
# db1: 1596,平成1 ... 2087,平成492; db2 the other way round, CR LF lines.
awk 'BEGIN { for (y = 1596; y <= 2087; y++) printf "%d,平成%d\n", y, y - 1595 }' |
  iconv -f UTF-8 -t CP932 > "$tab/db/db1"
awk 'BEGIN { for (y = 1596; y <= 2087; y++) printf "平成%d,%d\r\n", y - 1595, y }' |
  iconv -f UTF-8 -t CP932 > "$tab/db/db2"
tables() { find "$tab" -exec stat -c '%n %s %y' {} +; cksum "$tab"/db/*; }
tables > "$dir/tables.before"

fails=0
fail() { printf 'FAIL %s\n' "$*"; fails=$((fails + 1)); }
# run NAME INPUT: converts INPUT into $dir/out, checks status and tables.
run() {
  "$cli" -C "$tab" < "$2" > "$dir/out" 2> "$dir/err"
  rc=$?
  [ "$rc" -eq 0 ] || fail "$1: exit status $rc: $(head -c 300 "$dir/err")"
  [ -s "$dir/err" ] && fail "$1: wrote to standard error: $(head -c 300 "$dir/err")"
  tables | cmp -s - "$dir/tables.before" || fail "$1: the tables changed"
}
# Input lines: a final line without LF counts too.
lines() {
  n=$(tr -cd '\n' < "$1" | wc -c)
  [ -s "$1" ] && [ "$(tail -c 1 "$1" | od -An -tx1 | tr -d ' ')" != 0a ] && n=$((n + 1))
  echo "$n"
}

# 100 000 lines, each kind of answer in turn; found, error and empty.
awk -v input="$dir/many" -v expected="$dir/many.expected" 'BEGIN {
  for (i = 0; i < 100000; i++) {
    k = int(i / 4) % 492
    if (i % 4 == 0) { print 1596 + k > input; print "平成" (k + 1) > expected }
    else if (i % 4 == 1) { printf "平成%d\r\n", k + 1 > input; print 1596 + k > expected }
    else if (i % 4 == 2) { print "x" i > input; print "エラー" > expected }
    else { print "" > input; print "" > expected }
  } }'
run many "$dir/many"
cmp -s "$dir/out" "$dir/many.expected" ||
  fail "many: answers differ: $(cmp "$dir/out" "$dir/many.expected" 2>&1)"

# A binary file: NUL bytes, invalid UTF-8, lines of any length.
run binary "$cli"
[ "$(wc -l < "$dir/out")" -eq "$(lines "$cli")" ] ||
  fail "binary: $(wc -l < "$dir/out") output lines for $(lines "$cli") input lines"
grep -Eqv '^(エラー|平成[0-9]+|[0-9]+)?$' "$dir/out" && fail "binary: unexpected output line"

# A line of 1 MB, a key with 1 MB behind it, NUL, emoji, invalid UTF-8.
{
  head -c 1048576 /dev/zero | tr '\0' '2'; echo
  printf 2010; head -c 1048576 /dev/zero | tr '\0' ' '; echo
  printf '20\00010\n'
  printf '\360\237\230\200\n'
  printf '\377\376\n'
  printf '2010\n'
  printf '\n'
  printf '%s' 1989
} > "$dir/odd"
run odd "$dir/odd"
printf 'エラー\nエラー\nエラー\nエラー\nエラー\n平成415\n\n平成394\n' > "$dir/odd.expected"
cmp -s "$dir/out" "$dir/odd.expected" || fail "odd: got $(head -c 300 "$dir/out")"

[ "$fails" -eq 0 ] && echo "all CLI sweep checks passed"
exit "$fails"
