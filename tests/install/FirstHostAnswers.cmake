# What the example host (examples/FirstHost.cpp) prints, however it was built
# (CMake package, subproject, pkg-config, Windows kit), and its check.

# The year it asks without data: the one after the data's last
# (cmake/FeldstammData.cmake), as the registration names the years.
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/FeldstammData.cmake")
feldstamm_read_data("${CMAKE_CURRENT_LIST_DIR}/../../data")
math(EXPR first_host_year_without_data "${FELDSTAMM_LAST_YEAR} + 1")

set(FIRST_HOST_ANSWERS "getFormulare: USt1A 58001
getFormularFuerFeld 21: USt1A
hatFormularFuerFeld 38: no
getFeldFormat 09: C
getKennzahlMetaInformation 09: Kennzahl 09, maxLaenge 95
getKennzahlMetaInformation 09 in ${first_host_year_without_data}: Jahr: ${first_host_year_without_data} wird nicht unterstützt!
")

# check_first_host(<how it was built> <exit status> <output> <errors>)
# The program ended with 0 and printed exactly the answers (CR LF, as a
# Windows program writes, counting as LF).
function(check_first_host wie status command_output error_list)
  string(REPLACE "\r\n" "\n" command_output "${command_output}")
  if(NOT status EQUAL 0 OR NOT command_output STREQUAL FIRST_HOST_ANSWERS)
    message(FATAL_ERROR "the example host (${wie}) ended with ${status} and printed\n${command_output}\ninstead of\n"
      "${FIRST_HOST_ANSWERS}\non standard error:\n${error_list}")
  endif()
endfunction()
