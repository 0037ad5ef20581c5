#!/bin/sh
# check_install.sh MODE SOURCE_DIR BUILD_DIR GUI APP_ID
#   MODE cmake-install: cmake --install into scratch roots (prefix /usr, and a
#                       prefix with a space and kana in it)
#   MODE deb:           cpack builds the .deb, dpkg-deb -x unpacks it
# Then checks the files, and runs the installed horone-convert the way the
# launcher starts the program: in the folder that holds db/. VERSION (from
# the environment) is the release the metainfo must name.
set -u
mode=$1 src=$2 build=$3 gui=$4 id=$5
: "${CMAKE:=cmake}" "${CPACK:=cpack}" "${DPKG_DEB:=dpkg-deb}"
: "${DESKTOP_FILE_VALIDATE:=desktop-file-validate}" "${APPSTREAMCLI:=appstreamcli}"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fails=0
fail() { printf 'FAIL %s\n' "$*"; fails=$((fails + 1)); }
expect() {  # name, expected, actual
  [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}

# check_root ROOT PREFIX: the installation under PREFIX, staged in ROOT
check_root() {
  root=$1 prefix=$2 data="$2/share/horone"
  [ -x "$root$prefix/bin/horone-convert" ] || fail "$prefix/bin/horone-convert not installed as a program"
  for t in db1 db2 db3 db4; do
    cmp -s "$src/db/$t" "$root$data/db/$t" || fail "$data/db/$t differs from db/$t"
  done
  [ -f "$root$prefix/share/doc/horone/copyright" ] || fail "share/doc/horone/copyright not installed"
  [ -f "$root$prefix/share/doc/horone/changelog.gz" ] || fail "share/doc/horone/changelog.gz not installed"
  # The manual pages, as man shows them, without a formatter's warning.
  pages=horone-convert
  [ "$gui" = 1 ] && pages="$pages horone"
  for page in $pages; do
    shown=$(MANWIDTH=80 man --warnings -E UTF-8 -M "$root$prefix/share/man" "$page" 2>"$scratch/man.err")
    case "$shown" in *"$page"*) ;; *) fail "man $page shows nothing" ;; esac
    [ -s "$scratch/man.err" ] && { cat "$scratch/man.err"; fail "man $page warns"; }
  done
  expect "convert in the data folder" "平成22" \
    "$(cd "$root$data" && "$root$prefix/bin/horone-convert" 2010 2>&1)"
  expect "convert with -C" "2010" \
    "$("$root$prefix/bin/horone-convert" -C "$root$data" 平成22 2>&1)"
  # Without -C and without ./db: the tables installed beside the program,
  # also through a link to it from elsewhere; a ./db holding a table wins.
  elsewhere="$scratch/elsewhere"
  rm -rf "$elsewhere" && mkdir -p "$elsewhere/bin"
  expect "convert from any folder" "平成22" \
    "$(cd "$elsewhere" && "$root$prefix/bin/horone-convert" 2010 2>&1)"
  ln -s "$root$prefix/bin/horone-convert" "$elsewhere/bin/horone-convert"
  expect "convert through a link" "2010" \
    "$(cd "$elsewhere" && bin/horone-convert 平成22 2>&1)"
  mkdir "$elsewhere/db" && printf '2010,X1\n' > "$elsewhere/db/db1"
  expect "./db first" "X1" "$(cd "$elsewhere" && bin/horone-convert 2010 2>&1)"
  if command -v readelf >/dev/null; then
    readelf -d "$root$prefix/bin/horone-convert" | grep -q 'NEEDED.*libQt' &&
      fail "horone-convert is linked with Qt"
  fi
  [ "$gui" = 1 ] || return 0

  [ -x "$root$prefix/bin/horone" ] || fail "$prefix/bin/horone not installed as a program"
  desktop="$root$prefix/share/applications/$id.desktop"
  if [ -f "$desktop" ]; then
    "$DESKTOP_FILE_VALIDATE" "$desktop" || fail "desktop-file-validate $desktop"
    path=$(sed -n 's/^Path=//p' "$desktop")
    expect "launcher Path" "$data" "$path"
    if [ ! -f "$root$path/db/db1" ] || [ ! -f "$root$path/db/db2" ]; then
      fail "launcher Path $path does not hold db/db1 and db/db2"
    fi
    exec_line=$(sed -n 's/^Exec=//p' "$desktop")
    case "$prefix" in
      *" "*) expect "launcher Exec" "\"$prefix/bin/horone\"" "$exec_line" ;;
      *) expect "launcher Exec" "$prefix/bin/horone" "$exec_line" ;;
    esac
  else
    fail "launcher $id.desktop not installed"
  fi
  for icon in 16x16/horone.png 32x32/horone.png scalable/horone.svg; do
    cmp -s "$build/icons/$icon" "$root$prefix/share/icons/hicolor/${icon%/*}/apps/${icon#*/}" ||
      fail "hicolor $icon missing or not the built one"
  done
  [ -f "$root$prefix/share/metainfo/$id.metainfo.xml" ] || fail "metainfo not installed"
  grep -q "<release version=\"$VERSION\"" "$root$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "metainfo release is not $VERSION"
  "$APPSTREAMCLI" validate-tree --no-net "$root$prefix" >"$scratch/tree.txt" 2>&1 ||
    { cat "$scratch/tree.txt"; fail "appstreamcli validate-tree $prefix"; }
}

