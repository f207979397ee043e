# Wraps CMake. `make` builds everything, `make play` starts a game on the
# default data, `make test` builds with the sanitizers and runs the suite.
BUILD      := build
TEST_BUILD := build/asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure play test bench format clean

all: deps configure
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@sh scripts/install-deps

configure:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

play: all
	@sh scripts/lay-out-play $(BUILD)
	@cd $(BUILD)/play && ../bin/zembaqix $(ARGS)

test: deps
	@cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZQ_SANITIZE=ON >/dev/null
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: all
	@sh scripts/bench $(BUILD)

format:
	clang-format -i $$(git ls-files '*.cc' '*.h')

clean:
	rm -rf $(BUILD)
