#!/usr/bin/env bash
# Builds the core library and its unit tests once (build/core), then the module
# for .venv (and .venv-ft where it exists) with the test hooks, each linking
# that one core and installed into its environment. Incremental: the build
# trees stay in build/ and objects are cached by ccache outside the repository.
# Warnings are errors here (a user's build only prints them). The module of
# .venv is built through pip's isolated build, the way `pip install .` runs for
# a user, so every run of the tests proves that path; .venv-ft's is built in
# its environment as it is.
set -euo pipefail
cd "$(dirname "$0")/.."

export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_BASEDIR="$PWD"
# -Werror fails a compile that warns but changes no object, so it is left out of ccache's hash: the
# objects cached before it was turned on are reused. A failed compile is never cached, and every
# build of these settings has it, so no object that warned is served to them.
export CCACHE_IGNOREOPTIONS="-Werror"
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
export PATH="$PWD/.venv/bin:$PATH"  # cmake and ninja from the build requirements
core_dir=build/core
built=0

# Each phase prints one line: what it builds and, at its end, how long it took; a
# phase with nothing to do says so at once. One that compiles prints a line each
# tenth of its build steps (ninja's [N/M] in its log) meanwhile.
phase_start() { printf 'build: %s (log: %s) ...' "$1" "$2"; }
phase_done() {  # phase_done LOG TEXT: the end of the phase's line, or a line of its own after progress
  if [ -s "$1.progress" ]; then printf '  %s\n' "$2"; else printf ' %s\n' "$2"; fi
  rm -f "$1.progress"
}
# Watches LOG while the phase runs (in the background, ending with the script): prints the
# tenths of the steps done as they pass, and records in LOG.progress that it printed.
watch_progress() {  # watch_progress LOG
  local log=$1 shown=0 step finished total tenth
  rm -f "$log.progress"
  while kill -0 $$ 2>/dev/null; do
    sleep 2
    # pip -v indents the build's output.
    step=$(grep -ao '^ *\[[0-9]*/[0-9]*\]' "$log" 2>/dev/null | tail -n 1 | tr -d '[] ') || true
    [ -n "$step" ] || continue
    finished=${step%/*} total=${step#*/}
    [ "$total" -gt 0 ] || continue
    tenth=$((finished * 10 / total))
    if [ "$tenth" -gt "$shown" ]; then
      [ "$shown" -gt 0 ] || printf '\n'  # ends the phase's line
      printf '  %d%% (%d of %d steps)\n' $((tenth * 10)) "$finished" "$total"
      echo "$tenth" >"$log.progress"
      shown=$tenth
    fi
  done
}
start_watch() { watch_progress "$1" & watcher=$!; }
stop_watch() { kill "$watcher" 2>/dev/null || true; wait "$watcher" 2>/dev/null || true; }
phase_failed() {  # phase_failed LOG WHAT
  phase_done "$1" failed
  tail -n 80 "$1"
  echo "build: $2 failed (full log: $1)" >&2
}

# True when DIR was built with SETTINGS (recorded by the last build that succeeded there)
# and no file the module is made from changed since its last link: a module build through
# pip configures and builds again in a new build environment, which costs seconds even when
# nothing changed (and the build files of an isolated build name that environment's cmake,
# gone after it, so ninja cannot be asked). Directories count too: a file added or removed.
module_up_to_date() {  # module_up_to_date DIR SETTINGS MODULE
  [ -n "$3" ] && [ "$(cat "$1/vantrel-build-settings" 2>/dev/null)" = "$2" ] \
    && [ -z "$(find bindings core/include cmake CMakeLists.txt pyproject.toml scripts/generate_stubs.py \
                 "$core_dir/core/libvantrel-core.so" "$core_dir/core/vantrel-window" \
                 "$core_dir/core/libvantrel-video.so" "$core_dir/core/libvantrel-archive.so" \
                 "$core_dir/core/libvantrel-http.so" "$core_dir/core/libvantrel-vision.so" \
                 "$core_dir/core/libvantrel-inference.so" \
                 -newer "$3" -print -quit 2>/dev/null)" ]
}

