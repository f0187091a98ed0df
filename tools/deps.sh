#!/bin/sh
# Installs the Debian packages a task needs (as root), or names the missing
# ones and stops (as any other user). Usage: tools/deps.sh [LEVEL]
#   (none)   building and running the program: make run, make install
#   test     and the tests' tools: make test, make asan
#   bench    and what the benchmarks compare against: make bench
#   fuzz     and the fuzzers' compiler: make fuzz
#   deb      and the packaging tools, with the test tools and autopkgtest
#            unless DEB_BUILD_OPTIONS holds nocheck: make deb
#   cross A  and the cross toolchain for Debian architecture A, qemu-user and
#            the test tools: make cross ARCH=A
#   picture  and what draws the README's picture: tools/readme_picture.sh
set -eu
# A compiler, CMake and ncurses' terminfo library with its term.h: all the
# program needs.
need_run="cmake g++ make libncurses-dev"
# GoogleTest, libvterm through pkg-config for the end-to-end tests, groff for
# the manual page's test, crashmail and binkd, real FidoNet software, for the
# interoperability tests, tmux and GNU screen, the terminals most sysops run
# the program in, ncurses-term, the terminfo descriptions of the terminal
# types tried, and libfaketime, which runs the program's clock fast where a
# test must see a wait of seconds through (debian/control's <!nocheck> build
# dependencies).
need_test="pkg-config libgtest-dev libvterm-dev groff-base crashmail binkd tmux screen ncurses-term faketime"
# The benchmarks' yardsticks, a terminal emulator that reads the screens, and
# callgrind, which counts the search's instructions.
need_bench="ripgrep time dialog whiptail strace python3-pyte valgrind"
# clang with libFuzzer and the sanitizers' run-time, and libvterm through
# pkg-config, in which the painter's target reads the screens it paints, and
# ncurses-term, which has some of the descriptions it paints for.
need_fuzz="clang libclang-rt-14-dev pkg-config libvterm-dev ncurses-term"
# dpkg-buildpackage and its build-essential check, debhelper, lintian, and
# file, with which tools/check_deb.sh looks at the packaged program; and,
# when the tests run, autopkgtest, which runs the package's own tests.
need_deb="build-essential dpkg-dev debhelper lintian file"
need_deb_check="autopkgtest"
# Debian's cross compiler for an architecture, and qemu-user to run its
# programs here (tools/cross.sh; no binfmt registration needed).
need_cross="qemu-user-static"
# A real terminal, and a renderer of PC text screens.
need_picture="tmux ansilove python3"
need=$need_run
case "${1:-}" in
  "") ;;
  test) need="$need $need_test" ;;
  bench) need="$need $need_bench" ;;
  fuzz) need="$need $need_fuzz" ;;
  deb)
    need="$need $need_deb"
    case " ${DEB_BUILD_OPTIONS:-} " in
      *" nocheck "*) ;;
      *) need="$need $need_test $need_deb_check" ;;
    esac ;;
  cross)
    [ -n "${2:-}" ] || { echo "deps.sh: cross needs a Debian architecture"; exit 2; }
    need="$need $need_test $need_cross crossbuild-essential-$2" ;;
  picture) need="$need $need_picture" ;;
  *) echo "deps.sh: unknown level '$1'"; exit 2 ;;
esac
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
  apt-get update -q
  # shellcheck disable=SC2086
  apt-get install -y -q --no-install-recommends $missing
else
  echo "These Debian packages are needed:$missing"
  echo "Install them as root:  apt-get install$missing"
  exit 1
fi
