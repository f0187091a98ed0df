#!/bin/sh
# Builds the Debian packages as the archive's build daemons build them:
#   - the source package, dpkg-source -b of this tree, which holds the
#     sources alone (debian/source/options leaves out every build output);
#   - from it, extracted into a fresh directory owned by the user who builds,
#     the binary packages: dpkg-buildpackage -us -uc -b in the environment of
#     a build daemon, env -i PATH=/usr/bin:/bin HOME=/nonexistent
#     LANG=C.UTF-8, with the test suite unless DEB_BUILD_OPTIONS holds
#     nocheck (which also sets the nocheck build profile, so that the
#     tests' build dependencies need not be installed). Run as root, the
#     user is nobody, whose login shell is
#     /usr/sbin/nologin and whose home does not exist; run as another user,
#     that user.
# Everything the two wrote goes into BUILD (the .dsc and its tarball, the
# package, its debug symbols, .buildinfo and .changes); lintian checks the
# source and the binary package: every tag it reports, at any level, must be
# fixed or overridden, with the reason, in debian/source/lintian-overrides
# or debian/nodapex.lintian-overrides. Nothing is written beside the tree.
# Usage: tools/build_deb.sh BUILD   (JOBS in the environment: parallel jobs)
set -eu
cd "$(dirname "$0")/.."
src=$(pwd)
build=$1
version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && dpkg-source -b "$src")

# The build daemon's own directory, into which the source is extracted.
mkdir "$work/buildd"
cp "$work/nodapex_$version.dsc" "$work/nodapex_$version.tar.xz" "$work/buildd/"
profiles=""
case " ${DEB_BUILD_OPTIONS:-} " in
  *" nocheck "*) profiles=nocheck ;;
esac
as_builder=""
if [ "$(id -u)" -eq 0 ]; then
  chmod 755 "$work"
  chown -R nobody:nogroup "$work/buildd"
  as_builder="runuser -u nobody --"
fi
echo "Building nodapex $version for $arch from its source package as $(
  [ -n "$as_builder" ] && echo nobody || id -un) (DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-})"
# shellcheck disable=SC2086
(cd "$work/buildd" && $as_builder env -i PATH=/usr/bin:/bin HOME=/nonexistent LANG=C.UTF-8 \
  DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-}" DEB_BUILD_PROFILES="$profiles" sh -c '
    set -e
    dpkg-source -x "nodapex_$1.dsc" "nodapex-$1"
    cd "nodapex-$1"
    dpkg-buildpackage -us -uc -b -j"$2"' sh "$version" "${JOBS:-2}")

mkdir -p "$build"
rm -f "$build"/nodapex_*.deb "$build"/nodapex-dbgsym_*.deb "$build"/nodapex_*.buildinfo \
      "$build"/nodapex_*.changes "$build"/nodapex_*.dsc "$build"/nodapex_*.tar.xz
changes=$work/buildd/nodapex_${version}_${arch}.changes
# The files the .changes lists, then the .changes itself.
for file in $(awk '/^Files:/ { files = 1; next } /^[^ ]/ { files = 0 } files { print $5 }' "$changes"); do
  cp "$work/buildd/$file" "$build/"
done
cp "$changes" "$work/nodapex_$version.dsc" "$work/nodapex_$version.tar.xz" "$build/"

deb=$build/nodapex_${version}_${arch}.deb
dsc=$build/nodapex_$version.dsc
echo "lintian -I -E --pedantic $dsc $deb"
lintian -I -E --pedantic --fail-on error,warning,info,pedantic,experimental "$dsc" "$deb"
