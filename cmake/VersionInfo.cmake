# Version attributes of the module, fixed at configure time from git and the clock.
set(VANTREL_COMMIT "0000000000000000000000000000000000000000")
set(VANTREL_COMMIT_DATETIME "1970-01-01 00:00:00 +0000")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse HEAD
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE _commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _rc1)
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%cd "--date=format:%Y-%m-%d %H:%M:%S %z"
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE _date OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _rc2)
  if(_rc1 EQUAL 0 AND _commit MATCHES "^[0-9a-f]+$")
    set(VANTREL_COMMIT "${_commit}")
  endif()
  if(_rc2 EQUAL 0 AND _date MATCHES "^[0-9]")
    set(VANTREL_COMMIT_DATETIME "${_date}")
  endif()
endif()
string(TIMESTAMP VANTREL_BUILD_DATETIME "%Y-%m-%d %H:%M:%S +0000" UTC)
set(VANTREL_RELEASE "${PROJECT_VERSION}")
set(VANTREL_VERSION_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/VersionInfo.cpp)
configure_file(${PROJECT_SOURCE_DIR}/bindings/python/core/VersionInfo.cpp.in ${VANTREL_VERSION_SOURCE} @ONLY)
