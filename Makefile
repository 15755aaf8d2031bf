# The commands people type. `make run` and `make test` install what is missing first.
SHELL := /bin/bash
BUILD ?= build
HOST_BUILD := $(BUILD)/host
JOBS ?= 2
export ORVALIS_SKIP_SETUP

.PHONY: setup run test bench ui host standin lint format \
        test-host test-ui test-standin test-e2e

setup:
	@if [ -z "$$ORVALIS_SKIP_SETUP" ]; then scripts/setup; fi

# Everything runs after one set-up; the sub-makes skip it.
run: setup
	@ORVALIS_SKIP_SETUP=1 scripts/run

test: setup
	@ORVALIS_SKIP_SETUP=1 scripts/test-all

bench: setup
	@ORVALIS_SKIP_SETUP=1 $(MAKE) --no-print-directory host
	@ORVALIS_SKIP_SETUP=1 scripts/bench

# Rebuilds only when the console's sources or build settings changed.
ui: setup
	@BUILD=$(BUILD) scripts/build-ui

# The program only: a first `make run` does not wait for the unit tests to compile.
host: ui
	cmake -S host -B $(HOST_BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(HOST_BUILD) -j$(JOBS) --target orvalis

standin: setup
	npm run start -w standin

lint: setup
	scripts/lint

format: setup
	npx prettier --write .
	find host -name '*.cpp' -o -name '*.h' | xargs clang-format -i

test-host: host
	cmake --build $(HOST_BUILD) -j$(JOBS)
	ctest --test-dir $(HOST_BUILD) --output-on-failure -j$(JOBS)

test-ui: setup
	npm run typecheck -w ui
	npm test -w ui

test-standin: setup
	npm run typecheck -w standin
	npm test -w standin

# --silent: a failure ends with the runner's own summary, not npm's account of the exit code.
test-e2e: host
	npm test --silent -w e2e
