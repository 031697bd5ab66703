#!/usr/bin/env bash
# Generates a 500-page project (the sample site's two pages, 250 copies each) with
# `corvina generate --threads N` for N = 1, 2, 4, 8, writes included, and prints the median
# wall-clock time of each, its speedup over one thread and the CPU time the command used,
# all measured in the same run.  The thread counts take turns, in a different order every
# round, so that a change in the machine's load falls on all of them alike; the load average
# is printed before and after.  The pages of every thread count are compared with those of
# one thread.
#   bench/site_build.sh [path/to/corvina] [pages]
# ROUNDS=N sets the rounds (7).  BASELINE=path/to/another/corvina times that build in the
# same rounds (its own speedups, and its time against this one's).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
corvina=${1:-$here/build/bin/corvina}
pages=${2:-500}
rounds=${ROUNDS:-7}
baseline=${BASELINE:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/site" "$work/home" "$work/times" "$work/pages"
cp "$here/data/samples/"{logo.gif,photo.jpg,chime.wav} "$work/site/"
cvp="$work/site/bench.cvp"
printf 'Corvina Project File v1.4 (do not edit manually)\r\nBench\r\n%s/\r\n' "$work/site" > "$cvp"
for ((i = 0; i < pages; i++)); do
  if ((i % 2 == 0)); then src=welcome.cvd; else src=about.cvd; fi
  cp "$here/data/samples/$src" "$work/site/page$i.cvd"
  printf 'page%d.cvd\r\nOK\r\n' "$i" >> "$cvp"
done
export CORVINA_HOME="$work/home" CORVINA_CONFIG="$work/home/corvina.ini" QT_QPA_PLATFORM=offscreen

builds=(this)
declare -A binary=([this]="$corvina")
if [[ -n "$baseline" ]]; then
  builds+=(baseline)
  binary[baseline]="$baseline"
fi
counts=(1 2 4 8)

# One run: wall, user and system seconds appended to times/BUILD-THREADS.
run() {
  local build=$1 threads=$2 TIMEFORMAT='%R %U %S'
  { time "${binary[$build]}" generate --threads "$threads" "$cvp" > /dev/null 2> "$work/stderr"; } 2>> "$work/times/$build-$threads"
}

# The pages of one run kept to compare with the next builds and thread counts.
check_pages() {
  local label=$1
  if [[ ! -f "$work/pages/page0.htm" ]]; then
    cp "$work/site/"*.htm "$work/pages/"
    return
  fi
  for f in "$work/pages/"*.htm; do
    cmp -s "$f" "$work/site/$(basename "$f")" || { echo "pages differ: $label, $(basename "$f")" >&2; exit 1; }
  done
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
column_median() { awk -v c="$2" '{print $c}' "$1" | median; }
cpu_median() { awk '{print $2 + $3}' "$1" | median; }

echo "cores: $(nproc); pages: $pages; rounds: $rounds"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for build in "${builds[@]}"; do  # a first run of each: files cached, pages there to replace
  run "$build" 1
  check_pages "$build"
  : > "$work/times/$build-1"
done
for ((round = 0; round < rounds; round++)); do
  for ((k = 0; k < ${#counts[@]}; k++)); do
    threads=${counts[$(((k + round) % ${#counts[@]}))]}
    for build in "${builds[@]}"; do
      run "$build" "$threads"
      if ((round == 0)); then check_pages "$build, $threads threads"; fi
    done
  done
done
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"

for build in "${builds[@]}"; do
  echo "${build} build (${binary[$build]}), median of $rounds:"
  base=$(column_median "$work/times/$build-1" 1)
  for threads in "${counts[@]}"; do
    t=$(column_median "$work/times/$build-$threads" 1)
    cpu=$(cpu_median "$work/times/$build-$threads")
    printf '  threads %d: %6.3f s  speedup %5.2f x  (%.2f x per thread)  cpu %6.3f s\n' "$threads" "$t" \
      "$(echo "$base / $t" | bc -l)" "$(echo "$base / $t / $threads" | bc -l)" "$cpu"
  done
done
if [[ -n "$baseline" ]]; then
  echo "baseline time / this build's time:"
  for threads in "${counts[@]}"; do
    printf '  threads %d: %5.2f x\n' "$threads" \
      "$(echo "$(column_median "$work/times/baseline-$threads" 1) / $(column_median "$work/times/this-$threads" 1)" | bc -l)"
  done
fi
