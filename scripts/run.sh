#!/usr/bin/env bash
# Sets everything up, builds Corvina and opens the sample site in the page designer.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
BUILD=${CORVINA_BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" --parallel "$(nproc)" --target corvina
# The program copies the sample site into your data folder at start; open that copy, so the
# pages you change and generate stay out of the source tree.
DATA="${CORVINA_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/corvina}"
if [[ $# -gt 0 ]]; then
  exec "$BUILD/bin/corvina" "$@"
else
  exec "$BUILD/bin/corvina" "$DATA/samples/welcome.cvd"
fi
