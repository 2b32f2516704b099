# The day of the sources, for what a build writes into its programs: the
# environment's SOURCE_DATE_EPOCH when it is set (reproducible-builds.org),
# else the time of the last commit, else none. Never the time of the build,
# so that two builds of one commit are alike wherever and whenever they run.
#
#   feldstamm_quelldatum(<variable>)   sets it to YYYY-MM-DD (UTC), or empty
#
# A new commit configures the build again, so that the day follows it.
function(feldstamm_quelldatum variable)
  set(epoche "$ENV{SOURCE_DATE_EPOCH}")
  if(epoche STREQUAL "")
    find_package(Git QUIET)
    if(GIT_FOUND)
      execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
        OUTPUT_VARIABLE epoche OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE status ERROR_QUIET)
      if(NOT status EQUAL 0)
        set(epoche "")
      endif()
      execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --path-format=absolute --git-path logs/HEAD
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
        OUTPUT_VARIABLE kopf OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE status ERROR_QUIET)
      if(status EQUAL 0 AND EXISTS "${kopf}")
        set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${kopf}")
      endif()
    endif()
  endif()
  if(NOT epoche MATCHES "^[0-9]+$")
    set(${variable} "" PARENT_SCOPE)
    return()
  endif()
  # string(TIMESTAMP) reads the time from SOURCE_DATE_EPOCH when it is set.
  set(vorher "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} "${epoche}")
  string(TIMESTAMP datum "%Y-%m-%d" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${vorher}")
  if(vorher STREQUAL "")
    unset(ENV{SOURCE_DATE_EPOCH})
  endif()
  set(${variable} "${datum}" PARENT_SCOPE)
endfunction()
