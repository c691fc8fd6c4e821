#!/usr/bin/env bash
# Sets up, builds and runs the game: in a window when a display is present, else (or with
# --headless) the headless runner, which gets every other flag. The game has a build tree of its
# own, configured on the first run only, with the tests and benchmarks left out; later runs just
# bring it up to date.
#   ./run-game.sh [flags]     ./run-game.sh --help lists the flags
set -euo pipefail
cd "$(dirname "$0")"
build_dir=build-game
if [ -f "$build_dir/build.ninja" ]; then
  tools/setup.sh "$build_dir"  # installs what is missing; configures nothing
else
  tools/setup.sh "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBALLCOURSE_TESTS=OFF -DBALLCOURSE_BENCH=OFF
fi
headless=0
args=()
for a in "$@"; do
  if [ "$a" = "--headless" ]; then headless=1; else args+=("$a"); fi
done
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then headless=1; fi
if [ "$headless" = 1 ]; then
  cmake --build "$build_dir" --target headless_runner
  exec "$build_dir/app/headless_runner" ${args[@]+"${args[@]}"}
fi
cmake --build "$build_dir" --target desktop_game
exec "$build_dir/app/desktop_game" ${args[@]+"${args[@]}"}
