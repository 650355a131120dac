# The two commands of the README, and the pieces they are made of.
JOBS ?= $(shell nproc)
# Seconds each fuzzer runs in `make fuzz`.
FUZZ_SECONDS ?= 45

.PHONY: all deps deps-run build programs run deb test check-format test-default test-asan test-portable test-aarch64 web-site web fuzz bench clean

all: build

deps:
	@scripts/install-deps

deps-run:
	@scripts/install-deps run

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

# Only the programs, with only what they need installed: the same build folder as the tests,
# which configures without GoogleTest and builds the tests once `make test` has installed it.
programs: deps-run
	cmake --preset default
	cmake --build --preset default -j $(JOBS) --target programs

# Builds the programs, then runs the saver.
run: programs
	scripts/run-saver

# The Debian package, built with Debian's tools from a copy of the tree:
# build-deb/fireworks_<version>_<arch>.deb.
deb:
	@scripts/install-deps deb
	scripts/build-deb build-deb $(JOBS)

# Runs every fuzzer for a while, then builds and runs every test, optimised and under the
# sanitizers, again with the lanes in plain C++, and the platform and system suites on 64-bit
# Arm; the web pages are built first so that the default build's tests check them.
test: check-format fuzz web-site test-default test-asan test-portable test-aarch64

# Fails on a C or C++ file that differs from clang-format's output.
check-format: deps
	scripts/check-format

test-default: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)
	ctest --preset default

test-asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

# The saver and the transitions as web pages (Emscripten), built where emcc is installed;
# the default build's tests check them in headless Chromium against the native sprite-demo.
web-site: deps
	if command -v emcc >/dev/null; then cmake --preset web && cmake --build --preset web -j $(JOBS); fi

# Builds the web pages, then serves them on 127.0.0.1 until interrupted.
WEB_PORT ?= 8000
web: web-site
	@echo "The saver: http://127.0.0.1:$(WEB_PORT)/  the transitions: http://127.0.0.1:$(WEB_PORT)/transitions.html"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build-web/site

# The tests with the fast paths' lanes in plain C++, as where there is no SSE2; no benchmarks,
# no runs of the programs on an X display, no Windows build.
test-portable: deps
	cmake --preset portable
	cmake --build --preset portable -j $(JOBS)
	ctest --preset portable

# The platform and system suites cross-built for 64-bit Arm and run under qemu-user; skipped
# where the cross compiler or qemu is missing.
test-aarch64: deps
	@if command -v aarch64-linux-gnu-g++ >/dev/null && command -v qemu-aarch64 >/dev/null; then \
	  cmake --preset aarch64 && cmake --build --preset aarch64 -j $(JOBS) && ctest --preset aarch64; \
	else \
	  echo "test-aarch64: skipped: aarch64-linux-gnu-g++ or qemu-aarch64 is missing"; \
	fi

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
	rm -rf build build-asan build-fuzz build-windows build-web build-portable build-aarch64 build-deb
