# A newcomer's entry points: make run, make test, make bench.
BUILD ?= build
JOBS ?= $(shell n=$$(nproc 2>/dev/null || echo 2); [ $$n -gt 8 ] && n=8; echo $$n)

.PHONY: run test bench deps configure clean

deps:
	@sh tools/deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: deps $(BUILD)/CMakeCache.txt

run: configure
	@cmake --build $(BUILD) --target nodapex -j $(JOBS)
	@$(BUILD)/nodapex $(ARGS)

test: configure
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: configure
	@sh tools/deps.sh bench
	cmake --build $(BUILD) --target benchmarks -j $(JOBS)
	@BUILD=$(BUILD) sh bench/run.sh

clean:
	rm -rf $(BUILD)
