#!/usr/bin/env bash
# Start-up against its peers, measured in the same run (build with -DCORVINA_BENCH=ON):
#   the designer's window mapped (a fresh home every run, and a second start of one home)
#   against a minimal Qt 6 main window, under Xvfb;
#   `corvina info` of a small document and `corvina --version` against `true`.
# Ratios are peer time / Corvina time: above 1 means Corvina is faster.
# Usage: bench/startup.sh [BUILD_DIR]   (RUNS=N sets the runs per figure, 15 by default)
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$BUILD"
fi
TIMER=$BUILD/bench/launch_timer
MINIMAL=$BUILD/bench/bench_minimal_window
CORVINA=$BUILD/bin/corvina
RUNS=${RUNS:-15}
for p in "$TIMER" "$MINIMAL" "$CORVINA"; do
  [[ -x $p ]] || { echo "missing $p (configure with -DCORVINA_BENCH=ON and build)" >&2; exit 1; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
unset QT_QPA_PLATFORM

median() { sed -n 's/.*median_ms=\([0-9.]*\).*/\1/p'; }
ratio() { awk -v p="$2" -v c="$3" -v w="$1" 'BEGIN { printf "%-42s corvina %8.2f ms  peer %8.2f ms  peer/corvina %.2f\n", w, c, p, p / c }'; }

echo "$(nproc) processor threads, $RUNS runs per figure (medians)"
minimal=$("$TIMER" -n "$RUNS" --mapped "Minimal Qt window" "$MINIMAL" | median)
fresh=$("$TIMER" -n "$RUNS" -h "$WORK/fresh" --mapped "Corvina" "$CORVINA" | median)
mkdir -p "$WORK/home"
export CORVINA_HOME=$WORK/home XDG_DATA_HOME=$WORK/home/xdg
"$TIMER" -n 1 --mapped "Corvina" "$CORVINA" > /dev/null  # the first start of this home
second=$("$TIMER" -n "$RUNS" --mapped "Corvina" "$CORVINA" | median)
minimal2=$("$TIMER" -n "$RUNS" --mapped "Minimal Qt window" "$MINIMAL" | median)
minimal=$(awk -v a="$minimal" -v b="$minimal2" 'BEGIN { print (a < b ? a : b) }')

"$CORVINA" make-sample "$WORK/site" > /dev/null
doc=$WORK/site/about.cvd
info=$("$TIMER" -n $((RUNS * 10)) --exit "$CORVINA" info "$doc" | median)
version=$("$TIMER" -n $((RUNS * 10)) --exit "$CORVINA" --version | median)
truetime=$("$TIMER" -n $((RUNS * 10)) --exit true | median)

ratio "window mapped, fresh home vs minimal Qt" "$minimal" "$fresh"
ratio "window mapped, second start vs minimal Qt" "$minimal" "$second"
ratio "corvina info vs true" "$truetime" "$info"
ratio "corvina --version vs true" "$truetime" "$version"
