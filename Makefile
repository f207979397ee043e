# Wraps CMake. `make` builds every program, `make play` starts a game on
# the default data, `make test` builds with the sanitizers and runs the
# suite. `make install [PREFIX=dir]` installs (default /usr/local), `make
# package` builds the Debian package in build/. Each step installs only the
# Debian packages it needs (scripts/install-deps with its groups).
BUILD      := build
TEST_BUILD := build/asan
FUZZ_BUILD := build/fuzz
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
# Seconds each fuzz program runs: FUZZ_SECONDS for `make fuzz`, a few
# seconds within `make test` (enough to run the whole seed corpus).
FUZZ_SECONDS       ?= 60
FUZZ_CHECK_SECONDS ?= 4

# What a game needs: the game, the manual pager it starts for help, and the
# default data (which brings the two tools that build it). No test program.
PLAY_TARGETS := zembaqix zembadoc default_data
# What the package ships: the games, the tools and the default data.
SHIP_TARGETS := $(PLAY_TARGETS) zembaqix-window zembaqix-bank \
                zembaqix-screen zembaqix-keys

# The build shows its progress; the directory changes of the make that
# CMake runs inside this one are left out.
MAKEFLAGS += --no-print-directory

# The -j of a build. Under `make -jN` the build joins this make's jobserver
# (the recipes that build are marked with "+" so that it reaches them); a
# -j of its own would take it out of it ("-jN forced in submake"). Without
# a jobserver, $(JOBS) jobs.
BUILD_JOBS = $$(case "$$MAKEFLAGS" in *jobserver*) ;; *) echo "-j $(JOBS)" ;; esac)

.PHONY: all deps test-deps configure play test fuzz fuzz-build bench install \
        package format clean web

# Each step needs the one before it, also under make -j: nothing is
# configured before the tools are installed.
all: configure
	+@cmake --build $(BUILD) $(BUILD_JOBS)

deps:
	@sh scripts/install-deps play

# The build that plays, installs and packages: no test program in it.
configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ_TESTS=OFF \
	  >/dev/null

play: configure
	+@cmake --build $(BUILD) $(BUILD_JOBS) --target $(PLAY_TARGETS)
	@sh scripts/lay-out-play $(BUILD)
	@cd $(BUILD)/play && ../bin/zembaqix $(ARGS)

test-deps:
	@sh scripts/install-deps play test

test: test-deps
	@cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZQ_SANITIZE=ON \
	  -DZQ_TESTS=ON >/dev/null
	+@cmake --build $(TEST_BUILD) $(BUILD_JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)
	@sh scripts/install-deps web
	@sh scripts/build-web $(TEST_BUILD) $(TEST_BUILD)/web $(JOBS)
	/usr/bin/python3 tests/web/web_test.py $(TEST_BUILD)/web \
	  $(TEST_BUILD)/bin/zembaqix-bank $(TEST_BUILD)/bin/web-reference
	+@$(MAKE) --no-print-directory fuzz-build
	sh scripts/fuzz $(FUZZ_BUILD) $(FUZZ_CHECK_SECONDS) $(JOBS)

fuzz: fuzz-build
	sh scripts/fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS) $(JOBS)

# The fuzz programs, built with clang and libFuzzer.
fuzz-build: test-deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ_FUZZ=ON >/dev/null
	+@cmake --build $(FUZZ_BUILD) --target fuzzers $(BUILD_JOBS)

# The web edition in build/web: the native build gives it the default data
# and the font table, emscripten builds the page.
web: configure
	@sh scripts/install-deps web
	+@cmake --build $(BUILD) $(BUILD_JOBS) --target default_data web_font_table
	@sh scripts/build-web $(BUILD) $(BUILD)/web $(JOBS)

install: configure
	+@cmake --build $(BUILD) $(BUILD_JOBS) --target $(SHIP_TARGETS)
	cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

package: configure
	@sh scripts/install-deps package
	+@cmake --build $(BUILD) $(BUILD_JOBS) --target $(SHIP_TARGETS)
	@cd $(BUILD) && cpack -G DEB

bench: configure
	@sh scripts/install-deps test
	+@cmake --build $(BUILD) $(BUILD_JOBS) --target zembaqix-bench
	@sh scripts/bench $(BUILD)

format:
	clang-format -i $$(git ls-files '*.cc' '*.h')

clean:
	rm -rf $(BUILD)
