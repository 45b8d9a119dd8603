# Two commands: `make play` builds the game in release mode and starts it;
# `make check` builds a separate tree with sanitizers and runs every test.
# `make fuzz` builds the libFuzzer targets with clang and runs each of them for
# FUZZ_SECONDS seconds (for long runs: make fuzz FUZZ_SECONDS=3600).
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
CHECK_DIR := build/check
FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 10

.PHONY: play check build deps fuzz clean

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOL_BUILD_TESTS=OFF -DKOL_BUILD_BENCHMARKS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

play: build
	$(RELEASE_DIR)/game/shell/ombrion

check: deps
	cmake -S . -B $(CHECK_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOL_SANITIZE=ON
	cmake --build $(CHECK_DIR) -j $(JOBS)
	bash scripts/run-tests.sh $(CHECK_DIR) $(JOBS)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOL_SANITIZE=ON \
		-DKOL_BUILD_FUZZERS=ON -DKOL_BUILD_TESTS=OFF -DKOL_BUILD_BENCHMARKS=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers
	bash scripts/run-fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf build
