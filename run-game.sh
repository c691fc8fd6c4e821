#!/usr/bin/env bash
# Sets up, builds and runs the game.
set -euo pipefail
cd "$(dirname "$0")"
build_dir=build
tools/setup.sh "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" --target headless_runner
exec "$build_dir/app/headless_runner" "$@"
