# The export and import tables of the built feldstamm.dll, read by objdump.
#   cmake -DDLL=<feldstamm.dll> -DOBJDUMP=<objdump> -DCXXFILT=<c++filt> -P ExportTable.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/ExportCheck.cmake")

execute_process(COMMAND "${OBJDUMP}" -p "${DLL}"
  OUTPUT_VARIABLE text ERROR_VARIABLE error_text RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed (${status}): ${error_text}")
endif()

check_export_table("${text}" "${CXXFILT}" errors)
if(errors)
  string(JOIN "\n  " listing ${errors})
  message(FATAL_ERROR "${DLL}:\n  ${listing}")
endif()
export_names("${text}" names)
list(LENGTH names count)
message(STATUS "${DLL}: ${count} exports, all as expected")
