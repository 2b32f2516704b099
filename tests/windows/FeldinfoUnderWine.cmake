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
get_filename_component(test_case "${CASE}" NAME_WE)

# Standard input: an empty file of the case's own, beside the case's file.
set(empty_input "${CASE}.input")
file(WRITE "${empty_input}" "")

function(start result)
  execute_process(COMMAND ${ARGN} ${ARGS}
    INPUT_FILE "${empty_input}"
    OUTPUT_VARIABLE ausgabe ERROR_VARIABLE error_output RESULT_VARIABLE status
    TIMEOUT 120)
  set(${result}_output "${ausgabe}" PARENT_SCOPE)
  set(${result}_error_output "${error_output}" PARENT_SCOPE)
  set(${result}_status "${status}" PARENT_SCOPE)
endfunction()

start(windows ${WINE_COMMAND} "${FELDINFO}")
set(errors)

if(NOT windows_status STREQUAL STATUS)
  list(APPEND errors "exit status ${windows_status}, expected ${STATUS}")
endif()

foreach(entry IN LISTS JSON)
  string(FIND "${entry}" "=" gleich)
  string(SUBSTRING "${entry}" 0 ${gleich} pfad)
  math(EXPR value_start "${gleich} + 1")
  string(SUBSTRING "${entry}" ${value_start} -1 erwartet)
  separate_arguments(parts UNIX_COMMAND "${pfad}")
  string(JSON wert ERROR_VARIABLE json_errors GET "${windows_output}" ${parts})
  if(json_errors)
    list(APPEND errors "JSON ${pfad}: ${json_errors}")
  elseif(NOT wert STREQUAL erwartet)
    list(APPEND errors "JSON ${pfad}: '${wert}', expected '${erwartet}'")
  endif()
endforeach()

foreach(text IN LISTS TEXT)
  string(FIND "${windows_output}${windows_error_output}" "${text}" position)
  if(position EQUAL -1)
    list(APPEND errors "no '${text}' in the output")
  endif()
endforeach()

if(DEFINED COMPARE)
  start(vergleich "${COMPARE}")
  foreach(part IN ITEMS status output error_output)
    if(NOT windows_${part} STREQUAL vergleich_${part})
      list(APPEND errors "${part} differs from ${COMPARE}:\n    '${vergleich_${part}}'")
    endif()
  endforeach()
endif()

string(JOIN " " befehl feldinfo.exe ${ARGS})
if(errors)
  string(JOIN "\n  " listing ${errors})
  message(FATAL_ERROR "${test_case}: ${befehl}\n  ${listing}\nstatus ${windows_status}, standard output:\n"
    "${windows_output}\nstandard error:\n${windows_error_output}")
endif()
message(STATUS "${befehl}: status ${windows_status}\n${windows_output}${windows_error_output}")
