#!/usr/bin/env bash
# Sets up, builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer, and runs them.
#   ./run-tests.sh [build-dir [extra cmake args...]]    e.g. ./run-tests.sh build-clang -DCMAKE_CXX_COMPILER=clang++-14
set -euo pipefail
cd "$(dirname "$0")"
build_dir="${1:-build-sanitize}"
shift || true
tools/setup.sh "$build_dir" -DCMAKE_BUILD_TYPE=Debug -DBALLCOURSE_SANITIZE=ON -DBALLCOURSE_BENCH=OFF "$@"
cmake --build "$build_dir"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
