# The build tree's programs and libraries: every run-time search path entry
# is a folder of the build tree, none empty (the current folder).
#
#   cmake -DBUILD=<build tree> -DREADELF=<readelf> -P BuildTreeTest.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/InstallChecks.cmake")

file(GLOB kandidaten LIST_DIRECTORIES false "${BUILD}/bin/*")
set(elf)
foreach(file_path IN LISTS kandidaten)
  file(READ "${file_path}" start LIMIT 4 HEX)
  if(start STREQUAL "7f454c46")
    list(APPEND elf "${file_path}")
  endif()
endforeach()
foreach(needed IN ITEMS feldinfo feldpflege libkovautil.so libkovabasis.so libkovaplugin.so feldstamm.so)
  if(NOT "${BUILD}/bin/${needed}" IN_LIST elf)
    message(FATAL_ERROR "${BUILD}/bin has no ELF file ${needed}")
  endif()
endforeach()
check_runpaths("${READELF}" "${BUILD}" ${elf})
