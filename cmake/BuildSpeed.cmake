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
