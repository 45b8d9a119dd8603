# Two commands: `make play` builds the game in release mode and starts it;
# `make check` checks the sources, then builds and tests them (what CI runs):
#   check-sources  the includes against the layers, the format against .clang-format
#   check-release  the release tree of `make play`, with warnings as errors: the optimiser's analyses find
#                  warnings that the debug builds never see; `make play` afterwards builds nothing again
#   check-gcc      g++ with AddressSanitizer and UBSan, warnings as errors; every test, under Xvfb
#   check-clang    clang with the same sanitizers and the libFuzzer targets, warnings as errors: the libraries,
#                  programs and fuzz targets (the g++ tree builds and runs the tests and benchmarks); each fuzz
#                  target run for SMOKE_SECONDS seconds from its seeds, as many at once as there are cores
# `make levels-table` builds the release tree and rewrites docs/levels.md: every shipped adventure level played
# LEVEL_GAMES times by each of the playtester's players, from the seed LEVEL_SEED.
# `make format` rewrites the files clang-format would change.
# `make tsan` builds with clang and ThreadSanitizer in build/tsan and runs every test there (not part of
# `make check`); scripts/tsan.supp names the races inside third-party libraries.
# `make soak` (not part of `make check`) builds the game, its data and the soak program in build/soak
# (RelWithDebInfo without sanitizers, so that resident memory means what a player's game holds) and plays
# the shipped game for SOAK_MINUTES minutes under its own Xvfb with real input, looping through the
# adventure, the tournament and free play; it then ends the game with SIGTERM and fails on an error line in
# the log, resident memory at the end beyond 10 % of its value after the first minute, a save slot that
# does not load on its own, or an exit code other than 0.
# `make fuzz` builds the libFuzzer targets with clang and optimization and runs each of them for
# FUZZ_SECONDS seconds (for long runs: make fuzz FUZZ_SECONDS=3600).
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
CHECK_DIR := build/check
CLANG_DIR := build/clang
FUZZ_DIR := build/fuzz
TSAN_DIR := build/tsan
SOAK_DIR := build/soak
SOAK_MINUTES ?= 20
FUZZ_SECONDS ?= 10
SMOKE_SECONDS ?= 10
LEVEL_GAMES ?= 200
LEVEL_SEED ?= 1
CHECK_OPTIONS := -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOL_SANITIZE=ON -DKOL_WERROR=ON
RELEASE_OPTIONS := -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOL_BUILD_TESTS=OFF -DKOL_BUILD_BENCHMARKS=OFF

.PHONY: play check check-sources check-release check-gcc check-clang build deps format fuzz tsan soak clean \
	levels-table

deps:
	@bash scripts/install-deps.sh

# The release tree is configured once, and again when this file changes; afterwards Ninja runs CMake itself
# whenever a CMakeLists.txt changes. KOL_WERROR keeps the value it has in the tree's cache: off for a tree that
# only `make play` configured, on once check-release has built it.
$(RELEASE_DIR)/build.ninja: Makefile
	cmake -S . -B $(RELEASE_DIR) $(RELEASE_OPTIONS)

build: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS)

play: build
	$(RELEASE_DIR)/game/shell/ombrion

check: check-sources check-release check-gcc check-clang

check-sources: deps
	python3 scripts/check-includes.py
	bash scripts/check-format.sh

check-release: deps
	cmake -S . -B $(RELEASE_DIR) $(RELEASE_OPTIONS) -DKOL_WERROR=ON
	cmake --build $(RELEASE_DIR) -j $(JOBS)

check-gcc: deps
	CC=gcc CXX=g++ cmake -S . -B $(CHECK_DIR) $(CHECK_OPTIONS)
	cmake --build $(CHECK_DIR) -j $(JOBS)
	bash scripts/run-tests.sh $(CHECK_DIR) $(JOBS)

check-clang: deps
	CC=clang CXX=clang++ cmake -S . -B $(CLANG_DIR) $(CHECK_OPTIONS) -DKOL_BUILD_FUZZERS=ON \
		-DKOL_BUILD_TESTS=OFF -DKOL_BUILD_BENCHMARKS=OFF
	cmake --build $(CLANG_DIR) -j $(JOBS)
	bash scripts/run-fuzzers.sh --smoke --jobs $(JOBS) $(CLANG_DIR) $(SMOKE_SECONDS)

levels-table: build
	$(RELEASE_DIR)/tools/kolplaytest/kolplaytest $(RELEASE_DIR)/game/shell/data 1 last $(LEVEL_GAMES) \
		$(LEVEL_SEED) > docs/levels.md.new
	mv docs/levels.md.new docs/levels.md

format: deps
	bash scripts/check-format.sh --fix

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOL_SANITIZE=ON \
		-DKOL_BUILD_FUZZERS=ON -DKOL_BUILD_TESTS=OFF -DKOL_BUILD_BENCHMARKS=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers
	bash scripts/run-fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

tsan: deps
	CC=clang CXX=clang++ cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOL_TSAN=ON -DKOL_WERROR=ON \
		-DKOL_BUILD_BENCHMARKS=OFF
	cmake --build $(TSAN_DIR) -j $(JOBS)
	TSAN_OPTIONS="suppressions=$(CURDIR)/scripts/tsan.supp second_deadlock_stack=1" \
		bash scripts/run-tests.sh $(TSAN_DIR) $(JOBS)

soak: deps
	CC=gcc CXX=g++ cmake -S . -B $(SOAK_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOL_BUILD_TESTS=ON \
		-DKOL_BUILD_BENCHMARKS=OFF
	cmake --build $(SOAK_DIR) -j $(JOBS) --target ombrion ombrion_data ombrion_soak
	SOAK_MINUTES=$(SOAK_MINUTES) SOAK_LOG_COPY=$(SOAK_DIR)/soak-logs ALSOFT_DRIVERS=null \
		$(SOAK_DIR)/tests/soak/ombrion_soak

clean:
	rm -rf build
