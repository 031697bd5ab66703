#!/usr/bin/env bash
# Generates a 500-page project (the sample site's two pages, 250 copies each) with
# `corvina generate --threads N` for N = 1, 2, 4, 8 and prints the best of three wall-clock
# times and the speedup over one thread, measured in the same run.
#   bench/site_build.sh [path/to/corvina] [pages]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
corvina=${1:-$here/build/bin/corvina}
pages=${2:-500}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/site" "$work/home"
cp "$here/data/samples/"{logo.gif,photo.jpg,chime.wav} "$work/site/"
cvp="$work/site/bench.cvp"
printf 'Corvina Project File v1.4 (do not edit manually)\r\nBench\r\n%s/\r\n' "$work/site" > "$cvp"
for ((i = 0; i < pages; i++)); do
  if ((i % 2 == 0)); then src=welcome.cvd; else src=about.cvd; fi
  cp "$here/data/samples/$src" "$work/site/page$i.cvd"
  printf 'page%d.cvd\r\nOK\r\n' "$i" >> "$cvp"
done
export CORVINA_HOME="$work/home" CORVINA_CONFIG="$work/home/corvina.ini" QT_QPA_PLATFORM=offscreen
echo "cores: $(nproc); pages: $pages"
base=""
for threads in 1 2 4 8; do
  best=""
  for run in 1 2 3; do
    start=$(date +%s.%N)
    "$corvina" generate --threads "$threads" "$cvp" > /dev/null 2>&1
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc -l)
    if [[ -z "$best" ]] || (( $(echo "$t < $best" | bc -l) )); then best=$t; fi
  done
  [[ -z "$base" ]] && base=$best
  printf 'threads %d: %6.3f s  speedup %5.2f x  (%.2f x per thread)\n' "$threads" "$best" \
    "$(echo "$base / $best" | bc -l)" "$(echo "$base / $best / $threads" | bc -l)"
done
