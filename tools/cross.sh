#!/bin/sh
# Builds the program and its tests for another Debian architecture with
# Debian's cross toolchain (crossbuild-essential-ARCH) and runs them on this
# machine under qemu-user, without binfmt registration:
#   - the foreign libraries the build links (ncurses' libtinfo, GoogleTest)
#     are unpacked from the archive's ARCH packages (apt-get download,
#     dpkg -x) into DIR/sysroot, beside links to the cross C library, so no
#     multiarch install of them can fail on a host libc6-dev newer than ARCH's;
#   - DIR/run runs a program of ARCH (qemu-ARCH-static -L DIR/sysroot); the
#     sysroot gets ARCH's own C.UTF-8 locale when the host's does not load
#     there (glibc's locale files are in the byte order of their machine);
#   - DIR/target is the CMake build for ARCH: the program, the unit tests, the
#     fuzz seed replays and the interoperability tests, run by CTest through
#     DIR/run (CMAKE_CROSSCOMPILING_EMULATOR);
#   - DIR/host builds the end-to-end tests for this machine, pointed at
#     DIR/target's programs, which they start through DIR/run, with every
#     wait bound NODAPEX_E2E_TIME_SCALE times longer.
# Usage: tools/cross.sh ARCH DIR [REGEX]
#   REGEX, when given, runs only the unit and end-to-end tests whose CTest
#   names match it (CTest's -R), and the end-to-end ones labelled e2e.
# JOBS in the environment: parallel jobs. Run as root the first time, to
# install the toolchain and add ARCH to dpkg's architectures.
set -eu
cd "$(dirname "$0")/.."
[ $# -ge 2 ] || { echo "usage: tools/cross.sh ARCH DIR [REGEX]"; exit 2; }
arch=$1
dir=$(mkdir -p "$2" && cd "$2" && pwd)
only=${3:-}
jobs=${JOBS:-2}
src=$(pwd)
# How much longer a wait may take for a program under emulation.
scale=${NODAPEX_E2E_TIME_SCALE:-10}

[ "$arch" != "$(dpkg --print-architecture)" ] || { echo "cross: $arch is this machine's own"; exit 2; }
# The toolchain first: dpkg-architecture, which names it, comes with it.
sh tools/deps.sh cross "$arch"
query() { dpkg-architecture -f -a "$arch" -q "$1" 2>/dev/null; }
triplet=$(query DEB_HOST_GNU_TYPE)
multiarch=$(query DEB_HOST_MULTIARCH)
cpu=$(query DEB_HOST_GNU_CPU)
case "$cpu" in
  powerpc64le) qemu=qemu-ppc64le-static ;;
  i686) qemu=qemu-i386-static ;;
  *) qemu=qemu-$cpu-static ;;
esac

