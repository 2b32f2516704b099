# The dump of the built plug-in against the golden dump of the repository.
#   cmake -DFELDINFO=<feldinfo> -DGOLDEN=<.jsonl.gz> -DGZIP=<gzip> -DFOLDER=<scratch folder>
#         [-DRUNNER=<command that runs the program, elements joined by |>] -P CompareGoldenDump.cmake
# The program's dump must equal the golden one byte for byte, CR LF counting
# as LF; otherwise the test fails with what "feldinfo diff" says about the two,
# run by the same program.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" runner "${RUNNER}")
file(MAKE_DIRECTORY "${FOLDER}")

execute_process(COMMAND "${GZIP}" -dc "${GOLDEN}" OUTPUT_FILE "${FOLDER}/golden.jsonl"
  RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GZIP} -dc ${GOLDEN}: status ${status}\n${errors}")
endif()

# Relative names in the scratch folder, which a program under Wine reads as
# well as a Linux one.
execute_process(COMMAND ${runner} "${FELDINFO}" dump
  WORKING_DIRECTORY "${FOLDER}" OUTPUT_FILE "${FOLDER}/new.jsonl" ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "feldinfo dump: status ${status}\n${errors}")
endif()
file(READ "${FOLDER}/new.jsonl" new)
string(FIND "${new}" "\r\n" cr)
if(NOT cr EQUAL -1)
  string(REPLACE "\r\n" "\n" new "${new}")
  file(WRITE "${FOLDER}/new.jsonl" "${new}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${FOLDER}/golden.jsonl" "${FOLDER}/new.jsonl"
  RESULT_VARIABLE equals_at)
if(equals_at EQUAL 0)
  message(STATUS "the dump equals ${GOLDEN}")
  return()
endif()

execute_process(COMMAND ${runner} "${FELDINFO}" diff golden.jsonl new.jsonl
  WORKING_DIRECTORY "${FOLDER}" OUTPUT_VARIABLE differences ERROR_VARIABLE errors RESULT_VARIABLE status)
# The first lines and the counts are enough to see what changed.
string(REGEX MATCHALL "[^\n]*\n" text_lines "${differences}")
list(LENGTH text_lines count)
if(count GREATER 200)
  list(SUBLIST text_lines 0 150 start)
  list(GET text_lines -1 last_ones)
  math(EXPR left_out "${count} - 151")
  string(JOIN "" differences ${start} "... ${left_out} lines more ...\n" ${last_ones})
endif()
# As the program wrote it: message() would rewrap the lines.
file(WRITE "${FOLDER}/differences.txt" "${differences}${errors}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E cat "${FOLDER}/differences.txt")
message(FATAL_ERROR "The dump of the built plug-in differs from ${GOLDEN} (feldinfo diff status ${status}, above). "
  "If the change is intended, regenerate the golden dump (cmake --build --preset dev --target update_golden_dump) "
  "and commit it with the change.")
