#!/bin/sh
# Checks horone-convert against a small table folder made here.
set -u
cli=$1
version=${2:-}
sanitized=${3:-0}  # 1: a sanitizer build, which cannot run under a memory limit
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/db"
sjis() { printf '%s' "$1" | iconv -f UTF-8 -t CP932; }
{ sjis '2010,平成22'; printf '\n'; } > "$dir/db/db1"
{ sjis '平成22,2010'; printf '\r\n'; sjis '平成２２,2010'; printf '\n'; } > "$dir/db/db2"
fails=0
check() {  # name, expected, actual
  if [ "$2" != "$3" ]; then
    printf 'FAIL %s\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"
    fails=$((fails + 1))
  fi
}
nl='
'
check args "平成22${nl}2010${nl}2010${nl}${nl}エラー${nl}エラー" \
  "$("$cli" -C "$dir" 2010 平成22 平成２２ '' 2011 '😀')"
check args-rc "rc=0" "$("$cli" -C "$dir" 2010 >/dev/null; echo "rc=$?")"
check stdin "平成22${nl}${nl}2010${nl}エラー" \
  "$(printf '2010\r\n\n平成22\nx' | "$cli" -C "$dir")"
check dash-dash "エラー" "$("$cli" -C "$dir" -- -1)"
check cwd "平成22" "$(cd "$dir" && "$cli" 2010)"
check help-rc "0" "$("$cli" --help >/dev/null; echo $?)"
check bad-option "2" "$("$cli" --bogus 2>/dev/null; echo $?)"
check bad-option-message "horone-convert: unknown option '--bogus'${nl}Try 'horone-convert --help'." \
  "$("$cli" --bogus 2>&1 >/dev/null)"
check missing-value "horone-convert: missing directory after '-C'${nl}Try 'horone-convert --help'.${nl}rc=2" \
  "$("$cli" -C 2>&1 >/dev/null; echo "rc=$?")"
[ -n "$version" ] && check version "horone-convert $version" "$("$cli" --version)"
# A UTF-8 byte-order mark starting the input (as Windows programs write
# it) is skipped; elsewhere it is dropped as invisible, as the zero width
# space is.
check bom "平成22${nl}平成22${nl}平成22" \
  "$(printf '\357\273\2772010\n\357\273\2772010\n20\342\200\21310\n' | "$cli" -C "$dir")"
check help-status "yes" "$("$cli" --help | grep -q '^Exit status' && echo yes)"
# The help is a summary that points to the manual page.
check help-short "yes" "$([ "$("$cli" --help | wc -l)" -le 25 ] && echo yes)"
check help-manual "yes" "$("$cli" --help | grep -q 'man horone-convert' && echo yes)"
# Options as GNU tools take them: joined values, long forms, after operands.
check joined-value "平成22" "$("$cli" -C"$dir" 2010)"
check long-option "平成22" "$("$cli" --directory="$dir" 2010)"
check option-after-operand "平成22${nl}2010" "$("$cli" 2010 -C "$dir" 平成22)"
check help-after-operand "0 yes" "$("$cli" 2010 --help > "$dir/help"; echo "$? $(grep -q '^Usage' "$dir/help" && echo yes)")"
check unknown-short "horone-convert: unknown option '-1'${nl}Try 'horone-convert --help'.${nl}rc=2" \
  "$("$cli" -C "$dir" -1 2>&1 >/dev/null; echo "rc=$?")"

# Tag characters (U+E0000-E007F), which iconv drops without a word, make
# an input that is never found: never 2010's answer, never an empty line.
tag=$(printf '\363\240\200\201')
check tag-character "エラー${nl}エラー${nl}エラー" "$("$cli" -C "$dir" "2010$tag" "$tag" "$tag$tag")"
check tag-character-stdin "エラー${nl}エラー" "$(printf '2010%s\n%s\n' "$tag" "$tag" | "$cli" -C "$dir")"

