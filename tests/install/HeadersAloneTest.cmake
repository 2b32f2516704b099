# Every installed header compiles by itself, included first and alone, with
# g++ and with clang++ under the strict warnings a host may build with
# (-Wall -Wextra -Wshadow -Wpedantic -Wconversion -Werror): the development
# component installed into an empty prefix, one translation unit per header.
#
#   cmake -DBUILD=<build tree> -DCONFIG=<config> -DDEST=<scratch folder>
#         -DGXX=<g++> -DCLANGXX=<clang++> -P HeadersAloneTest.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${DEST}")
set(konfiguration)
if(CONFIG)
  set(konfiguration --config "${CONFIG}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${DEST}/prefix" --component development
  ${konfiguration}
  RESULT_VARIABLE status OUTPUT_VARIABLE ausgabe ERROR_VARIABLE ausgabe)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install --component development failed (${status}):\n${ausgabe}")
endif()

set(wurzel "${DEST}/prefix/include/feldstamm")
file(GLOB_RECURSE kopfdateien RELATIVE "${wurzel}" "${wurzel}/*.h")
list(SORT kopfdateien)
if(kopfdateien STREQUAL "")
  message(FATAL_ERROR "the development component installs no header into ${wurzel}")
endif()
set(einheiten)
foreach(kopf IN LISTS kopfdateien)
  string(MAKE_C_IDENTIFIER "${kopf}" name)
  set(einheit "${DEST}/einheiten/${name}.cpp")
  file(WRITE "${einheit}" "#include \"${kopf}\"\n")
  list(APPEND einheiten "${einheit}")
endforeach()

set(fehler "")
foreach(compiler IN ITEMS "${GXX}" "${CLANGXX}")
  # One run of the compiler, each file its own translation unit.
  execute_process(COMMAND "${compiler}" -std=c++20 -Wall -Wextra -Wshadow -Wpedantic -Wconversion -Werror
                          -fsyntax-only "-I${wurzel}" ${einheiten}
    RESULT_VARIABLE status OUTPUT_VARIABLE ausgabe ERROR_VARIABLE ausgabe)
  if(NOT status EQUAL 0)
    string(APPEND fehler "${compiler}:\n${ausgabe}\n")
  endif()
endforeach()
if(fehler)
  message(FATAL_ERROR "installed headers that do not compile alone:\n${fehler}")
endif()
list(LENGTH kopfdateien anzahl)
message(STATUS "${anzahl} headers, each alone, with ${GXX} and ${CLANGXX}")
