# The commands people type. `make run` and `make test` install what is missing first.
SHELL := /bin/bash
BUILD ?= build
HOST_BUILD := $(BUILD)/host
JOBS ?= 2
export ORVALIS_SKIP_SETUP

.PHONY: setup run test bench ui host standin lint format conformance \
        package test-host test-windows test-package test-ui test-standin test-e2e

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

# A Debian package of the desktop program, in $(HOST_BUILD)/package.
package: host
	rm -f $(HOST_BUILD)/package/*.deb
	cd $(HOST_BUILD) && cpack --config CPackConfig.cmake >/dev/null
	@ls $(HOST_BUILD)/package/*.deb

# The package unpacked into a temporary root; its program started on a private desktop.
test-package: package
	node --experimental-websocket --no-warnings --test --test-reporter=tap host/tests/package/package.test.mjs

# The Windows layer's system side, cross-built and run under Wine.
test-windows: setup
	BUILD=$(BUILD) JOBS=$(JOBS) scripts/test-windows

test-ui: setup
	npm run typecheck -w ui
	npm test -w ui

# Test runs check every answer of the stand-in against contract/openapi.yaml (off for `make run`).
test-standin: setup
	npm run typecheck -w standin
	ORVALIS_CONTRACT_CHECK=1 npm test -w standin

# --silent: a failure ends with the runner's own summary, not npm's account of the exit code.
test-e2e: host
	ORVALIS_CONTRACT_CHECK=1 npm test --silent -w e2e

# Checks a service against the contract with read-only calls: ORVALIS_SERVICE_ORIGIN and an
# administrator's ORVALIS_ADMIN_EMAIL, ORVALIS_ADMIN_PASSWORD (and ORVALIS_ADMIN_TOTP_SECRET).
conformance: setup
	@npx tsx standin/src/conformance/main.ts