# ICU hidden (a library of its name that cannot be loaded comes first on
# the library path): characters that need it are answered エラー, with one
# warning a run. A damaged one that ends the process in the loader finds
# the answers before it written.
icu=$(ldconfig -p | sed -n 's/^[[:space:]]*\(libicuuc\.so\.[0-9]*\) .*=> \(.*\)$/\1 \2/p' | head -n 1)
if [ -n "$icu" ]; then
  set -- $icu
  mkdir "$dir/noicu" "$dir/badicu"
  : > "$dir/noicu/$1"
  head -c 300000 "$2" > "$dir/badicu/$1"
  out=$(LD_LIBRARY_PATH="$dir/noicu" "$cli" -C "$dir" ㋿22 2010 'H22' ㋿22 2>"$dir/err"; echo "rc=$?")
  check no-icu "エラー${nl}平成22${nl}エラー${nl}エラー${nl}rc=0" "$out"
  check no-icu-warning 1 "$(grep -c '^horone-convert: cannot load ICU' "$dir/err")"
  check no-icu-stderr 1 "$(wc -l < "$dir/err")"
  out=$(printf '㋿22\n2010\n㋿22\n' | LD_LIBRARY_PATH="$dir/noicu" "$cli" -C "$dir" 2>"$dir/err")
  check no-icu-stdin "エラー${nl}平成22${nl}エラー" "$out"
  check no-icu-stdin-warning 1 "$(grep -c '^horone-convert: cannot load ICU' "$dir/err")"
  # With ICU, ㋿ is 令和, which this table does not hold.
  check with-icu "エラー${nl}平成22" "$("$cli" -C "$dir" ㋿22 2010 2>"$dir/err")$(cat "$dir/err")"
  # (The shell within says the signal, to /dev/null.)
  out=$(LD_LIBRARY_PATH="$dir/badicu" sh -c '"$0" -C "$1" 2010 平成22 ㋿22; :' "$cli" "$dir" 2>/dev/null)
  check damaged-icu "平成22${nl}2010" "$out"
  out=$(printf '2010\n㋿22\n' | LD_LIBRARY_PATH="$dir/badicu" sh -c '"$0" -C "$1"; :' "$cli" "$dir" 2>/dev/null)
  check damaged-icu-stdin "平成22" "$out"
fi

# Characters code page 932 cannot hold are looked up as '?' (as in the
# window); table bytes that are not code page 932 come out as U+FFFD.
q=$(mktemp -d)
mkdir "$q/db"
{ printf '2010,\202%s\n' 22; printf '2011,\205\100%s\n' 23; } > "$q/db/db1"
printf '?,1999\n??,2000\n' > "$q/db/db2"
check qmark "1999${nl}2000${nl}1999" "$("$cli" -C "$q" '😀' '😀é' "$(printf '\377')")"
check bad-table-bytes "�22${nl}�23" "$("$cli" -C "$q" 2010 2011)"

# Dates: the era days come from db/db3; without them dates are errors,
# said once on standard error, and years still convert.
d=$(mktemp -d)
mkdir "$d/db"
{ sjis '1988,昭和63'; printf '\n'; sjis '1989,平成1'; printf '\n'; } > "$d/db/db1"
{ sjis '昭和64,1989'; printf '\n'; sjis '平成1,1989'; printf '\n'; } > "$d/db/db2"
out=$("$cli" -C "$d" 1989/1/7 1989 '1989 年' 1989/1/8 2>"$d/err"; echo "rc=$?")
check no-era-days "エラー${nl}平成1${nl}平成1${nl}エラー${nl}rc=0" "$out"
check no-era-days-stderr "horone-convert: cannot read $d/db/db3: No such file or directory; dates are answered エラー" \
  "$(cat "$d/err")"
{ sjis '昭和,19261225'; printf '\n'; sjis '平成,19890108'; printf '\n'; } > "$d/db/db3"
check dates "昭和64${nl}平成1${nl}1989" "$(printf '1989/1/7\n1989-01-08\n昭和64年1月7日\n' | "$cli" -C "$d")"
check dates-whole "昭和64年1月7日${nl}平成1年1月${nl}1989年1月7日${nl}平成1${nl}平成1年度${nl}エラー" \
  "$("$cli" --dates -C "$d" 1989年1月7日 1989/1 昭和64年1月7日 1989 1989年度 1989/2/30)"
check help-dates "yes" "$("$cli" --help | grep -q -- '--dates' && echo yes)"
# An era of the era days that the tables lack: its dates are errors, said
# once with its line; years still convert.
{ sjis '昭和,19261225'; printf '\n'; sjis '平城,19890108'; printf '\n'; } > "$d/db/db3"
out=$("$cli" -C "$d" 1989/1/8 1989/1/9 1989 1989/1/7 2>"$d/err"; echo "rc=$?")
check unknown-era "エラー${nl}エラー${nl}平成1${nl}昭和64${nl}rc=0" "$out"
check unknown-era-stderr "horone-convert: $d/db/db3:2: era 平城 is not an era of the tables; its dates are answered エラー" \
  "$(cat "$d/err")"
