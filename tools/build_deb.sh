#!/bin/sh
# Builds the Debian package in this tree with dpkg-buildpackage (binary only,
# unsigned; DEB_BUILD_OPTIONS=nocheck leaves out the tests), moves what it
# wrote beside the tree (the package, its debug symbols, .buildinfo and
# .changes) into BUILD, keeps the end-to-end tests the package build made as
# BUILD/deb-e2e_tests for tools/check_deb.sh, cleans the tree with
# debian/rules clean, and has lintian check the package: every tag it
# reports, at any level, must be fixed or overridden in
# debian/nodapex.lintian-overrides, with the reason.
# Usage: tools/build_deb.sh BUILD   (JOBS in the environment: parallel jobs)
set -eu
cd "$(dirname "$0")/.."
build=$1
version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
objdir=obj-$(dpkg-architecture -q DEB_HOST_GNU_TYPE)
changes=nodapex_${version}_${arch}.changes

# A failed build leaves nothing behind in the tree either.
trap 'debian/rules clean >/dev/null 2>&1 || true' EXIT
dpkg-buildpackage -us -uc -b -j"${JOBS:-2}"

mkdir -p "$build"
rm -f "$build"/nodapex_*.deb "$build"/nodapex-dbgsym_*.deb \
      "$build"/nodapex_*.buildinfo "$build"/nodapex_*.changes "$build"/deb-e2e_tests
# The files the .changes lists, then the .changes itself.
for file in $(awk '/^Files:/ { files = 1; next } /^[^ ]/ { files = 0 } files { print $5 }' "../$changes"); do
  mv "../$file" "$build/"
done
mv "../$changes" "$build/"
# Built only when the package was built with its tests.
[ ! -x "$objdir/e2e_tests" ] || cp "$objdir/e2e_tests" "$build/deb-e2e_tests"

debian/rules clean
trap - EXIT

deb=$build/nodapex_${version}_${arch}.deb
echo "lintian -I -E --pedantic $deb"
lintian -I -E --pedantic --fail-on error,warning,info,pedantic,experimental "$deb"
