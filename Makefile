# A newcomer's entry points: make run, make test, make bench.
BUILD ?= build
JOBS ?= $(shell n=$$(nproc 2>/dev/null || echo 2); [ $$n -gt 8 ] && n=8; echo $$n)
# make install: where to, and a staging root for packagers.
PREFIX ?= /usr/local
DESTDIR ?=
# make fuzz: how long each target runs, and its own build with clang.
FUZZ_SECONDS ?= 60
FUZZ_BUILD ?= build-fuzz
# make asan: the unit tests and the fuzz seeds under the sanitizers.
ASAN_BUILD ?= build-asan
SANITIZE = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer

CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run test bench deps configure configure-tests clean install uninstall deb fuzz asan cross

# What building and running the program needs, and no more.
deps:
	@sh tools/deps.sh

# The program alone: a new build directory is configured without the tests
# (and without their tools); one that has them keeps them.
configure: deps
	@[ -f $(BUILD)/CMakeCache.txt ] || $(CONFIGURE) -DBUILD_TESTING=OFF

# The program and its tests, with the test tools installed first.
configure-tests:
	@sh tools/deps.sh test
	@grep -qx 'BUILD_TESTING:BOOL=ON' $(BUILD)/CMakeCache.txt 2>/dev/null || \
	  $(CONFIGURE) -DBUILD_TESTING=ON

# make run DIR=path starts the program in that directory; without DIR, here.
run: configure
	@cmake --build $(BUILD) --target nodapex -j $(JOBS)
	@cd "$(or $(DIR),.)" && "$(abspath $(BUILD))/nodapex" $(ARGS)

test: configure-tests
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: configure
	@sh tools/deps.sh bench
	cmake --build $(BUILD) --target benchmarks -j $(JOBS)
	@BUILD=$(BUILD) sh bench/run.sh

# The program, stripped, and its manual page, as "make deb" packages them.
install: configure
	cmake --build $(BUILD) --target nodapex manual_page -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

uninstall: configure
	cmake --build $(BUILD) --target nodapex manual_page -j $(JOBS)
	@DESTDIR="$(DESTDIR)" sh tools/uninstall.sh $(BUILD) "$(PREFIX)"

# The Debian source and binary packages, built as a build daemon builds
# them (DEB_BUILD_OPTIONS=nocheck leaves out the tests), into $(BUILD),
# checked by lintian and tools/check_deb.sh, which also runs the autopkgtest.
deb:
	@sh tools/deps.sh deb
	@JOBS=$(JOBS) sh tools/build_deb.sh $(BUILD)
	@sh tools/check_deb.sh $(BUILD)

# The libFuzzer targets, with AddressSanitizer and UndefinedBehaviorSanitizer.
fuzz:
	@sh tools/deps.sh fuzz
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DNODAPEX_FUZZ=ON -DBUILD_TESTING=OFF
	cmake --build $(FUZZ_BUILD) --target fuzzers -j $(JOBS)
	@FUZZ_SECONDS=$(FUZZ_SECONDS) sh tools/run_fuzzers.sh $(FUZZ_BUILD)

# The unit tests and the fuzz seeds once more, under AddressSanitizer and
# UndefinedBehaviorSanitizer, in a build of their own (CI runs it).
asan:
	@sh tools/deps.sh test
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1 $(SANITIZE)" \
	  -DBUILD_TESTING=ON
	cmake --build $(ASAN_BUILD) --target unit_tests fuzz_replays -j $(JOBS)
	$(ASAN_BUILD)/unit_tests --gtest_brief=1
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -R '^Fuzz[.]'

# The program and every test built for another Debian architecture with its
# cross compiler and run here under qemu-user: make cross ARCH=arm64, or
# ARCH=s390x (big-endian), in $(BUILD)/cross/ARCH. CROSS_TESTS, a CTest
# regular expression, runs only the tests it matches.
ARCH ?=
CROSS_TESTS ?=
cross:
	@[ -n "$(ARCH)" ] || { echo "make cross needs ARCH=arm64, ARCH=s390x or another Debian architecture"; exit 2; }
	@JOBS=$(JOBS) sh tools/cross.sh $(ARCH) $(BUILD)/cross/$(ARCH) '$(CROSS_TESTS)'

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
