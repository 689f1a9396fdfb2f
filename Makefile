# make run:  install what is missing, build, start zarnip
# make test: install what is missing, build, run every test
# make asan: the same with AddressSanitizer + UndefinedBehaviorSanitizer in build-asan
# make tsan: the same with ThreadSanitizer in build-tsan (not part of make
#            test; several times slower, hence the longer time limit); a
#            race fails its test program. Reports from inside Qt
#            and the system libraries are left out by
#            scripts/tsan_suppressions.txt
# make fuzz: build the fuzz targets with clang in their own folder, run each
#            for FUZZ_SECONDS (not part of make test)
# make interop: install the outside programs our files are checked with
#            (ImageMagick, psd-tools, assimp, hb-shape, xmllint) and run the
#            tests labelled interop of the build make test made, where a
#            missing program fails instead of skipping
# make e2e:  install Xvfb and xdotool when missing, build, and run the tests
#            labelled e2e (the real program on a private X server, driven
#            through the screen; screenshots in $(BUILD_DIR)/e2e)
# make test32: the 32-bit x86 build of the same sources in build32 (adds
#            Debian's i386 architecture and the i386 libraries when
#            missing), then every test there but the e2e ones, as make test
# make run32: the 32-bit build, started
# make bench: build the benchmark programs (bench/, left out of the usual
#            build), to be run by hand from $(BUILD_DIR)/bench
# make soak: the random-input soak in the sanitizer build for SOAK_SECONDS
#            (ten minutes unless told); ZARNIP_E2E_SEED replays a run
BUILD_DIR ?= build
BUILD32_DIR ?= build32
ASAN_DIR ?= build-asan
TSAN_DIR ?= build-tsan
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 30
SOAK_SECONDS ?= 600
JOBS ?= $(shell nproc)
# Tests run two to a core: a fifth of the test time went waiting on other
# programs (started copies of zarnip, the X server, the outside tools), with
# its core left idle.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 2 )))
# ccache, where installed, lets several work trees share compiled objects.
CCACHE := $(shell command -v ccache 2>/dev/null)
LAUNCHER := $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE) -DCMAKE_C_COMPILER_LAUNCHER=$(CCACHE))

.PHONY: all setup configure build run test asan tsan bench clean fuzz interop e2e soak build32 run32 test32

all: build

setup:
	bash scripts/setup.sh

configure: setup
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
	  cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LAUNCHER); \
	fi

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/app/shell/zarnip

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest -LE e2e --output-on-failure -j $(TEST_JOBS)

# The toolchain file points the compiler, pkg-config and Qt at the i386
# libraries; moc, rcc and uic stay the host's own.
build32: setup
	bash scripts/setup.sh test32
	@if [ ! -f $(BUILD32_DIR)/build.ninja ]; then \
	  cmake -S . -B $(BUILD32_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/i686-linux-gnu.cmake $(LAUNCHER); \
	fi
	cmake --build $(BUILD32_DIR) -j $(JOBS)

run32: build32
	./$(BUILD32_DIR)/app/shell/zarnip

test32: build32
	cd $(BUILD32_DIR) && QT_QPA_PLATFORM=offscreen ctest -LE e2e --output-on-failure -j $(TEST_JOBS)

interop: build
	bash scripts/setup.sh interop
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ZARNIP_REQUIRE_TOOLS=1 \
	  ctest -L interop --no-tests=error --output-on-failure -j $(TEST_JOBS)

e2e: build
	bash scripts/setup.sh e2e
	cd $(BUILD_DIR) && ctest -L e2e --no-tests=error --output-on-failure -j $(JOBS)

soak: setup
	bash scripts/setup.sh e2e
	@if [ ! -f $(ASAN_DIR)/build.ninja ]; then \
	  cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARNIP_SANITIZE=ON $(LAUNCHER); \
	fi
	cmake --build $(ASAN_DIR) -j $(JOBS) --target zarnip
	cd $(ASAN_DIR) && ZARNIP_SOAK_SECONDS=$(SOAK_SECONDS) \
	  ASAN_OPTIONS=halt_on_error=1:allocator_may_return_null=1:detect_leaks=0 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest -R e2e_soak --no-tests=error --output-on-failure

asan: setup
	@if [ ! -f $(ASAN_DIR)/build.ninja ]; then \
	  cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARNIP_SANITIZE=ON $(LAUNCHER); \
	fi
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=halt_on_error=1:allocator_may_return_null=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan_suppressions.txt \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

# The longer history lets a report show where the older of its two accesses
# happened: with the default, a write from earlier in a long window test
# came without its stack ("failed to restore the stack").
tsan: setup
	@if [ ! -f $(TSAN_DIR)/build.ninja ]; then \
	  cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARNIP_TSAN=ON $(LAUNCHER); \
	fi
	cmake --build $(TSAN_DIR) -j $(JOBS)
	cd $(TSAN_DIR) && QT_QPA_PLATFORM=offscreen \
	  TSAN_OPTIONS=halt_on_error=0:second_deadlock_stack=1:history_size=7:allocator_may_return_null=1:suppressions=$(CURDIR)/scripts/tsan_suppressions.txt \
	  ctest -LE 'e2e|interop' --timeout 3600 --output-on-failure -j $(JOBS)

fuzz:
	bash scripts/setup.sh fuzz
	@if [ ! -f $(FUZZ_DIR)/build.ninja ]; then \
	  cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZARNIP_FUZZ=ON; \
	fi
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets
	bash fuzz/run_fuzzers.sh $(FUZZ_DIR)/fuzz $(FUZZ_SECONDS)

bench: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target benches

clean:
	rm -rf $(BUILD_DIR) $(BUILD32_DIR) $(ASAN_DIR) $(TSAN_DIR) $(FUZZ_DIR)
