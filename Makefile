# The two commands of the README, and the pieces they are made of.
JOBS ?= $(shell nproc)
# Seconds each fuzzer runs in `make fuzz`.
FUZZ_SECONDS ?= 45

.PHONY: all deps build run test test-default test-asan fuzz bench clean

all: build

deps:
	@scripts/install-deps

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

# Builds, then runs the saver.
run: build
	scripts/run-saver

# Runs every fuzzer for a while, then builds and runs every test, optimised and under the
# sanitizers.
test: fuzz test-default test-asan

test-default: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)
	ctest --preset default

test-asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

# Builds the fuzzers (clang), runs each one's regression inputs, then each for FUZZ_SECONDS
# from its seed corpus.
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS) --target qel_fuzzers
	FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/run-fuzz build-fuzz

# Builds, then runs every benchmark and prints the frame's ratios to its floor and to its peer,
# the same scene through Mesa's software renderer (OSMesa), and the saver's cost on a desktop
# beside its peer's.
bench: deps
	scripts/install-deps bench
	cmake --preset default
	cmake --build --preset default -j $(JOBS)
	scripts/run-bench build

clean:
	rm -rf build build-asan build-fuzz build-windows
