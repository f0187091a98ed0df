#!/bin/sh
# Installs the Debian packages the build and the tests need (as root), or names
# the missing ones and stops (as any other user). "tools/deps.sh bench" also
# takes what the benchmarks compare against, "fuzz" the fuzzers' compiler,
# "deb" the packaging tools, "picture" what draws the README's picture.
set -eu
# Building and the unit and end-to-end tests, and groff for the manual page's.
need="cmake g++ make pkg-config libncurses-dev libgtest-dev libgmock-dev libvterm-dev libbenchmark-dev groff-base"
# The interoperability tests: real FidoNet software.
need_interop="crashmail"
# The benchmarks' yardsticks, and the terminal emulator that reads the screens.
need_bench="ripgrep time dialog whiptail strace python3-pyte"
# make fuzz: clang with libFuzzer and the sanitizers' run-time.
need_fuzz="clang libclang-rt-14-dev"
# make deb: dpkg-shlibdeps, and file, which CPack runs on each file.
need_deb="dpkg-dev file"
# tools/readme_picture.sh: a real terminal, and a renderer of PC text screens.
need_picture="tmux ansilove python3"
need="$need $need_interop"
[ "${1:-}" = bench ] && need="$need $need_bench"
[ "${1:-}" = fuzz ] && need="$need $need_fuzz"
[ "${1:-}" = deb ] && need="$need $need_deb"
[ "${1:-}" = picture ] && need="$need $need_picture"
missing=""
for p in $need; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >/dev/null
  # shellcheck disable=SC2086
  apt-get install -y -q --no-install-recommends $missing >/dev/null
else
  echo "These Debian packages are needed:$missing"
  echo "Install them as root:  apt-get install$missing"
  exit 1
fi
