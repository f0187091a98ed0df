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

.PHONY: run test bench deps configure clean install uninstall deb fuzz asan

deps:
	@sh tools/deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: deps $(BUILD)/CMakeCache.txt

# make run DIR=path starts the program in that directory; without DIR, here.
run: configure
	@cmake --build $(BUILD) --target nodapex -j $(JOBS)
	@cd "$(or $(DIR),.)" && "$(abspath $(BUILD))/nodapex" $(ARGS)

test: configure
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

deb: configure
	@sh tools/deps.sh deb
	cmake --build $(BUILD) --target nodapex manual_page e2e_tests -j $(JOBS)
	rm -f $(BUILD)/nodapex_*.deb
	cd $(BUILD) && cpack -G DEB
	@sh tools/check_deb.sh $(BUILD)

# The libFuzzer targets, with AddressSanitizer and UndefinedBehaviorSanitizer.
fuzz: deps
	@sh tools/deps.sh fuzz
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DNODAPEX_FUZZ=ON
	cmake --build $(FUZZ_BUILD) --target fuzzers -j $(JOBS)
	@FUZZ_SECONDS=$(FUZZ_SECONDS) sh tools/run_fuzzers.sh $(FUZZ_BUILD)

# The unit tests and the fuzz seeds once more, under AddressSanitizer and
# UndefinedBehaviorSanitizer, in a build of their own (CI runs it).
asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1 $(SANITIZE)"
	cmake --build $(ASAN_BUILD) --target unit_tests fuzz_replays -j $(JOBS)
	$(ASAN_BUILD)/unit_tests --gtest_brief=1
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -R '^Fuzz[.]'

clean:
	rm -rf $(BUILD)
