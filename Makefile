# The front door over CMake.
#   make        build everything into build/
#   make test   build and run every test, then again under ASan and UBSan
#   make bench  build and run the benchmarks
#   make demo   run the main job
#   make run    start the CAD host interactively (ARGS="--open out/demo.dxf")
#   make fuzz   build the fuzz targets with clang and run each for FUZZ_SECONDS
#   make dictionary-large  the large term dictionary, from Debian's FreeDict
# demo and run install what the build needs, and show nothing of the build
# when nothing needs rebuilding.  JOBS=N sets the parallel build jobs.

BUILD      ?= build
BUILD_SAN  ?= build-san
BUILD_BENCH?= build-bench
BUILD_FUZZ ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS  ?= 4
JOBS       ?= $(shell nproc)
CMAKE      ?= cmake
ARGS       ?=

.PHONY: all build test test-plain test-san bench demo run deps fuzz clean dictionary-large

all: build

build:
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	$(CMAKE) --build $(BUILD) -j $(JOBS)

deps:
	@sh tools/install-deps.sh

test: deps test-plain test-san

test-plain:
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	$(CMAKE) --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-san:
	$(CMAKE) -S . -B $(BUILD_SAN) -DCMAKE_BUILD_TYPE=Debug -DQX_SANITIZE=ON
	$(CMAKE) --build $(BUILD_SAN) -j $(JOBS)
	cd $(BUILD_SAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

bench:
	$(CMAKE) -S . -B $(BUILD_BENCH) -DCMAKE_BUILD_TYPE=Release -DQX_TESTS=OFF -DQX_BENCH=ON
	$(CMAKE) --build $(BUILD_BENCH) -j $(JOBS)
	@for b in $(BUILD_BENCH)/bin/bench_*; do echo "== $$b"; $$b; done

# Each fuzz target runs FUZZ_SECONDS from its corpus in fuzz/corpus/, FUZZ_JOBS
# at a time; FUZZ_TARGETS="dxf_drawing slide" runs only those.
fuzz:
	@sh tools/install-deps.sh fuzz
	$(CMAKE) -S . -B $(BUILD_FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_FUZZ=ON -DQX_TESTS=OFF \
	  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
	$(CMAKE) --build $(BUILD_FUZZ) -j $(JOBS) --target qx_fuzzers
	bash fuzz/run.sh $(BUILD_FUZZ) $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_TARGETS)

demo: deps
	@sh tools/quiet-build.sh $(BUILD) $(JOBS)
	@sh tools/demo.sh $(BUILD)

run: deps
	@sh tools/quiet-build.sh $(BUILD) $(JOBS)
	@$(BUILD)/bin/qxcad $(ARGS)

# The large term dictionary from Debian's English-Arabic FreeDict (in the
# dictd format), with the starter list first: $(BUILD)/dictionary-large/.
FREEDICT ?= /usr/share/dictd/freedict-eng-ara
dictionary-large: build
	@sh tools/install-deps.sh dictionary-large
	rm -rf $(BUILD)/dictionary-large && mkdir -p $(BUILD)/dictionary-large
	$(BUILD)/bin/qxdict import $(BUILD)/dictionary-large/QXDICT.DBF data/dictionary/terms.tsv
	$(BUILD)/bin/qxdict import-dictd $(BUILD)/dictionary-large/QXDICT.DBF $(FREEDICT).index $(FREEDICT).dict.dz
	$(BUILD)/bin/qxdict check $(BUILD)/dictionary-large/QXDICT.DBF

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_BENCH) $(BUILD_FUZZ)