seconds() { date +%s; }
# CTest with ARGUMENTS, only the tests REGEX names when it is given.
run_ctest() {
  if [ -n "$only" ]; then
    ctest "$@" -R "$only"
  else
    ctest "$@"
  fi
}
# One line per pass, printed again at the end.
passes=""
passed() { passes="$passes$1: $(( $(seconds) - $2 )) s
"; }

command -v "$triplet-g++" >/dev/null && command -v "$qemu" >/dev/null

# ---- The foreign libraries, unpacked into the sysroot ----
foreign="libncurses-dev libtinfo6 libgtest-dev libvterm-dev libvterm0"
sysroot=$dir/sysroot
if ! dpkg --print-foreign-architectures | grep -qx "$arch" ||
   ! apt-cache show "libtinfo6:$arch" >/dev/null 2>&1; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "cross: dpkg knows no packages of $arch yet; as root: dpkg --add-architecture $arch && apt-get update"
    exit 1
  fi
  dpkg --add-architecture "$arch"
  apt-get update -q
fi
# The versions the archive has now: a sysroot made of others is made again.
wanted=$(for p in $foreign; do apt-cache policy "$p:$arch" | awk -v p="$p" '/Candidate:/ { print p, $2 }'; done)
if [ "$(cat "$sysroot/.packages" 2>/dev/null)" != "$wanted" ]; then
  echo "cross: unpacking the $arch packages $foreign into $sysroot"
  rm -rf "$sysroot" "$dir/debs"
  mkdir -p "$dir/debs" "$sysroot"
  # apt's download user must be able to write into the directory.
  chmod 777 "$dir/debs"
  (cd "$dir/debs" && apt-get download $(for p in $foreign; do echo "$p:$arch"; done))
  for deb in "$dir"/debs/*.deb; do dpkg -x "$deb" "$sysroot"; done
  # Only libraries and headers: under qemu -L a directory of the sysroot
  # hides the machine's own (its /usr/bin and /usr/share stay visible).
  find "$sysroot" -mindepth 1 -maxdepth 1 ! -name usr ! -name lib -exec rm -rf {} +
  find "$sysroot/usr" -mindepth 1 -maxdepth 1 ! -name lib ! -name include -exec rm -rf {} +
  # A link to an absolute path points into the sysroot.
  find "$sysroot" -type l | while read -r link; do
    case "$(readlink "$link")" in
      /*) ln -sfn "$sysroot$(readlink "$link")" "$link" ;;
    esac
  done
  # The program's C and C++ run time come from the cross toolchain.
  mkdir -p "$sysroot/lib"
  for lib in /usr/"$triplet"/lib/*.so*; do ln -sfn "$lib" "$sysroot/lib/"; done
  printf '%s\n' "$wanted" >"$sysroot/.packages"
fi

cat >"$dir/run" <<EOF
#!/bin/sh
# Runs a program built for $arch on this machine.
exec /usr/bin/$qemu -L $sysroot "\$@"
EOF
chmod 755 "$dir/run"

# The program asks for the locale of its environment; C.UTF-8 must load.
probe=$dir/locale_probe
printf '%s\n' '#include <langinfo.h>' '#include <locale.h>' '#include <stdio.h>' \
  'int main(void) { return setlocale(LC_ALL, "") ? !puts(nl_langinfo(CODESET)) : 1; }' >"$probe.c"
"$triplet-gcc" -O -o "$probe" "$probe.c"
utf8() { [ "$(LC_ALL=C.UTF-8 "$dir/run" "$probe" 2>/dev/null)" = UTF-8 ]; }
if ! utf8; then
  echo "cross: the host's C.UTF-8 locale does not load on $arch; adding $arch's own"
  rm -rf "$dir/libc-bin"
  mkdir -p "$dir/libc-bin" && chmod 777 "$dir/libc-bin"
  (cd "$dir/libc-bin" && apt-get download "libc-bin:$arch")
  dpkg -x "$dir"/libc-bin/libc-bin_*.deb "$dir/libc-bin/root"
  mkdir -p "$sysroot/usr/lib/locale"
  cp -a "$dir/libc-bin/root/usr/lib/locale/C.utf8" "$sysroot/usr/lib/locale/"
  rm -rf "$dir/libc-bin"
  utf8 || { echo "cross: setlocale(C.UTF-8) still fails under $qemu"; exit 1; }
fi
echo "cross: setlocale(LC_ALL, \"\") with LC_ALL=C.UTF-8 on $arch: $(LC_ALL=C.UTF-8 "$dir/run" "$probe")"

cat >"$dir/toolchain.cmake" <<EOF
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR $cpu)
set(CMAKE_C_COMPILER $triplet-gcc)
set(CMAKE_CXX_COMPILER $triplet-g++)
set(CMAKE_LIBRARY_ARCHITECTURE $multiarch)
set(CMAKE_FIND_ROOT_PATH $sysroot)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The programs as a package holds them: no run path into the sysroot.
set(CMAKE_SKIP_RPATH ON)
set(CMAKE_CROSSCOMPILING_EMULATOR $dir/run)
EOF

# ---- The program and the unit tests, built for ARCH and run under qemu ----
start=$(seconds)
[ -f "$dir/target/CMakeCache.txt" ] ||
  cmake -S "$src" -B "$dir/target" -DCMAKE_TOOLCHAIN_FILE="$dir/toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
cmake --build "$dir/target" -j "$jobs" --target all stripped_nodapex
"$triplet-readelf" -h "$dir/target/nodapex" | grep -E '^ *(Class|Data|Machine):'
passed "cross compile for $arch" "$start"

# Where qemu, not the program, differs, and the test cannot tell them apart:
# - a program that a signal kills with a core dump gets qemu's own "qemu:
#   uncaught target signal" line on its standard error, which the test of
#   exactly what the program leaves there cannot expect;
# - qemu takes no limit on the address space from its program (setrlimit
#   RLIMIT_AS), and one set before it starts limits qemu itself, whose code
#   buffer alone is larger than the test's 32 MiB;
# - qemu keeps the highest real-time signals for itself: a guest's SIGRTMAX
#   raised is never delivered, so the tables that end the program by every
#   ending signal wait for it in vain.
emulation_differs='^(CheckForSignal[.](CrashSignalsLeaveAsTheyCame|AStackOverflowStillRestoresTheTerminal|EndsTheProgramBetweenBlocksOfWork)|BlockingRead[.]EveryLongReaderEndsAsTheSignalSays|OutOfMemory[.].*)$'
start=$(seconds)
run_ctest --test-dir "$dir/target" --output-on-failure -j "$jobs" -E "$emulation_differs"
passed "unit tests (and fuzz seeds, interop) of $arch under qemu" "$start"

# ---- The end-to-end tests, built here, running ARCH's programs ----
start=$(seconds)
[ -f "$dir/host/CMakeCache.txt" ] ||
  cmake -S "$src" -B "$dir/host" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
    -DNODAPEX_E2E_PROGRAMS="$dir/target" -DNODAPEX_E2E_LAUNCHER="$dir/run" \
    -DNODAPEX_E2E_TIME_SCALE="$scale"
cmake --build "$dir/host" --target e2e_tests -j "$jobs"
passed "end-to-end harness built for $(dpkg --print-architecture)" "$start"

start=$(seconds)
run_ctest --test-dir "$dir/host" --output-on-failure -j "$jobs" -L '^e2e$' -E "$emulation_differs"
passed "end-to-end tests of $arch's programs under qemu" "$start"

printf '%s' "$passes"
