# Two commands: `make play` builds the game in release mode and starts it;
# `make check` builds a separate tree with sanitizers and runs every test.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
CHECK_DIR := build/check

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

clean:
	rm -rf build
