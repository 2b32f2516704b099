# The dump of the built plug-in against the golden dump of the repository.
#   cmake -DFELDINFO=<feldinfo> -DGOLDEN=<.jsonl.gz> -DGZIP=<gzip> -DFOLDER=<scratch folder>
#         [-DRUNNER=<command that runs the program, elements joined by |>] -P CompareGoldenDump.cmake
# The program's dump must equal the golden one byte for byte, CR LF counting
# as LF; otherwise the test fails with what "feldinfo diff" says about the two,
# run by the same program.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" laufer "${RUNNER}")
file(MAKE_DIRECTORY "${FOLDER}")

execute_process(COMMAND "${GZIP}" -dc "${GOLDEN}" OUTPUT_FILE "${FOLDER}/golden.jsonl"
  RESULT_VARIABLE status ERROR_VARIABLE fehler)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GZIP} -dc ${GOLDEN}: status ${status}\n${fehler}")
endif()

# Relative names in the scratch folder, which a program under Wine reads as
# well as a Linux one.
execute_process(COMMAND ${laufer} "${FELDINFO}" dump
  WORKING_DIRECTORY "${FOLDER}" OUTPUT_FILE "${FOLDER}/neu.jsonl" ERROR_VARIABLE fehler RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "feldinfo dump: status ${status}\n${fehler}")
endif()
file(READ "${FOLDER}/neu.jsonl" neu)
string(FIND "${neu}" "\r\n" cr)
if(NOT cr EQUAL -1)
  string(REPLACE "\r\n" "\n" neu "${neu}")
  file(WRITE "${FOLDER}/neu.jsonl" "${neu}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${FOLDER}/golden.jsonl" "${FOLDER}/neu.jsonl"
  RESULT_VARIABLE gleich)
if(gleich EQUAL 0)
  message(STATUS "the dump equals ${GOLDEN}")
  return()
endif()

execute_process(COMMAND ${laufer} "${FELDINFO}" diff golden.jsonl neu.jsonl
  WORKING_DIRECTORY "${FOLDER}" OUTPUT_VARIABLE unterschiede ERROR_VARIABLE fehler RESULT_VARIABLE status)
# The first lines and the counts are enough to see what changed.
string(REGEX MATCHALL "[^\n]*\n" zeilen "${unterschiede}")
list(LENGTH zeilen anzahl)
if(anzahl GREATER 200)
  list(SUBLIST zeilen 0 150 anfang)
  list(GET zeilen -1 letzte)
  math(EXPR weggelassen "${anzahl} - 151")
  string(JOIN "" unterschiede ${anfang} "... ${weggelassen} lines more ...\n" ${letzte})
endif()
# As the program wrote it: message() would rewrap the lines.
file(WRITE "${FOLDER}/unterschiede.txt" "${unterschiede}${fehler}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E cat "${FOLDER}/unterschiede.txt")
message(FATAL_ERROR "The dump of the built plug-in differs from ${GOLDEN} (feldinfo diff status ${status}, above). "
  "If the change is intended, regenerate the golden dump (cmake --build --preset dev --target update_golden_dump) "
  "and commit it with the change.")
