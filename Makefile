# Set-up and everyday commands. Each target installs what it lacks first.
BUILD     ?= build
BUILDTYPE ?= RelWithDebInfo
PREFIX    ?= /usr/local
JOBS      ?= $(shell nproc)
FUZZ_BUILD ?= build-fuzz
SANITIZED_JOBS ?= $(JOBS)
TEST_JOBS ?= $(JOBS)

# ctest as every suite here runs it: screens offscreen, failures shown, no test left hanging.
CTEST = QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600

.PHONY: all deps configure build run test main-checks background-sanitized sanitized \
        sanitized-configure sanitized-mail-build sanitized-mail-checks sanitized-table-checks \
        install clean

all: build

deps:
	@./tools/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILDTYPE)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only what the demo runs: the program, the stand-in engine and the mail tool.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target dovane dovane_standin_engine dovane-mailtool
	./tools/run-demo.sh $(BUILD)

# The main tree is built and its suite run while the sanitized tree is built and checked at a
# lower priority: the main side, the longer, keeps the processors it can use, and the sanitized
# side fills the rest.
test: deps
	$(MAKE) --no-print-directory -j2 main-checks background-sanitized

main-checks: build
	cd $(BUILD) && $(CTEST) -j $(TEST_JOBS)

background-sanitized:
	nice -n 10 $(MAKE) --no-print-directory sanitized

# mail/ built by clang with AddressSanitizer and UndefinedBehaviorSanitizer: its tests, the fuzz
# regressions, and each fuzz target for 30 seconds; with them the readers of engine counts in the
# TAB tables and answers (tests labelled "sanitized"). The mail checks start as soon as mail/ is
# built, while the readers' programs build.
sanitized: sanitized-mail-build
	$(MAKE) --no-print-directory -j2 sanitized-mail-checks sanitized-table-checks

sanitized-configure: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILDTYPE) \
	  -DDOVANE_SANITIZE=ON -DDOVANE_FUZZ=ON -DDOVANE_BENCH=OFF

sanitized-mail-build: sanitized-configure
	cmake --build $(FUZZ_BUILD) --target mail_checks -j $(SANITIZED_JOBS)

sanitized-mail-checks:
	cd $(FUZZ_BUILD) && $(CTEST) -j $(SANITIZED_JOBS) -L 'mail|fuzz'

sanitized-table-checks:
	cmake --build $(FUZZ_BUILD) --target sanitized_checks -j $(SANITIZED_JOBS)
	cd $(FUZZ_BUILD) && $(CTEST) -j $(SANITIZED_JOBS) -L sanitized -LE 'mail|fuzz'

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD)
