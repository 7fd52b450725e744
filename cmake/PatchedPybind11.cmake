# pybind11's headers with small patches of ours, applied in this order:
# - cmake/pybind11-import-speed.patch, every build: registering the module's
#   thousands of functions read type and module names through the full attribute
#   protocol and made and cleared an AttributeError for every new name; the patch
#   reads plain cases directly (the same answers), which is most of `import vantrel`.
# - cmake/pybind11-thread-type-cache.patch, the free-threaded deliverable:
#   per-thread caches in front of the internals lock for the type lookups every
#   cast makes, the function-record type every call checks read without that
#   lock, and more instance-map shards, each object placed by its own address;
#   without the interpreter lock these are otherwise what threads wait for; and
#   finding or making an object's wrapper as one step, so that threads casting one
#   object at once share one wrapper, whose critical section guards the object.
#
# The installed headers are copied into the build tree and patched there once
# per pybind11 version; the module's targets then find the copy first. Where
# a patch does not apply (another pybind11 release), the build stops and says
# what to do: a module built without it would pass every test and only lose its
# speed, which nobody would notice.
set(VANTREL_PYBIND11_PATCHES ${PROJECT_SOURCE_DIR}/cmake/pybind11-import-speed.patch)
if(VANTREL_FREE_THREADED)
  list(APPEND VANTREL_PYBIND11_PATCHES ${PROJECT_SOURCE_DIR}/cmake/pybind11-thread-type-cache.patch)
endif()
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
    execute_process(COMMAND ${VANTREL_PATCH_PROGRAM} -p1 --batch --forward --silent -i ${_patch}
                    WORKING_DIRECTORY ${_patched_dir} RESULT_VARIABLE _patch_result OUTPUT_VARIABLE _patch_output ERROR_VARIABLE _patch_output)
    if(NOT _patch_result EQUAL 0)
      file(REMOVE_RECURSE ${CMAKE_BINARY_DIR}/pybind11-patched)
      message(FATAL_ERROR "vantrel: the patch ${_patch} does not apply to pybind11 ${pybind11_VERSION} "
                          "(found in ${pybind11_DIR}). Port it: apply its hunks by hand to a copy of that pybind11's headers "
                          "(after the patches listed before it in cmake/PatchedPybind11.cmake) and write the difference back "
                          "into the patch (diff -ru a/pybind11 b/pybind11), then check "
                          "bindings/python/core/PybindInternals.hpp against the same release; or build with the pybind11 "
                          "release the patches were made for.\n${_patch_output}")
    endif()
  endforeach()
  file(TOUCH ${_stamp})
endif()
set(VANTREL_PYBIND11_PATCHED_INCLUDE ${_patched_dir})
message(STATUS "vantrel: pybind11 headers patched: ${VANTREL_PYBIND11_PATCHED_INCLUDE}")
