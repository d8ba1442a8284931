# The two commands a newcomer needs: `make run` and `make test`. Both set up, configure and build first.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Our own builds treat warnings as errors; a packager's plain cmake build does not.
WARNING_FLAGS = -DRR_WERROR=ON
# Seconds each fuzz target runs in `make fuzz`; `make test` runs them briefly (fuzz-brief).
FUZZ_SECONDS ?= 600

.PHONY: all setup run test bench fuzz fuzz-brief format clean

all: run

setup:
	@scripts/setup

build/release/build.ninja:
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRR_BUILD_TESTS=OFF $(WARNING_FLAGS) $(CMAKE_FLAGS)

build/asan/build.ninja:
	cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRR_SANITIZE=ON -DRR_BUILD_BENCH=OFF $(WARNING_FLAGS) $(CMAKE_FLAGS)

build/fuzz/build.ninja:
	CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRR_FUZZ=ON \
	    -DRR_BUILD_TESTS=OFF -DRR_BUILD_BENCH=OFF $(WARNING_FLAGS) $(CMAKE_FLAGS)

run: setup build/release/build.ninja
	cmake --build build/release --target riflerange -j $(JOBS)
	scripts/play build/release/riflerange $(ARGS)

test: setup build/asan/build.ninja
	cmake --build build/asan -j $(JOBS)
	scripts/test build/asan $(JOBS)

fuzz: setup build/fuzz/build.ninja
	cmake --build build/fuzz --target rr_fuzz_targets -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/run-fuzzers build/fuzz

fuzz-brief: setup build/fuzz/build.ninja
	cmake --build build/fuzz --target rr_fuzz_targets -j $(JOBS)
	scripts/run-fuzzers build/fuzz

bench: setup build/release/build.ninja
	cmake --build build/release --target rr_bench -j $(JOBS)
	@# The drawing benchmarks need an X server: a virtual one when there is no display. They run twice:
	@# on two cores (the X server and Mesa's software renderer pinned there too) and on all of them.
	@# (xvfb-run's own screen is 1280 x 1024 x 24, room for the 540 x 960 window.)
	@if [ -z "$${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then x="xvfb-run -a"; else x=""; fi; \
	echo "== two cores (0,1)"; \
	taskset -c 0,1 env LP_NUM_THREADS=2 $$x build/release/bench/rr_bench --benchmark_filter=Render $(ARGS); \
	echo "== all $$(nproc) cores"; \
	$$x build/release/bench/rr_bench $(ARGS)

format:
	find src tests bench fuzz tools -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
