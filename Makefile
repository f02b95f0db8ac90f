# Set-up on a fresh machine: configure, build, stage, then demo or test.
BUILD ?= build

.PHONY: all build demo check clean setup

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

clean:
	rm -rf $(BUILD)
