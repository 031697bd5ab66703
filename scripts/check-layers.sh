#!/usr/bin/env bash
# Fails when a source file reaches across the layers: a pure folder including Qt, a ui/ folder or
# platform/; core/ including any other subsystem; the design surface including the shell.
set -uo pipefail
cd "$(dirname "$0")/.."
pure=(core text images generate design shell util project wizard workbench)
status=0
report() { echo "layer violation: $1"; status=1; }
for dir in "${pure[@]}"; do
  [[ -d $dir ]] || continue
  while IFS= read -r hit; do
    report "$hit (a pure folder includes Qt, a ui/ or a platform/ header)"
  done < <(find "$dir" -path "$dir/ui" -prune -o \( -name '*.h' -o -name '*.cpp' \) -print0 |
           xargs -0 -r grep -HnE '^\s*#\s*include\s*(<Q[A-Za-z]|<qt|"[a-z]+/ui/|"platform/)')
done
while IFS= read -r hit; do
  report "$hit (core holds the document only and includes no other subsystem)"
done < <(grep -HnrE '^\s*#\s*include\s*"[a-z]+/' core --include='*.h' --include='*.cpp' | grep -vE '#\s*include\s*"core/')
while IFS= read -r hit; do
  report "$hit (the design surface does not include the shell)"
done < <(grep -HnrE '^\s*#\s*include\s*"shell/' design --include='*.h' --include='*.cpp')
if ((status == 0)); then echo "layers: no violation"; fi
exit $status
