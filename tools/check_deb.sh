#!/bin/sh
# Checks the package "make deb" built, with the packaged program and the
# shell alone: the files it must hold, the dependencies dpkg-shlibdeps found,
# the version and licence line the program and its manual page give, and
# that a copy of its stripped program, prepared with "/C" as an NC prepares
# one, takes the new settings in its settings block and nowhere else. The
# prompts of "/C" are answered ahead through script(1)'s terminal.
# Unless DEB_BUILD_OPTIONS holds nocheck, the package's autopkgtest
# (debian/tests) then runs for real, on this machine (autopkgtest's null
# runner, as nobody); a package it installed for that is removed again.
# Usage: tools/check_deb.sh BUILD
set -eu
cd "$(dirname "$0")/.."
build=$1
set -- "$build"/nodapex_*.deb
[ $# -eq 1 ] && [ -f "$1" ] || { echo "check_deb: expected one package in $build, found: $*"; exit 1; }
deb=$1
fail=0
listed=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/bin/nodapex ./usr/share/man/man1/nodapex.1.gz ./usr/share/doc/nodapex/copyright \
            ./usr/share/doc/nodapex/README.md.gz ./usr/share/doc/nodapex/examples/Nodapex.ext; do
  if ! printf '%s\n' "$listed" | grep -qx "$file"; then
    echo "check_deb: $deb lacks $file"
    fail=1
  fi
done
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in
  *libc6*ncurses*|*ncurses*libc6*|*libc6*tinfo*|*tinfo*libc6*) ;;
  *) echo "check_deb: dependencies incomplete: '$depends'"; fail=1 ;;
esac
[ $fail -eq 0 ] || exit 1

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
program=$unpacked/usr/bin/nodapex
case "$(file -b "$program")" in
  *", stripped"*) ;;
  *) echo "check_deb: the packaged program is not stripped"; exit 1 ;;
esac
version=$(dpkg-deb -f "$deb" Version)
case "$(gzip -dc "$unpacked/usr/share/man/man1/nodapex.1.gz" | head -n 1)" in
  ".TH NODAPEX 1 "*"\"Nodapex $version\""*) ;;
  *) echo "check_deb: the manual page's header does not name version $version"; exit 1 ;;
esac
said=$("$program" --version)
case "$said" in
  "Nodapex $version
"*"This is free software; "*) ;;
  *) echo "check_deb: package version $version, program says: $said"; exit 1 ;;
esac

# An NC's copy: free-form phones, the network's name, the NC node offered,
# new applicants' node 600.
copy=$unpacked/metro/nodapex
mkdir "$unpacked/metro"
cp "$program" "$copy"
printf '\rMetro Net\r\r600\r' >"$unpacked/answers"
said=$(cd "$unpacked/metro" && TERM=xterm LANG=C.UTF-8 LC_ALL=C.UTF-8 \
  script -qec "./nodapex /C" /dev/null <"$unpacked/answers" | tr -d '\r' | tail -n 1) ||
  { echo "check_deb: ./nodapex /C failed on a copy of the packaged program"; exit 1; }
case "$said" in
  *"Your update has been coded into nodapex !") ;;
  *) echo "check_deb: ./nodapex /C ended with: $said"; exit 1 ;;
esac
block=$(grep -boaF "$(printf 'Nodapex Settings\tMetro Net')" "$copy" | cut -d: -f1)
[ -n "$block" ] || { echo "check_deb: no settings block with the network's name in the copy"; exit 1; }
# The bytes that differ (cmp counts from 1): only the block's (its
# signature, three texts of 256 bytes and the phone style), the new node
# number among them.
outside=$(cmp -l "$program" "$copy" |
  awk -v from="$block" -v to=$((block + 16 + 3 * 256 + 1)) '$1 <= from || $1 > to' | wc -l)
[ "$outside" -eq 0 ] || { echo "check_deb: /C changed $outside bytes outside the settings block"; exit 1; }
node=$(dd if="$copy" bs=1 skip=$((block + 16 + 256 + 1 + 256)) count=4 2>/dev/null | od -An -c | tr -d ' ')
[ "$node" = '003600' ] || { echo "check_deb: the new node number in the copy reads '$node'"; exit 1; }
echo "$deb: $(printf '%s\n' "$listed" | grep -vc '/$') files; Depends: $depends; /C on a copy as expected"

case " ${DEB_BUILD_OPTIONS:-} " in
  *" nocheck "*) exit 0 ;;
esac
# The autopkgtest, against the package and the source package built with it.
if [ "$(id -u)" -ne 0 ]; then
  echo "check_deb: the autopkgtest installs the package on this machine: run make deb as root for it"
  exit 0
fi
installed=$(dpkg-query -W -f='${Status}' nodapex 2>/dev/null || true)
set -- "$build"/nodapex_*.dsc
status=0
autopkgtest --user=nobody "$deb" "$1" -- null || status=$?
case "$installed" in
  *"install ok installed"*) ;;
  *) dpkg --purge nodapex >/dev/null ;;
esac
exit $status