case "$mode" in
  cmake-install)
    for prefix in /usr "/opt/ホロネ app"; do
      root="$scratch/root-$(printf '%s' "$prefix" | tr -c '[:lower:]' _)"
      DESTDIR="$root" "$CMAKE" --install "$build" --prefix "$prefix" >"$scratch/log" 2>&1 ||
        { cat "$scratch/log"; fail "cmake --install --prefix $prefix"; continue; }
      check_root "$root" "$prefix"
      leftovers=$(cd "$root" && find . -type f | grep -v "^\./${prefix#/}/")
      expect "files outside $prefix" "" "$leftovers"
    done
    ;;
  deb)
    "$CPACK" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/pkg" >"$scratch/log" 2>&1 ||
      { cat "$scratch/log"; fail "cpack"; exit 1; }
    deb=$(ls "$scratch"/pkg/horone_*.deb 2>/dev/null)
    if [ -z "$deb" ] || [ ! -f "$deb" ]; then fail "no horone_*.deb built"; exit 1; fi
    expect "Package" horone "$("$DPKG_DEB" -f "$deb" Package)"
    expect "Section" utils "$("$DPKG_DEB" -f "$deb" Section)"
    depends=$("$DPKG_DEB" -f "$deb" Depends)
    libs=libc6
    [ "$gui" = 1 ] && libs="$libs libqt6core6"
    for lib in $libs; do
      case "$depends" in *"$lib"*) ;; *) fail "Depends lacks $lib: $depends" ;; esac
    done
    # ICU, loaded at run time by the window and horone-convert alike.
    case "$depends" in *libicu[0-9]*) ;; *) fail "Depends lacks ICU: $depends" ;; esac
    if [ "$gui" = 1 ]; then
      case "$depends" in *libqt6widgets6*) ;; *) fail "Depends lacks libqt6widgets6: $depends" ;; esac
      case "$depends" in *qt6-translations-l10n*) ;; *) fail "Depends lacks qt6-translations-l10n: $depends" ;; esac
    fi
    outside=$("$DPKG_DEB" -c "$deb" | awk '{print $6}' | grep -v -e '^\./$' -e '^\./usr/' -e '^\./usr$')
    expect "files outside /usr" "" "$outside"
    "$DPKG_DEB" -x "$deb" "$scratch/root" || fail "dpkg-deb -x"
    # lintian: no error, no warning (the overrides are installed with it).
    if [ -n "${LINTIAN:-}" ]; then
      tags=$("$LINTIAN" "$deb" 2>/dev/null)
      expect "lintian" "" "$tags"
    else
      fail "lintian not found"
    fi
    check_root "$scratch/root" /usr
    ;;
  *) echo "unknown mode $mode"; exit 2 ;;
esac
[ "$fails" -eq 0 ] && echo "all $mode checks passed"
exit "$fails"
