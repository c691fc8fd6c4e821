#!/usr/bin/env bash
# Sets up, builds and runs the game: in a window when a display is present, else (or with
# --headless) the headless runner, which gets every other flag.
set -euo pipefail
cd "$(dirname "$0")"
build_dir=build
tools/setup.sh "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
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
