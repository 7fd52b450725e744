# Header folders of pip's build environment, kept in the build tree. pip builds in a new temporary environment each
# time (the build requirements: pybind11, NumPy, OpenVINO), so compile commands that named its folders changed from
# one `pip install .` to the next and every unit compiled again, though the build tree (build/<wheel tag>) stayed.
# Compiled against a copy made in the build tree once per package version, an unchanged reinstall finds its objects
# up to date; another version of a package is another copy, and the units that include it compile again.
include_guard(GLOBAL)

# Copies the folder `source` (a package's headers) to the build tree once for `name` at `version`; sets `out` to the copy.
function(vantrel_kept_headers name version source out)
  set(_kept ${CMAKE_BINARY_DIR}/kept-headers/${name}-${version})
  if(NOT EXISTS ${_kept}/copied)
    file(REMOVE_RECURSE ${_kept})
    file(COPY ${source}/ DESTINATION ${_kept}/include)
    file(TOUCH ${_kept}/copied)
  endif()
  set(${out} ${_kept}/include PARENT_SCOPE)
endfunction()