build_core() {
  local log="$core_dir.log" start=$SECONDS
  local settings=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_BUILD_PYTHON=OFF -DVANTREL_BUILD_TESTS=ON
    -DVANTREL_LEAN=ON -DVANTREL_WARNINGS_AS_ERRORS=ON
    # The engine of host inference installed by scripts/setup.sh, which both modules then load.
    -DVANTREL_OPENVINO_DIR="$(.venv/bin/python -c 'import importlib.util as u; print(u.find_spec("openvino").submodule_search_locations[0])')")
  mkdir -p build
  phase_start "core library and its tests" "$log"
  : >"$log"
  start_watch "$log"
  # Configured only when its settings changed; otherwise ninja configures again itself when a
  # build file changed.
  if ! { if [ ! -f "$core_dir/build.ninja" ] \
             || [ "$(cat "$core_dir/vantrel-build-settings" 2>/dev/null)" != "${settings[*]}" ]; then
           rm -f "$core_dir/vantrel-build-settings"
           cmake -S . -B "$core_dir" "${settings[@]}"
         fi && cmake --build "$core_dir"; } >"$log" 2>&1; then
    stop_watch
    phase_failed "$log" "the core library"
    return 1
  fi
  stop_watch
  echo "${settings[*]}" >"$core_dir/vantrel-build-settings"
  if grep -q "no work to do" "$log"; then
    phase_done "$log" "up to date"
  else
    built=1
    phase_done "$log" "built in $((SECONDS - start)) s"
  fi
}

build_into() {  # build_into VENV BUILD_DIR isolated|in-venv
  local venv=$1 dir=$2 how=$3 log
  log="$dir.log"
  mkdir -p "$(dirname "$log")"
  local start=$SECONDS
  local isolation=(--no-build-isolation)
  if [ "$how" = isolated ]; then
    # pip makes a new build environment in a new temporary folder every time. The
    # headers come from the same packages installed in the venv instead, so that
    # the compile commands stay the same from run to run and nothing is compiled
    # again; the rest (the stub generator, NumPy for the module's import) is the
    # build environment's.
    isolation=(--prefer-binary
      -C cmake.define.pybind11_DIR="$("$venv/bin/python" -m pybind11 --cmakedir)"
      -C cmake.define.Python_NumPy_INCLUDE_DIR="$("$venv/bin/python" -c 'import numpy; print(numpy.get_include())')")
  fi
  local args=("${isolation[@]}" --no-deps -v .
    -C build-dir="$dir"
    -C cmake.define.VANTREL_PREBUILT_CORE="$PWD/$core_dir"
    -C cmake.define.VANTREL_BUILD_TESTS=ON
    -C cmake.define.VANTREL_LEAN=ON
    -C cmake.define.VANTREL_WARNINGS_AS_ERRORS=ON)
  # The packages the module is built against are part of its settings; the module installed in
  # the venv must have been installed after the last link (installing rewrites its run path, so
  # the two files differ).
  local settings built_module installed_module
  settings="${args[*]} $("$venv/bin/python" -c 'import numpy, pybind11; print(numpy.__version__, pybind11.__version__)')"
  # A first build has no build folder yet: find fails, and that is no failure of the build.
  built_module=$(find "$dir/bindings/python" -maxdepth 1 -name 'vantrel.*.so' 2>/dev/null | head -n 1 || true)
  installed_module=$(find "$venv"/lib/python3.13*/site-packages -maxdepth 1 -name 'vantrel.*.so' 2>/dev/null | head -n 1 || true)
  if module_up_to_date "$dir" "$settings" "$built_module" && [ -n "$installed_module" ] \
      && [ "$installed_module" -nt "$built_module" ]; then
    echo "build: module for $venv up to date"
    return 0
  fi
  phase_start "module for $venv" "$log"
  rm -f "$dir/vantrel-build-settings"
  : >"$log"
  start_watch "$log"
  if ! "$venv/bin/python" -m pip install "${args[@]}" >"$log" 2>&1; then
    stop_watch
    phase_failed "$log" "the module for $venv"
    return 1
  fi
  stop_watch
  echo "$settings" >"$dir/vantrel-build-settings"
  built=1
  phase_done "$log" "built in $((SECONDS - start)) s"
}

build_core
build_into .venv build/cp313 isolated
if [ "${VANTREL_FREE_THREADED:-1}" = 0 ]; then
  echo "build: VANTREL_FREE_THREADED=0: the free-threaded module is skipped"
elif [ -x .venv-ft/bin/python ]; then
  build_into .venv-ft build/cp313t in-venv
else
  echo "build: no free-threaded CPython 3.13 can be installed here; the free-threaded module is skipped"
fi
if [ $built = 1 ] && command -v ccache >/dev/null; then
  ccache --show-stats 2>/dev/null | grep -iE "hits|misses" | head -3 || true
fi
