# The two commands of the README, and the pieces they are made of.
JOBS ?= $(shell nproc)

.PHONY: all deps build run test test-default test-asan bench clean

all: build

deps:
	@scripts/install-deps

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

# Builds, then runs the saver.
run: build
	scripts/run-saver

# Builds and runs every test, optimised and under the sanitizers.
test: test-default test-asan

test-default: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)
	ctest --preset default

test-asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

# Builds, then runs every benchmark and prints the frame's ratios to its floor and to its peer,
# the same scene through Mesa's software renderer (OSMesa).
bench: deps
	scripts/install-deps libosmesa6-dev
	cmake --preset default
	cmake --build --preset default -j $(JOBS)
	scripts/run-bench build

clean:
	rm -rf build build-asan build-fuzz build-windows
