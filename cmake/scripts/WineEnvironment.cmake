# Prepares Wine for the tests of the Windows build, and ends it afterwards.
# CTest runs it before and after the tests (the build tree's CTestCustom.cmake,
# written by tests/windows/), in the environment of the test programs:
#
#   cmake -E env WINEPREFIX=... WINEARCH=win32 ... \
#     cmake -DACTION=start|stop -DWINE=<wine> -DLOG_DIR=<log folder> -P WineEnvironment.cmake
#
# start: creates the prefix on first use, keeps a wineserver running while the
#   tests come and go (every test is a Wine process of its own; without it each
#   would start a server and wait for it), and starts Wine's own background
#   processes with their output in log files. Started by the first test
#   instead, they would hold that test's output pipe open, and CTest would wait
#   for them to end.
# stop: ends the wineserver of the prefix and with it those processes.
cmake_minimum_required(VERSION 3.25)

foreach(variable IN ITEMS ACTION WINE LOG_DIR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "WineEnvironment.cmake: -D${variable}=... is missing")
  endif()
endforeach()
if("$ENV{WINEPREFIX}" STREQUAL "")
  message(FATAL_ERROR "WineEnvironment.cmake: WINEPREFIX is not set; it names the build tree's own prefix")
endif()
set(prefix "$ENV{WINEPREFIX}")

get_filename_component(wine_folder "${WINE}" DIRECTORY)
find_program(WINESERVER NAMES wineserver HINTS "${wine_folder}" REQUIRED)
find_program(WINEBOOT NAMES wineboot HINTS "${wine_folder}" REQUIRED)

# Runs a Wine tool with its output in <LOG_DIR>/<name>.log (the server that
# goes on running keeps writing there); stops on failure.
function(wine_run name)
  file(MAKE_DIRECTORY "${LOG_DIR}")
  set(file_path "${LOG_DIR}/${name}.log")
  execute_process(
    COMMAND ${ARGN}
    INPUT_FILE /dev/null
    OUTPUT_FILE "${file_path}" ERROR_FILE "${file_path}"
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    file(READ "${file_path}" command_output)
    string(JOIN " " line ${ARGN})
    message(FATAL_ERROR "${line} failed (${result}):\n${command_output}")
  endif()
endfunction()

if(ACTION STREQUAL "start")
  # wineserver keys its socket on the prefix folder, which must exist first.
  file(MAKE_DIRECTORY "${prefix}")
  # A server left from a run that never stopped is ended first: it may not
  # be the persistent one, and a second server cannot start beside it.
  execute_process(COMMAND "${WINESERVER}" -k INPUT_FILE /dev/null OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND "${WINESERVER}" -w INPUT_FILE /dev/null OUTPUT_QUIET ERROR_QUIET)
  # Stays 60 s after the last Wine process, should the stop never come.
  wine_run(wineserver "${WINESERVER}" -p60)
  if(EXISTS "${prefix}/system.reg")
    wine_run(wineboot "${WINEBOOT}")
  else()
    wine_run(wineboot "${WINEBOOT}" -u)
  endif()
elseif(ACTION STREQUAL "stop")
  # -k ends the server and every Wine process of the prefix; a server that
  # has already gone is no failure.
  execute_process(COMMAND "${WINESERVER}" -k INPUT_FILE /dev/null OUTPUT_QUIET ERROR_QUIET)
else()
  message(FATAL_ERROR "WineEnvironment.cmake: ACTION must be start or stop, not '${ACTION}'")
endif()
