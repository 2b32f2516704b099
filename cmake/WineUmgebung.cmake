# Prepares Wine for the tests of the Windows build, and ends it afterwards.
# CTest runs it before and after the tests (the build tree's CTestCustom.cmake,
# written by tests/windows/), in the environment of the test programs:
#
#   cmake -E env WINEPREFIX=... WINEARCH=win32 ... \
#     cmake -DAKTION=start|stop -DWINE=<wine> -DPROTOKOLL=<log folder> -P WineUmgebung.cmake
#
# start: creates the prefix on first use, keeps a wineserver running while the
#   tests come and go (every test is a Wine process of its own; without it each
#   would start a server and wait for it), and starts Wine's own background
#   processes with their output in log files. Started by the first test
#   instead, they would hold that test's output pipe open, and CTest would wait
#   for them to end.
# stop: ends the wineserver of the prefix and with it those processes.
cmake_minimum_required(VERSION 3.25)

foreach(variable IN ITEMS AKTION WINE PROTOKOLL)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "WineUmgebung.cmake: -D${variable}=... is missing")
  endif()
endforeach()
if("$ENV{WINEPREFIX}" STREQUAL "")
  message(FATAL_ERROR "WineUmgebung.cmake: WINEPREFIX is not set; it names the build tree's own prefix")
endif()
set(prefix "$ENV{WINEPREFIX}")

get_filename_component(wine_ordner "${WINE}" DIRECTORY)
find_program(WINESERVER NAMES wineserver HINTS "${wine_ordner}" REQUIRED)
find_program(WINEBOOT NAMES wineboot HINTS "${wine_ordner}" REQUIRED)

# Runs a Wine tool with its output in <PROTOKOLL>/<name>.log (the server that
# goes on running keeps writing there); stops on failure.
function(wine_aufruf name)
  file(MAKE_DIRECTORY "${PROTOKOLL}")
  set(datei "${PROTOKOLL}/${name}.log")
  execute_process(
    COMMAND ${ARGN}
    INPUT_FILE /dev/null
    OUTPUT_FILE "${datei}" ERROR_FILE "${datei}"
    RESULT_VARIABLE ergebnis)
  if(NOT ergebnis EQUAL 0)
    file(READ "${datei}" ausgabe)
    string(JOIN " " zeile ${ARGN})
    message(FATAL_ERROR "${zeile} failed (${ergebnis}):\n${ausgabe}")
  endif()
endfunction()

if(AKTION STREQUAL "start")
  # wineserver keys its socket on the prefix folder, which must exist first.
  file(MAKE_DIRECTORY "${prefix}")
  # A server left from a run that never stopped is ended first: it may not
  # be the persistent one, and a second server cannot start beside it.
  execute_process(COMMAND "${WINESERVER}" -k INPUT_FILE /dev/null OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND "${WINESERVER}" -w INPUT_FILE /dev/null OUTPUT_QUIET ERROR_QUIET)
  # Stays 60 s after the last Wine process, should the stop never come.
  wine_aufruf(wineserver "${WINESERVER}" -p60)
  if(EXISTS "${prefix}/system.reg")
    wine_aufruf(wineboot "${WINEBOOT}")
  else()
    wine_aufruf(wineboot "${WINEBOOT}" -u)
  endif()
elseif(AKTION STREQUAL "stop")
  # -k ends the server and every Wine process of the prefix; a server that
  # has already gone is no failure.
  execute_process(COMMAND "${WINESERVER}" -k INPUT_FILE /dev/null OUTPUT_QUIET ERROR_QUIET)
else()
  message(FATAL_ERROR "WineUmgebung.cmake: AKTION must be start or stop, not '${AKTION}'")
endif()
