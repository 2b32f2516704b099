# One run of feldinfo.exe under Wine, as a user runs it beside the built DLLs.
#   cmake -DCASE=<case file> -DFELDINFO=<feldinfo.exe> [-DCOMPARE=<feldinfo>] -P FeldinfoUnderWine.cmake
#
# The case file (written by tests/windows/CMakeLists.txt) sets
#   WINE_COMMAND  the command that runs a Windows program (wine and its environment)
#   ARGS         the program's arguments
#   STATUS       the exit status expected
#   JSON         entries "<path>=<value>": the value of the JSON output at that
#                path (members and indices separated by spaces; true is ON)
#   TEXT         texts expected in standard output or standard error
# With COMPARE, a feldinfo of another build (the Linux one) gets the same
# arguments and must give the same status and the same output, byte for byte:
# the program writes LF line ends to a pipe on Windows too.
cmake_minimum_required(VERSION 3.25)

include("${CASE}")
get_filename_component(fall "${CASE}" NAME_WE)

function(start ergebnis)
  execute_process(COMMAND ${ARGN} ${ARGS}
    INPUT_FILE /dev/null
    OUTPUT_VARIABLE ausgabe ERROR_VARIABLE fehlerausgabe RESULT_VARIABLE status
    TIMEOUT 120)
  set(${ergebnis}_ausgabe "${ausgabe}" PARENT_SCOPE)
  set(${ergebnis}_fehlerausgabe "${fehlerausgabe}" PARENT_SCOPE)
  set(${ergebnis}_status "${status}" PARENT_SCOPE)
endfunction()

start(windows ${WINE_COMMAND} "${FELDINFO}")
set(fehler)

if(NOT windows_status STREQUAL STATUS)
  list(APPEND fehler "exit status ${windows_status}, expected ${STATUS}")
endif()

foreach(eintrag IN LISTS JSON)
  string(FIND "${eintrag}" "=" gleich)
  string(SUBSTRING "${eintrag}" 0 ${gleich} pfad)
  math(EXPR wert_anfang "${gleich} + 1")
  string(SUBSTRING "${eintrag}" ${wert_anfang} -1 erwartet)
  separate_arguments(glieder UNIX_COMMAND "${pfad}")
  string(JSON wert ERROR_VARIABLE json_fehler GET "${windows_ausgabe}" ${glieder})
  if(json_fehler)
    list(APPEND fehler "JSON ${pfad}: ${json_fehler}")
  elseif(NOT wert STREQUAL erwartet)
    list(APPEND fehler "JSON ${pfad}: '${wert}', expected '${erwartet}'")
  endif()
endforeach()

foreach(text IN LISTS TEXT)
  string(FIND "${windows_ausgabe}${windows_fehlerausgabe}" "${text}" stelle)
  if(stelle EQUAL -1)
    list(APPEND fehler "no '${text}' in the output")
  endif()
endforeach()

if(DEFINED COMPARE)
  start(vergleich "${COMPARE}")
  foreach(teil IN ITEMS status ausgabe fehlerausgabe)
    if(NOT windows_${teil} STREQUAL vergleich_${teil})
      list(APPEND fehler "${teil} differs from ${COMPARE}:\n    '${vergleich_${teil}}'")
    endif()
  endforeach()
endif()

string(JOIN " " befehl feldinfo.exe ${ARGS})
if(fehler)
  string(JOIN "\n  " liste ${fehler})
  message(FATAL_ERROR "${fall}: ${befehl}\n  ${liste}\nstatus ${windows_status}, standard output:\n"
    "${windows_ausgabe}\nstandard error:\n${windows_fehlerausgabe}")
endif()
message(STATUS "${befehl}: status ${windows_status}\n${windows_ausgabe}${windows_fehlerausgabe}")