# Without the month table, days before 1873 are errors, said once.
{ sjis '1702,元禄15'; printf '\n'; } >> "$d/db/db1"
{ sjis '元禄15,1702'; printf '\n'; } >> "$d/db/db2"
{ sjis '元禄,16881023'; printf '\n'; sjis '明治,18681023'; printf '\n'; sjis '明治,18730101,gregorian'; printf '\n'
  sjis '昭和,19261225'; printf '\n'; sjis '平成,19890108'; printf '\n'; } > "$d/db/db3"
out=$("$cli" -C "$d" 元禄15年12月14日 1989/1/8 元禄15 元禄15年1月1日 2>"$d/err"; echo "rc=$?")
check no-month-table "エラー${nl}平成1${nl}1702${nl}エラー${nl}rc=0" "$out"
check no-month-table-stderr "horone-convert: cannot read $d/db/db4: No such file or directory; dates before 1873 are answered エラー" \
  "$(cat "$d/err")"
rm -rf "$d"

# Days before 1873 on the shipped tables: the lunisolar calendar, Julian
# Western dates before 1582-10-15.
src=$(cd "$(dirname "$0")/../.." && pwd)
check old-dates "1703${nl}1703${nl}元禄15${nl}1843${nl}1600${nl}エラー${nl}エラー${nl}エラー${nl}エラー" \
  "$("$cli" -C "$src" 元禄15年12月14日 元禄十五年十二月十四日 1703/1/30 天保14年閏9月朔日 \
       '慶長5年9月15日(土)' '慶長5年9月15日(日)' 明治5年12月3日 1582/10/10 '7 10')"
check old-dates-whole "1600年10月21日${nl}1582年6月21日${nl}天保14年閏9月1日${nl}令和1年5月1日" \
  "$("$cli" --dates -C "$src" 慶長5年9月15日 天正10年6月2日 1843/10/23 20190501)"

# A long line is answered エラー as it streams past; its first bytes still
# choose its table, and the lines after it are converted.
long=$(head -c 300000 /dev/zero | tr '\0' '9')
check long-line "エラー${nl}平成22${nl}エラー${nl}2010" \
  "$(printf '%s\n2010\n2010%s\n平成22' "$long" "$long" | "$cli" -C "$dir")"

# Each table is read once, at its first use: a table changed after it
# answered gives the same answers; answers come out before more input is
# read.
cp -r "$dir/db" "$q/db2copy" && rm -r "$q/db" && mv "$q/db2copy" "$q/db"
mkfifo "$q/in"
"$cli" -C "$q" < "$q/in" > "$q/out" 2>&1 &
pid=$!
exec 3> "$q/in"
printf '2010\n' >&3
i=0
while [ ! -s "$q/out" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
check answer-before-eof "平成22" "$(cat "$q/out")"
sjis '2010,平成99' > "$q/db/db1"; printf '\n' >> "$q/db/db1"
printf '2010\n' >&3
exec 3>&-
wait $pid
check read-once "平成22${nl}平成22" "$(cat "$q/out")"
rm -rf "$q"

# Failures of the standard streams: a message and status 3.
io() {  # name, then the shell command with $cli and $dir
  name=$1
  shift
  rc=$(sh -c "$1" 2>"$dir/err"; echo $?)
  check "$name-rc" 3 "$rc"
  check "$name-message" 1 "$(grep -c '^horone-convert: ' "$dir/err")"
}
export cli dir
io full-output '"$cli" -C "$dir" 2010 > /dev/full'
io full-output-stdin 'echo 2010 | "$cli" -C "$dir" > /dev/full'
io closed-output '"$cli" -C "$dir" 2010 >&-'
io folder-input '"$cli" -C "$dir" < "$dir"'
io closed-input '"$cli" -C "$dir" <&-'
io broken-pipe 'trap "" PIPE; yes 2010 | head -n 200000 |
  { "$cli" -C "$dir"; echo $? > "$dir/rc"; } | head -n 1 > /dev/null; exit "$(cat "$dir/rc")"'

# An output pipe left non-blocking by the parent: a full pipe is waited
# for, and nothing is lost.
check nonblocking-output "200000 rc=0" "$(python3 - "$cli" "$dir" <<'PY'
import fcntl, os, subprocess, sys, time
r, w = os.pipe()
fcntl.fcntl(w, fcntl.F_SETFL, fcntl.fcntl(w, fcntl.F_GETFL) | os.O_NONBLOCK)
with open(os.path.join(sys.argv[2], 'years'), 'wb') as f:
    f.write(b'2010\n' * 200000)
with open(os.path.join(sys.argv[2], 'years'), 'rb') as f:
    p = subprocess.Popen([sys.argv[1], '-C', sys.argv[2]], stdin=f, stdout=w)
os.close(w)
time.sleep(0.5)  # let the pipe fill
out = b''
while chunk := os.read(r, 65536):
    out += chunk
print(out.count('平成22\n'.encode()), 'rc=%d' % p.wait())
PY
)"

