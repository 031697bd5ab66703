#!/bin/sh
# Compares the pages two builds write, byte for byte: the sample site and seeded random
# layouts (every kind of area, rich text with the real font metrics), each with "Browser-Fit"
# off and on, in the default layout and the four placement layouts.
#
#   bench/compare_pages.sh BASELINE_BUILD BUILD [SEEDS] [PAGES]
#
# Both builds need the target corvina_fidelity_corpus.  SEEDS ("1 2 3", default "1 7 42")
# picks the random corpora, PAGES (default 40) their number of layouts.  Exits 1 on any
# difference and names the files that differ.
set -eu
base=${1:?baseline build folder}
ours=${2:?build folder}
seeds=${3:-"1 7 42"}
pages=${4:-40}
work=$(mktemp -d "${TMPDIR:-/tmp}/corvina-compare-pages.XXXXXX")
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
status=0
for seed in $seeds; do
  "$base/tests/generate/corvina_fidelity_corpus" "$work/base-$seed" "$seed" "$pages" 1234 >/dev/null
  "$ours/tests/generate/corvina_fidelity_corpus" "$work/ours-$seed" "$seed" "$pages" 1234 >/dev/null
  count=$(find "$work/base-$seed" -name '*.htm' | wc -l)
  if diff -r -q "$work/base-$seed" "$work/ours-$seed"; then
    echo "seed $seed: $count pages identical"
  else
    status=1
  fi
done
exit $status
