# Set-up on a fresh machine: configure, build, stage, then demo or test.
BUILD ?= build

.PHONY: all build demo check check-fuzz check-sanitize clean setup

all: build

# Installs what the build and the tests need and this machine lacks.
setup:
	scripts/setup.sh

$(BUILD)/build.ninja: | setup
	cmake -S . -B $(BUILD) -G Ninja

build: $(BUILD)/build.ninja
	cmake --build $(BUILD)

# The demo builds only the staged tree it runs, not the tests.
demo: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) --target stage
	cd $(BUILD) && env -u LIBRARY_PATH ./stage/bin/tulvo $(CURDIR)/examples/hello.f90 -o hello && ./hello

# Every test's result and whole output, in the build directory
# (.ci/summary.py says from it what ran).
CTEST_RESULTS = --output-junit ctest-results.xml --test-output-size-passed 1000000

# Tests build with warnings as errors.
check: setup $(BUILD)/build.ninja
	cmake -S . -B $(BUILD) -DTULVO_WERROR=ON
	cmake --build $(BUILD)
	ctest --test-dir $(BUILD) --output-on-failure $(CTEST_RESULTS)

# Bounded fuzz runs, in a clang build directory of their own.
check-fuzz: setup
	CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DTULVO_WERROR=ON -DTULVO_FUZZ=ON
	cmake --build build-fuzz --target fuzz_tokenizer fuzz_matcher fuzz_reader fuzz_fillins
	ctest --test-dir build-fuzz -L fuzz --output-on-failure $(CTEST_RESULTS)

# The whole suite again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer in a build directory of its own; every report
# stops the process that makes it and fails the test. clang 14 compiles the
# sanitized tests about three times faster than gcc 12, whose
# -Wmaybe-uninitialized misfires in the standard library under the sanitizers.
SAN_BUILD ?= build-san
SAN_ENV = ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer

check-sanitize: setup
	cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
		-DTULVO_SANITIZE=ON -DTULVO_WERROR=ON
	cmake --build $(SAN_BUILD)
	env $(SAN_ENV) ctest --test-dir $(SAN_BUILD) --output-on-failure $(CTEST_RESULTS)

clean:
	rm -rf $(BUILD) build-fuzz $(SAN_BUILD)
