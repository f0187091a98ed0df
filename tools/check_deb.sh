#!/bin/sh
# Checks the package "make deb" built: the files it must hold, the
# dependencies dpkg-shlibdeps found, and that a copy of its stripped program,
# prepared with "/c" as an NC prepares one, starts with the new settings.
# That last check is an end-to-end test: the one the package build made
# (BUILD/deb-e2e_tests), or, when the package was built without its tests,
# BUILD's own, built here first (the test tools installed first).
# Usage: tools/check_deb.sh BUILD   (JOBS in the environment: parallel jobs)
set -eu
cd "$(dirname "$0")/.."
build=$1
set -- "$build"/nodapex_*.deb
[ $# -eq 1 ] && [ -f "$1" ] || { echo "check_deb: expected one package in $build, found: $*"; exit 1; }
deb=$1
fail=0
listed=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/bin/nodapex ./usr/share/man/man1/nodapex.1.gz \
            ./usr/share/doc/nodapex/copyright ./usr/share/doc/nodapex/examples/Nodapex.ext; do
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

e2e_tests=$build/deb-e2e_tests
if [ ! -x "$e2e_tests" ]; then
  sh tools/deps.sh test
  grep -qx 'BUILD_TESTING:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null ||
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
  cmake --build "$build" --target e2e_tests -j "${JOBS:-2}"
  e2e_tests=$build/e2e_tests
fi
NODAPEX_UNDER_TEST=$program "$e2e_tests" --gtest_brief=1 --gtest_filter='StrippedProgram.*'
echo "$deb: $(printf '%s\n' "$listed" | grep -vc '/$') files; Depends: $depends"
