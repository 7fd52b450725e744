# Build-time measures: about 170 binding units compile on small CI machines.

find_program(VANTREL_CCACHE ccache)
if(VANTREL_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER "${VANTREL_CCACHE}")
  # ccache only reuses objects built against a precompiled header when the
  # preprocessed output names the header; sloppiness is set by the scripts.
  set(VANTREL_PCH_FLAGS -fpch-preprocess)
  message(STATUS "vantrel: compiling through ccache (${VANTREL_CCACHE})")
endif()

if(VANTREL_LEAN)
  set(CMAKE_CXX_FLAGS_RELEASE "-O1 -g0")
  message(STATUS "vantrel: lean optimisation (-O1, assertions kept)")
endif()

# Units of the core library and of the module compile in batches (CMake unity builds): the
# fixed cost of a unit (code emitted by pybind11's headers, template instantiations shared
# with its neighbours) is paid once per batch. Names in anonymous namespaces must therefore be
# unique across a target. 0 compiles each unit alone (to check each includes what it uses).
set(VANTREL_UNITY_BATCH 8 CACHE STRING "Units compiled together as one (0: each alone)")
function(vantrel_unity_batches target)
  if(VANTREL_UNITY_BATCH GREATER 0)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VANTREL_UNITY_BATCH})
  endif()
endfunction()
