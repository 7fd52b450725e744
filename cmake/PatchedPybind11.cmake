# pybind11's headers with one small patch for the free-threaded deliverable
# (cmake/pybind11-thread-type-cache.patch: per-thread caches in front of the
# internals lock for the type lookups every cast makes, the function-record type
# every call checks read without that lock, and more instance-map shards, each
# object placed by its own address;
# without the interpreter lock these are otherwise what threads wait for; and
# finding or making an object's wrapper as one step, so that threads casting one
# object at once share one wrapper, whose critical section guards the object).
#
# The installed headers are copied into the build tree and patched there once
# per pybind11 version; the module's targets then find the copy first. Where
# the patch does not apply (another pybind11 release), the build stops and says
# what to do: a free-threaded module built without it would pass every test and
# only lose its speed across threads, which nobody would notice.
set(VANTREL_PYBIND11_PATCH ${PROJECT_SOURCE_DIR}/cmake/pybind11-thread-type-cache.patch)
set(VANTREL_PYBIND11_PATCHED_INCLUDE "")
if(VANTREL_FREE_THREADED)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VANTREL_PYBIND11_PATCH})
  file(SHA256 ${VANTREL_PYBIND11_PATCH} _patch_hash)
  set(_patched_dir ${CMAKE_BINARY_DIR}/pybind11-patched/include)
  set(_stamp ${CMAKE_BINARY_DIR}/pybind11-patched/${pybind11_VERSION}-${_patch_hash}.applied)
  if(NOT EXISTS ${_stamp})
    file(REMOVE_RECURSE ${CMAKE_BINARY_DIR}/pybind11-patched)
    file(COPY ${pybind11_INCLUDE_DIR}/pybind11 DESTINATION ${_patched_dir})
    find_program(VANTREL_PATCH_PROGRAM patch REQUIRED)
    execute_process(COMMAND ${VANTREL_PATCH_PROGRAM} -p1 --batch --forward --silent -i ${VANTREL_PYBIND11_PATCH}
                    WORKING_DIRECTORY ${_patched_dir} RESULT_VARIABLE _patch_result OUTPUT_VARIABLE _patch_output ERROR_VARIABLE _patch_output)
    if(_patch_result EQUAL 0)
      file(TOUCH ${_stamp})
    else()
      file(REMOVE_RECURSE ${CMAKE_BINARY_DIR}/pybind11-patched)
      message(FATAL_ERROR "vantrel: the patch ${VANTREL_PYBIND11_PATCH} does not apply to pybind11 ${pybind11_VERSION} "
                          "(found in ${pybind11_DIR}). Port it: apply its hunks by hand to a copy of that pybind11's headers "
                          "and write the difference back into the patch (diff -ru a/pybind11 b/pybind11), then check "
                          "bindings/python/core/PybindInternals.hpp against the same release; or build with the pybind11 "
                          "release the patch was made for.\n${_patch_output}")
    endif()
  endif()
  if(EXISTS ${_stamp})
    set(VANTREL_PYBIND11_PATCHED_INCLUDE ${_patched_dir})
  endif()
endif()
message(STATUS "vantrel: pybind11 headers patched for threads: ${VANTREL_PYBIND11_PATCHED_INCLUDE}")
