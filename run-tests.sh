#!/usr/bin/env bash
# Sets up, builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer, and runs them.
set -euo pipefail
cd "$(dirname "$0")"
build_dir=build-sanitize
tools/setup.sh "$build_dir" -DCMAKE_BUILD_TYPE=Debug -DBALLCOURSE_SANITIZE=ON -DBALLCOURSE_BENCH=OFF
cmake --build "$build_dir"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
