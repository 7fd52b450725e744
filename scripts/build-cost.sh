#!/usr/bin/env bash
# Measures what a cold build costs, without ccache: CPU-seconds per compiled
# unit and per link, summed by part (core library, core tests, binding units,
# precompiled header, links). Builds into a scratch directory and leaves the
# normal build trees alone.
#   scripts/build-cost.sh [PYTHON] [extra cmake arguments...]
# PYTHON defaults to .venv/bin/python; use .venv-ft/bin/python for the
# free-threaded module.
set -euo pipefail
cd "$(dirname "$0")/.."
python=${1:-.venv/bin/python}
shift || true
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-cost.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
log=$scratch/cost.log
cat >"$scratch/timed-c++" <<WRAP
#!/usr/bin/env bash
out=unknown; prev=
for a in "\$@"; do [ "\$prev" = -o ] && out=\$a; prev=\$a; done
exec /usr/bin/time -a -o "$log" -f "%U %S \$out" ${CXX:-c++} "\$@"
WRAP
chmod +x "$scratch/timed-c++"
export CCACHE_DISABLE=1
start=$SECONDS
cmake -S . -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER="$scratch/timed-c++" -DPython_EXECUTABLE="$PWD/$python" \
  -DVANTREL_BUILD_TESTS=ON -DVANTREL_LEAN=ON "$@" >"$scratch/configure.log" 2>&1 \
  || { cat "$scratch/configure.log"; exit 1; }
cmake --build "$scratch/build" >"$scratch/build.log" 2>&1 || { tail -n 60 "$scratch/build.log"; exit 1; }
wall=$((SECONDS - start))
"$PWD/$python" - "$log" "$wall" <<'PY'
import sys, collections
rows = []
for line in open(sys.argv[1]):
    parts = line.split()
    if len(parts) != 3 or not parts[0].replace('.', '').isdigit():
        continue
    rows.append((float(parts[0]) + float(parts[1]), parts[2]))

def part(out):
    if out.endswith(('.gch', '.pch')):
        return 'precompiled header'
    if not out.endswith('.o'):
        return 'link'
    if '/vantrel-core-tests.dir/' in out:
        return 'core tests'
    if '/vantrel-core.dir/' in out:
        return 'core library'
    if '/_vantrel_test_hooks.dir/' in out:
        return 'test hooks'
    return 'binding units'

sums, counts = collections.Counter(), collections.Counter()
for cpu, out in rows:
    sums[part(out)] += cpu
    counts[part(out)] += 1
print(f"{'part':<20}{'units':>6}{'CPU-s':>9}{'per unit':>10}")
for name in ('core library', 'core tests', 'precompiled header', 'binding units', 'test hooks', 'link'):
    if counts[name]:
        print(f"{name:<20}{counts[name]:>6}{sums[name]:>9.0f}{sums[name] / counts[name]:>10.1f}")
print(f"{'total':<20}{len(rows):>6}{sum(sums.values()):>9.0f}   (wall {sys.argv[2]} s)")
print("\nmost expensive units:")
for cpu, out in sorted(rows, reverse=True)[:15]:
    print(f"{cpu:8.1f}  {out.split('.dir/')[-1]}")
PY
cp "$log" "${VANTREL_COST_LOG:-/dev/null}" 2>/dev/null || true
