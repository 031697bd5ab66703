#!/usr/bin/env bash
# `corvina optimize` on a 4000 x 3000 photograph, enlarged to 8000 x 6000 and reduced to
# 1000 x 750 (JPEG quality 90), against `vips resize` doing the same job (Lanczos3, the same
# quality) in the same run: time and peak memory of each, and Corvina's peak memory against
# its bound of twice the decoded source plus the output picture (the program's own start-up
# memory, that of `corvina --version`, not counted).
# Usage: bench/optimize_memory.sh [BUILD_DIR]   (needs imagemagick and libvips-tools:
# scripts/install-deps.sh with CORVINA_WITH_BENCH_PEERS=1)
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
CORVINA=$BUILD/bin/corvina
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export CORVINA_HOME=$WORK/home
for p in convert vips /usr/bin/time; do
  command -v "$p" > /dev/null || { echo "missing $p" >&2; exit 1; }
done
convert -size 4000x3000 gradient:navy-orange -seed 3 -attenuate 0.4 +noise Gaussian -quality 90 "$WORK/src.jpg"

# Best of three: "seconds peak_kilobytes".
measure() {
  local best=""
  for _ in 1 2 3; do
    local r
    /usr/bin/time -o "$WORK/time" -f "%e %M" "$@" > /dev/null 2>&1
    r=$(tail -1 "$WORK/time")
    if [[ -z $best ]] || awk -v a="$r" -v b="$best" 'BEGIN { split(a, x, " "); split(b, y, " "); exit !(x[1] < y[1]) }'; then
      best=$r
    fi
  done
  echo "$best"
}

base=$(measure "$CORVINA" --version | awk '{ print $2 }')
echo "$(nproc) processor threads; corvina's start-up memory ${base} KB (not counted below)"
for job in "8000x6000 2" "1000x750 0.25"; do
  read -r size scale <<< "$job"
  w=${size%x*} h=${size#*x}
  ours=$(measure "$CORVINA" optimize "$WORK/src.jpg" "$WORK/out.jpg" --size "$size" --quality 90)
  peer=$(measure vips resize "$WORK/src.jpg" "$WORK/vips.jpg[Q=90]" "$scale" --kernel lanczos3)
  awk -v o="$ours" -v p="$peer" -v base="$base" -v w="$w" -v h="$h" -v size="$size" 'BEGIN {
    split(o, a, " "); split(p, b, " ");
    bound = (2 * 4000 * 3000 * 3 + w * h * 3) / 1024;
    printf "4000x3000 -> %-9s time: corvina %.2f s, vips %.2f s, vips/corvina %.2f\n", size, a[1], b[1], b[1] / a[1];
    printf "%24s peak memory: corvina %d KB (%d KB less start-up), vips %d KB, vips/corvina %.2f\n", "", a[2], a[2] - base, b[2], b[2] / a[2];
    printf "%24s corvina / bound (2 x source + output = %d KB): %.2f\n", "", bound, (a[2] - base) / bound;
  }'
done
