#!/usr/bin/env bash
# Sets everything up, builds Corvina and opens the sample site in the page designer.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
BUILD=${CORVINA_BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" --parallel "$(nproc)" --target corvina
SAMPLE="data/samples/welcome.cvd"
if [[ $# -gt 0 ]]; then
  exec "$BUILD/bin/corvina" "$@"
elif [[ -f "$SAMPLE" ]]; then
  exec "$BUILD/bin/corvina" "$SAMPLE"
else
  exec "$BUILD/bin/corvina"
fi
