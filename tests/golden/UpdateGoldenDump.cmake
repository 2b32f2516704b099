# Writes the golden dump anew from the built plug-in and shows what changed,
# as feldinfo diff --summary gives it (a new year against the year before).
#   cmake -DFELDINFO=<feldinfo> -DGOLDEN=<.jsonl.gz> -DGZIP=<gzip> -DFOLDER=<scratch folder> -P UpdateGoldenDump.cmake
# gzip -n keeps no name or time in the file, so that the same dump gives the
# same bytes. The new file is written beside the old one and renamed.
cmake_minimum_required(VERSION 3.25)

file(MAKE_DIRECTORY "${FOLDER}")
execute_process(COMMAND "${FELDINFO}" dump OUTPUT_FILE "${FOLDER}/neu.jsonl" ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "feldinfo dump: status ${status}\n${errors}")
endif()

if(EXISTS "${GOLDEN}")
  execute_process(COMMAND "${GZIP}" -dc "${GOLDEN}" OUTPUT_FILE "${FOLDER}/alt.jsonl" RESULT_VARIABLE status)
  if(status EQUAL 0)
    execute_process(COMMAND "${FELDINFO}" diff --summary "${FOLDER}/alt.jsonl" "${FOLDER}/neu.jsonl")
  endif()
endif()

execute_process(COMMAND "${GZIP}" -n -9 -c "${FOLDER}/neu.jsonl" OUTPUT_FILE "${GOLDEN}.neu"
  RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  file(REMOVE "${GOLDEN}.neu")
  message(FATAL_ERROR "${GZIP} -n -9: status ${status}\n${errors}")
endif()
file(CHMOD "${GOLDEN}.neu" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(RENAME "${GOLDEN}.neu" "${GOLDEN}")
message(STATUS "wrote ${GOLDEN}")
