#!/bin/sh
# Checks horone-convert against a small table folder made here.
set -u
cli=$1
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
rm "$dir/db/db2"
out=$("$cli" -C "$dir" 2010 平成22 2010 2>"$dir/err"; echo "rc=$?")
check missing "平成22${nl}rc=1" "$out"
check missing-stderr "データベースが存在しません！" "$(cat "$dir/err")"
[ "$fails" -eq 0 ] && echo "all CLI checks passed"
exit "$fails"
