# make run   builds KOV and starts it in samples/
# make test  builds everything with warnings as errors and runs every test
BUILD      ?= build
TEST_BUILD ?= build-test
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all run test bench deps clean

all: deps
	cmake -S . -B $(BUILD) -DKOV_TESTS=OFF -DKOV_BENCH=OFF >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target kov

run: all
	cd samples && ../$(BUILD)/kov

test: deps
	cmake -S . -B $(TEST_BUILD) -DKOV_WERROR=ON >/dev/null
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: test
	for b in $(TEST_BUILD)/bench/bench_*; do $$b; done

deps:
	@scripts/ensure-deps.sh

clean:
	rm -rf $(BUILD) $(TEST_BUILD)
