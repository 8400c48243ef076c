# Entry points for building, testing and playing Crindle; the work is done by scripts/.
# Every target but format and clean installs missing Debian packages first.

.PHONY: all deps build play test test-format test-main test-asan test-tsan fuzz bench bench-render format clean help

all: build

help:
	@echo "make play     install deps, build, run the game (window if a display is available, else headless)"
	@echo "make test     install deps, check the formatting, build and test build/, build-asan/,"
	@echo "              build-tsan/, then run the fuzz targets"
	@echo "make build    configure and build build/"
	@echo "make bench    build the benchmarks in build-bench/ (Release) and run them"
	@echo "make bench-render  the window renderer's frame rates under Xvfb on two cores"
	@echo "make format   clang-format the C++ sources"
	@echo "make deps     install missing Debian packages"
	@echo "make test-format | test-main | test-asan | test-tsan | fuzz    one stage of make test"
	@echo "make clean    remove the build folders"

deps:
	scripts/install-deps.sh

build: deps
	scripts/build.sh build

play: deps
	scripts/play.sh $(ARGS)

test: deps
	scripts/test.sh

test-format test-main test-asan test-tsan: deps
	scripts/test.sh $(@:test-%=%)

fuzz: deps
	scripts/test.sh fuzz

bench: deps
	scripts/bench.sh

bench-render: deps
	scripts/bench-render.sh

format:
	scripts/format.sh

clean:
	rm -rf build build-asan build-tsan build-fuzz build-bench build-debug build-release