# A table whose reading fails is an error, not a table without the year.
mkdir "$dir/eio" "$dir/eio/db"
ln -s /proc/self/mem "$dir/eio/db/db1"
out=$("$cli" -C "$dir/eio" 2010 2>"$dir/err"; echo "rc=$?")
check read-error "rc=3" "$out"
check read-error-message 1 "$(grep -c '^horone-convert: cannot read .*db/db1: ' "$dir/err")"

# A ./db that cannot be examined is reported, not passed over for the
# installed tables.
mkdir "$dir/loop" "$dir/loop/db"
ln -s db1 "$dir/loop/db/db1"
out=$(cd "$dir/loop" && "$cli" 2010 2>"$dir/err"; echo "rc=$?")
check unexaminable-db "rc=3" "$out"
check unexaminable-db-message 1 "$(grep -c '^horone-convert: cannot examine ./db: ' "$dir/err")"

# Under any memory limit: answers, or the out-of-memory message and
# status 3; never an abort. (Status 127: the loader could not map the
# program.)
lines=$(yes 2010 | head -n 20000)
limits=$(seq 2000 100 4000; echo 8000 16000 32000)
[ "$sanitized" = 1 ] && limits=""
for limit in $limits; do
  rc=$(printf '%s\n' "$lines" | sh -c "ulimit -v $limit; exec \"\$0\" -C \"\$1\"" "$cli" "$dir" \
       2>"$dir/err" >"$dir/out"; echo $?)
  case $rc in
    0) check "memory-$limit-answers" 20000 "$(grep -c '^平成22$' "$dir/out")" ;;
    3) check "memory-$limit-message" "horone-convert: out of memory" "$(cat "$dir/err")" ;;
    127) ;;
    *) check "memory-$limit-status" "0 or 3" "$rc $(cat "$dir/err")" ;;
  esac
done

# A table too large to hold under the limit is scanned for each input
# instead, with the same answers.
if [ "$sanitized" != 1 ]; then
  mkdir "$dir/big" "$dir/big/db"
  { yes 'x,1' | head -n 8000000; sjis '2010,平成22'; printf '\n'; } > "$dir/big/db/db1"
  cp "$dir/db/db2" "$dir/big/db/db2"
  out=$(printf '2010\n1999\n2010\n平成22\n' | sh -c 'ulimit -v 24000; exec "$0" -C "$1"' "$cli" "$dir/big" \
        2>&1; echo "rc=$?")
  check memory-scan "平成22${nl}エラー${nl}平成22${nl}2010${nl}rc=0" "$out"
  out=$(sh -c 'ulimit -v 24000; exec "$0" -C "$1" 2010 1999 2010' "$cli" "$dir/big" 2>&1; echo "rc=$?")
  check memory-scan-args "平成22${nl}エラー${nl}平成22${nl}rc=0" "$out"
  rm -r "$dir/big"
fi

# Tables that are not regular files are missing, at once.
for odd in fifo zero; do
  rm -f "$dir/db/db2"
  case $odd in
    fifo) mkfifo "$dir/db/db2" ;;
    zero) ln -s /dev/zero "$dir/db/db2" ;;
  esac
  out=$(timeout 10 "$cli" -C "$dir" 2010 平成22 2>"$dir/err"; echo "rc=$?")
  check "$odd-table" "平成22${nl}rc=1" "$out"
  check "$odd-table-stderr" "データベースが存在しません！" "$(cat "$dir/err")"
  out=$(echo | timeout 10 "$cli" -C "$dir" 2>"$dir/err"; echo "rc=$?")
  check "$odd-table-stdin" "rc=1" "$out"
done

rm "$dir/db/db2"
out=$("$cli" -C "$dir" 2010 平成22 2010 2>"$dir/err"; echo "rc=$?")
check missing "平成22${nl}rc=1" "$out"
check missing-stderr "データベースが存在しません！" "$(cat "$dir/err")"
out=$(printf '2010\n2010\n平成22\n2010\n' | "$cli" -C "$dir" 2>"$dir/err"; echo "rc=$?")
check missing-stdin "平成22${nl}平成22${nl}rc=1" "$out"
check missing-stdin-stderr "データベースが存在しません！" "$(cat "$dir/err")"
[ "$fails" -eq 0 ] && echo "all CLI checks passed"
exit "$fails"
