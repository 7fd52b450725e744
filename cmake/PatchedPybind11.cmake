# pybind11's headers with small patches of ours. Each patch says at its top what it is for and its figure; they
# are applied in the order listed, each with no fuzz (a hunk whose context moved fails rather than lands elsewhere):
# - every build: cmake/pybind11-import-speed.patch (speed: registering the module's thousands of functions
#   read names through the full attribute protocol; the patch reads the plain cases directly).
# - every build: cmake/pybind11-thread-end.patch (correctness: a daemon thread that CPython ends at exit where the
#   module takes the interpreter or calls into Python parks, rather than unwinding through destructors that drop
#   Python objects without a thread state).
# - the free-threaded build, on top:
#   - cmake/pybind11-one-wrapper.patch (correctness: finding or making an object's wrapper is one step, so threads
#     casting one object at once share one wrapper, whose critical section guards the object; without it records
#     shared between threads corrupt the heap);
#   - cmake/pybind11-thread-type-cache.patch (speed: per-thread caches in front of the internals lock for the type
#     lookups every cast makes, the function-record type read without that lock);
#   - cmake/pybind11-instance-shards.patch (speed: more instance-map shards, each object placed by its own address).
#
# The installed headers are copied into the build tree and patched there once per pybind11 version; the module's
# targets then find the copy first. Where a patch does not apply (another pybind11 release), the build stops and
# says what to do: the speed patches would only cost speed, but the free-threaded module is not correct without the
# one-wrapper patch. scripts/check_pybind11_patches.py tries them all on a given release and names the failing hunks.
set(VANTREL_PYBIND11_PATCHES_EVERY_BUILD import-speed thread-end)
set(VANTREL_PYBIND11_PATCHES_FREE_THREADED one-wrapper thread-type-cache instance-shards)
set(_patch_names ${VANTREL_PYBIND11_PATCHES_EVERY_BUILD})
if(VANTREL_FREE_THREADED)
  list(APPEND _patch_names ${VANTREL_PYBIND11_PATCHES_FREE_THREADED})
endif()
set(VANTREL_PYBIND11_PATCHES "")
foreach(_name IN LISTS _patch_names)
  list(APPEND VANTREL_PYBIND11_PATCHES ${PROJECT_SOURCE_DIR}/cmake/pybind11-${_name}.patch)
endforeach()
set(VANTREL_PYBIND11_PATCHED_INCLUDE "")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VANTREL_PYBIND11_PATCHES})
set(_patches_hash "")
foreach(_patch IN LISTS VANTREL_PYBIND11_PATCHES)
  file(SHA256 ${_patch} _patch_hash)
  string(APPEND _patches_hash ${_patch_hash})
endforeach()
string(SHA256 _patches_hash "${_patches_hash}")
set(_patched_dir ${CMAKE_BINARY_DIR}/pybind11-patched/include)
set(_stamp ${CMAKE_BINARY_DIR}/pybind11-patched/${pybind11_VERSION}-${_patches_hash}.applied)
if(NOT EXISTS ${_stamp})
  file(REMOVE_RECURSE ${CMAKE_BINARY_DIR}/pybind11-patched)
  file(COPY ${pybind11_INCLUDE_DIR}/pybind11 DESTINATION ${_patched_dir})
  find_program(VANTREL_PATCH_PROGRAM patch REQUIRED)
  foreach(_patch IN LISTS VANTREL_PYBIND11_PATCHES)
    execute_process(COMMAND ${VANTREL_PATCH_PROGRAM} -p1 --batch --forward --fuzz=0 --silent -i ${_patch}
                    WORKING_DIRECTORY ${_patched_dir} RESULT_VARIABLE _patch_result OUTPUT_VARIABLE _patch_output ERROR_VARIABLE _patch_output)
    if(NOT _patch_result EQUAL 0)
      file(REMOVE_RECURSE ${CMAKE_BINARY_DIR}/pybind11-patched)
      message(FATAL_ERROR "vantrel: the patch ${_patch} does not apply to pybind11 ${pybind11_VERSION} "
                          "(found in ${pybind11_DIR}). Port it: scripts/check_pybind11_patches.py ${pybind11_VERSION} "
                          "names every hunk that fails, and BUILDING.md says how to port one; or build with the pybind11 "
                          "release pyproject.toml pins, which the patches were made for.\n${_patch_output}")
    endif()
  endforeach()
  file(TOUCH ${_stamp})
endif()
set(VANTREL_PYBIND11_PATCHED_INCLUDE ${_patched_dir})
message(STATUS "vantrel: pybind11 headers patched: ${VANTREL_PYBIND11_PATCHED_INCLUDE}")

# Every pybind11 module of one internals ID shares pybind11's internals: the instance map, the base type whose
# deallocation looks an instance up there, the registered types. The instance-shards patch changes where an instance
# sits in that map, so a module built with it and one built with pybind11 as released (a user's own, a library's)
# would each look up the other's instances where they are not: the process aborts at the first deallocation. The
# free-threaded build's internals ID is its own (pybind11 adds PYBIND11_STDLIB to it), named by the patches' hash:
# this module and its test hooks share one set of internals, and every other pybind11 module keeps its own.
set(VANTREL_PYBIND11_DEFINITIONS "")
if(VANTREL_FREE_THREADED)
  string(SUBSTRING ${_patches_hash} 0 16 _internals_tag)
  set(VANTREL_PYBIND11_DEFINITIONS "PYBIND11_STDLIB=\"_vantrel_${_internals_tag}\"")
endif()
