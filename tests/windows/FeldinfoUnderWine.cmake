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
    OUTPUT_VARIABLE command_output ERROR_VARIABLE error_output RESULT_VARIABLE status
    TIMEOUT 120)
  set(${result}_output "${command_output}" PARENT_SCOPE)
  set(${result}_error_output "${error_output}" PARENT_SCOPE)
  set(${result}_status "${status}" PARENT_SCOPE)
endfunction()

start(windows ${WINE_COMMAND} "${FELDINFO}")
set(errors)

if(NOT windows_status STREQUAL STATUS)
  list(APPEND errors "exit status ${windows_status}, expected ${STATUS}")
endif()

foreach(entry IN LISTS JSON)
  string(FIND "${entry}" "=" equals)
  string(SUBSTRING "${entry}" 0 ${equals} node_path)
  math(EXPR value_start "${equals} + 1")
  string(SUBSTRING "${entry}" ${value_start} -1 expected_value)
  separate_arguments(parts UNIX_COMMAND "${node_path}")
  string(JSON found_value ERROR_VARIABLE json_errors GET "${windows_output}" ${parts})
  if(json_errors)
    list(APPEND errors "JSON ${node_path}: ${json_errors}")
  elseif(NOT found_value STREQUAL expected_value)
    list(APPEND errors "JSON ${node_path}: '${found_value}', expected '${expected_value}'")
  endif()
endforeach()

foreach(text IN LISTS TEXT)
  string(FIND "${windows_output}${windows_error_output}" "${text}" position)
  if(position EQUAL -1)
    list(APPEND errors "no '${text}' in the output")
  endif()
endforeach()

if(DEFINED COMPARE)
  start(comparison "${COMPARE}")
  foreach(part IN ITEMS status output error_output)
    if(NOT windows_${part} STREQUAL comparison_${part})
      list(APPEND errors "${part} differs from ${COMPARE}:\n    '${comparison_${part}}'")
    endif()
  endforeach()
endif()

string(JOIN " " command_line feldinfo.exe ${ARGS})
if(errors)
  string(JOIN "\n  " listing ${errors})
  message(FATAL_ERROR "${test_case}: ${command_line}\n  ${listing}\nstatus ${windows_status}, standard output:\n"
    "${windows_output}\nstandard error:\n${windows_error_output}")
endif()
message(STATUS "${command_line}: status ${windows_status}\n${windows_output}${windows_error_output}")
