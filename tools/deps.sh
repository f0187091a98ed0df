#!/bin/sh
# Installs the Debian packages a task needs (as root), or names the missing
# ones and stops (as any other user). Usage: tools/deps.sh [LEVEL]
#   (none)   building and running the program: make run, make install
#   test     and the tests' tools: make test, make asan
#   bench    and what the benchmarks compare against: make bench
#   fuzz     and the fuzzers' compiler: make fuzz
#   deb      and the packaging tools, with the test tools unless
#            DEB_BUILD_OPTIONS holds nocheck: make deb
#   picture  and what draws the README's picture: tools/readme_picture.sh
set -eu
# A compiler, CMake and ncurses' terminfo library with its term.h: all the
# program needs.
need_run="cmake g++ make libncurses-dev"
# GoogleTest, libvterm through pkg-config for the end-to-end tests, groff for
# the manual page's test, crashmail, real FidoNet software, for the
# interoperability tests, and tmux, the terminal most sysops run the program
# in (debian/control's <!nocheck> build dependencies).
need_test="pkg-config libgtest-dev libvterm-dev groff-base crashmail tmux"
# The benchmarks' yardsticks, and a terminal emulator that reads the screens.
need_bench="ripgrep time dialog whiptail strace python3-pyte"
# clang with libFuzzer and the sanitizers' run-time, and libvterm through
# pkg-config, in which the painter's target reads the screens it paints.
need_fuzz="clang libclang-rt-14-dev pkg-config libvterm-dev"
# dpkg-buildpackage and its build-essential check, debhelper, lintian, and
# file, with which tools/check_deb.sh looks at the packaged program.
need_deb="build-essential dpkg-dev debhelper lintian file"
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
      *) need="$need $need_test" ;;
    esac ;;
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
  apt-get update -q >/dev/null
  # shellcheck disable=SC2086
  apt-get install -y -q --no-install-recommends $missing >/dev/null
else
  echo "These Debian packages are needed:$missing"
  echo "Install them as root:  apt-get install$missing"
  exit 1
fi
