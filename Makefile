# Set-up on a fresh machine: configure, build, stage, then demo or test.
BUILD ?= build

.PHONY: all build demo check check-fuzz clean setup

all: build

# Installs what the build and the tests need and this machine lacks.
setup:
	scripts/setup.sh

$(BUILD)/build.ninja: | setup
	cmake -S . -B $(BUILD) -G Ninja

build: $(BUILD)/build.ninja
	cmake --build $(BUILD)

demo: setup build
	cd $(BUILD) && env -u LIBRARY_PATH ./stage/bin/tulvo ../examples/hello.f90 -o hello && ./hello

# Tests build with warnings as errors.
check: setup $(BUILD)/build.ninja
	cmake -S . -B $(BUILD) -DTULVO_WERROR=ON
	cmake --build $(BUILD)
	ctest --test-dir $(BUILD) --output-on-failure

# Bounded fuzz runs, in a clang build directory of their own.
check-fuzz: setup
	CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DTULVO_WERROR=ON -DTULVO_FUZZ=ON
	cmake --build build-fuzz --target fuzz_tokenizer fuzz_matcher fuzz_reader fuzz_fillins
	ctest --test-dir build-fuzz -L fuzz --output-on-failure

clean:
	rm -rf $(BUILD) build-fuzz
