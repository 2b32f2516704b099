# The export and import tables of the built feldstamm.dll, read by objdump.
#   cmake -DDLL=<feldstamm.dll> -DOBJDUMP=<objdump> -DCXXFILT=<c++filt> -P ExportTable.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/ExportCheck.cmake")

execute_process(COMMAND "${OBJDUMP}" -p "${DLL}"
  OUTPUT_VARIABLE text ERROR_VARIABLE fehlertext RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed (${status}): ${fehlertext}")
endif()

check_export_table("${text}" "${CXXFILT}" fehler)
if(fehler)
  string(JOIN "\n  " liste ${fehler})
  message(FATAL_ERROR "${DLL}:\n  ${liste}")
endif()
export_names("${text}" namen)
list(LENGTH namen anzahl)
message(STATUS "${DLL}: ${anzahl} exports, all as expected")
