# The two commands: `make run` builds and starts the program on your data
# directory (which the program makes from the bundled sample data the first
# time); `make test` builds and runs every test. Both first install the
# Debian packages the build needs when they are missing (as root), or print
# the exact line to install them and stop.

SHELL := /bin/bash
.SHELLFLAGS := -eu -o pipefail -c

DEPENDENCIES := cmake ninja-build g++ clang libncurses-dev libgtest-dev libgmock-dev \
                libbenchmark-dev tmux valgrind libclang-rt-14-dev pkg-config wamerican wngerman \
                locales
# Seconds per fuzz target: 10 for the short pass of `make test`, 600 for fuzz-long.
FUZZ_SECONDS ?=
JOBS ?= $(shell nproc)
# CI builds with warnings as errors; a person's build only shows them.
WERROR := $(if $(filter true,$(CI)),ON,OFF)

.PHONY: run test deps build asan fuzz fuzz-long bench clean

# The program finds its data directory itself (and makes it from sample/ the
# first time); only the two binaries are built.
run: deps
	cmake --preset default -DMURLO_WERROR=$(WERROR)
	cmake --build --preset default --target murlo murlo-pack
	@# Exit codes 1 (the program's own ways out) and 255 (the break key, Ctrl-C)
	@# are a person leaving, so make reports no error for them.
	@"$(CURDIR)/build/murlo" || code=$$?; case "$${code:-1}" in 1|255) ;; *) exit $$code ;; esac

# Every stage runs even when one fails; tests/run ends with one line for them
# all, "N passed, M failed", and fails when M is not 0.
test: build
	@JOBS=$(JOBS) MURLO_WERROR=$(WERROR) FUZZ_SECONDS=$(or $(FUZZ_SECONDS),10) tests/run

build: deps
	cmake --preset default -DMURLO_WERROR=$(WERROR)
	cmake --build --preset default

asan: deps
	cmake --preset asan -DMURLO_WERROR=$(WERROR)
	cmake --build --preset asan

fuzz: deps
	tests/fuzz/run $(or $(FUZZ_SECONDS),10)

fuzz-long: deps
	tests/fuzz/run $(or $(FUZZ_SECONDS),600)

bench: build
	bench/run

deps:
	@if ! command -v dpkg-query >/dev/null; then \
	  echo "Not a Debian system: make sure these are installed: $(DEPENDENCIES)"; exit 0; \
	fi; \
	missing=""; \
	for package in $(DEPENDENCIES); do \
	  dpkg-query -W -f='$${Status}' "$$package" 2>/dev/null | grep -q 'install ok installed' || \
	    missing="$$missing $$package"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	  else \
	    echo "Missing build dependencies. Install them with:"; \
	    echo "  sudo apt-get install$$missing"; \
	    exit 1; \
	  fi; \
	fi

clean:
	rm -rf build build-asan build-fuzz
