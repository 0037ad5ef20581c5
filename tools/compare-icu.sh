#!/bin/sh
# Prints every Western year 645-2087 whose era year in our tables differs
# from ICU's Japanese calendar (through Node's Intl), then a count.
#   tools/compare-icu.sh [build dir]     (default: build)
# Expected differences: 655-685 and 687-700, which have no era here but
# 白雉/白鳳/朱鳥 years in ICU, and 1379-1380, 1387-1391, where ICU names
# northern-court eras.
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
seq 645 2087 > "${TMPDIR:-/tmp}/horone-years.$$"
trap 'rm -f "${TMPDIR:-/tmp}/horone-years.$$"' EXIT
"$build/cli/horone-convert" -C . < "${TMPDIR:-/tmp}/horone-years.$$" |
  paste "${TMPDIR:-/tmp}/horone-years.$$" - |
  node -e '
const f = new Intl.DateTimeFormat("ja-JP-u-ca-japanese",
  {era: "long", year: "numeric", timeZone: "UTC"});
let n = 0, d = 0;
for (const line of require("fs").readFileSync(0, "utf8").trim().split("\n")) {
  const [year, ours] = line.split("\t");
  // Last day of the year: the era in force at its end.
  const parts = f.formatToParts(new Date(Date.UTC(+year, 11, 31)));
  const icu = parts.find(p => p.type === "era").value +
              parts.find(p => p.type === "year").value.replace("元", "1");
  n++;
  if (icu !== ours) { d++; console.log(year, "ours", ours, "ICU", icu); }
}
console.log(n + " years, " + d + " differ");'
