# A Windows host built from the Windows ZIP alone: cpack makes the ZIP of
# this build, the example host in it (examples/) is cross-built with its
# toolchain file against its CMake package (with the posix compiler and with
# the win32 one) and by hand with its pkg-config file, and each runs under
# Wine with the ZIP's DLLs (the host's libraries, the plug-in, the compiler's
# runtime) beside it; what the kit's CMake package refuses is refused.
# Every link of the pages in the ZIP resolves there.
#
#   cmake -DBUILD=<build tree> -DSOURCE=<source tree> -DDEST=<scratch folder> -DCPACK=<cpack>
#         -DGENERATOR=<generator> -DWINE=<wine command> -P WindowsKitTest.cmake
cmake_minimum_required(VERSION 3.25)
include("${SOURCE}/tests/install/FirstHostAnswers.cmake")
include("${SOURCE}/tests/docs/DocLinks.cmake")

file(REMOVE_RECURSE "${DEST}")
file(MAKE_DIRECTORY "${DEST}/kit")
execute_process(COMMAND "${CPACK}" --config "${BUILD}/CPackConfig.cmake" -G ZIP -B "${DEST}/zip"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack -G ZIP failed (${status}):\n${output}")
endif()
file(GLOB zip "${DEST}/zip/*.zip")
list(LENGTH zip count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} ZIPs instead of one: ${zip}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${zip}" WORKING_DIRECTORY "${DEST}/kit"
  COMMAND_ERROR_IS_FATAL ANY)
file(GLOB kit LIST_DIRECTORIES true "${DEST}/kit/*")
list(LENGTH kit count)
if(NOT count EQUAL 1 OR NOT IS_DIRECTORY "${kit}")
  message(FATAL_ERROR "the ZIP holds ${kit}, not one folder")
endif()
check_doc_links("${kit}")

# The kit's own example, with the kit's own toolchain file.
set(toolchain "${kit}/cmake/toolchains/mingw-i686.cmake")
foreach(file IN ITEMS "${toolchain}" "${kit}/examples/FirstHost.cpp" "${kit}/examples/CMakeLists.txt"
                      "${kit}/lib/pkgconfig/feldstamm.pc" "${kit}/README.txt" "${kit}/README-feldstamm.txt")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "the ZIP holds no ${file}")
  endif()
endforeach()

# configure(<folder> <result variable> <output variable> <argument>...)
function(configure folder result_variable output_variable)
  execute_process(COMMAND "${CMAKE_COMMAND}" -G "${GENERATOR}" -S "${kit}/examples" -B "${folder}"
    "-DCMAKE_TOOLCHAIN_FILE=${toolchain}" -DCMAKE_BUILD_TYPE=Release "-Dfeldstamm_DIR=${kit}/lib/cmake/feldstamm"
    ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${result_variable} "${status}" PARENT_SCOPE)
  set(${output_variable} "${output}" PARENT_SCOPE)
endfunction()

# run_host(<name> <folder>): first_host.exe of that folder, with the kit's
# DLLs beside it, as Windows finds them, under Wine.
function(run_host name folder)
  file(GLOB dlls "${kit}/bin/*.dll")
  file(COPY ${dlls} DESTINATION "${folder}")
  execute_process(COMMAND ${WINE} "${folder}/first_host.exe" feldstamm.dll WORKING_DIRECTORY "${folder}"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 120)
  check_first_host("Windows kit, ${name}, under Wine" "${status}" "${output}" "${errors}")
endfunction()

# By CMake; also with Debian's plain compiler, of the win32 thread model,
# which shares the kit's C++ objects (docs/deployment-and-abi.md).
foreach(name IN ITEMS posix win32)
  configure("${DEST}/bau-${name}" status output "-DCMAKE_CXX_COMPILER=i686-w64-mingw32-g++-${name}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the example host does not configure against the Windows kit (${name}):\n${output}")
  endif()
  file(STRINGS "${DEST}/bau-${name}/CMakeCache.txt" compiler REGEX "^CMAKE_CXX_COMPILER:")
  if(NOT compiler MATCHES "i686-w64-mingw32-g\\+\\+-${name}$")
    message(FATAL_ERROR "the example host is configured with ${compiler}, not i686-w64-mingw32-g++-${name}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${DEST}/bau-${name}"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the example host does not build against the Windows kit (${name}):\n${output}")
  endif()
  run_host("CMake, ${name}" "${DEST}/bau-${name}")
endforeach()

# By hand, with the flags of the kit's pkg-config file, as its README.txt says.
find_program(PKG_CONFIG pkg-config REQUIRED)
set(ENV{PKG_CONFIG_LIBDIR} "${kit}/lib/pkgconfig")
unset(ENV{PKG_CONFIG_PATH})
execute_process(COMMAND "${PKG_CONFIG}" --cflags --libs feldstamm
  RESULT_VARIABLE status OUTPUT_VARIABLE flags ERROR_VARIABLE errors OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pkg-config --cflags --libs feldstamm with the kit's file failed:\n${errors}")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
file(MAKE_DIRECTORY "${DEST}/by-hand")
execute_process(COMMAND i686-w64-mingw32-g++-posix -std=c++20 -shared-libgcc "${kit}/examples/FirstHost.cpp"
  -o "${DEST}/by-hand/first_host.exe" ${flags}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the example host does not build by hand with the kit's pkg-config flags ${flags}:\n${output}")
endif()
run_host("by hand" "${DEST}/by-hand")

# What the kit's CMake package refuses, each in one line that names the fix.
# Compilers of other exceptions or another version are stood in for by the
# kit's compiler with their macros: <name>|<its flags>|<what the line says>
set(refusals
  "old string ABI|-D_GLIBCXX_USE_CXX11_ABI=0|has the old C++ string ABI (_GLIBCXX_USE_CXX11_ABI=0)"
  "SEH exceptions|-D__SEH__|has SEH exceptions, not DWARF-2"
  "SJLJ exceptions|-D__USING_SJLJ_EXCEPTIONS__|has SJLJ exceptions, not DWARF-2"
  "GCC 13|-U__GNUC__ -D__GNUC__=13|is GNU 13, not GNU 12")
set(errors)
foreach(case IN LISTS refusals)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 flags)
  list(GET case 2 expected)
  set(compiler "${DEST}/compilers/${name}/i686-w64-mingw32-g++")
  file(WRITE "${compiler}" "#!/bin/sh\nexec i686-w64-mingw32-g++-posix ${flags} \"$@\"\n")
  file(CHMOD "${compiler}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  configure("${DEST}/refused-${name}" status output "-DCMAKE_CXX_COMPILER=${compiler}")
  string(REGEX MATCHALL "\n   feldstamm: [^\n]*" lines "${output}")
  list(LENGTH lines count)
  string(FIND "${lines}" "${expected}" position)
  string(FIND "${lines}" "-DCMAKE_CXX_COMPILER=i686-w64-mingw32-g++-posix" fix)
  if(status EQUAL 0 OR NOT count EQUAL 1 OR position EQUAL -1 OR fix EQUAL -1)
    string(APPEND errors "${name}: not refused in one line that says '${expected}' and names the fix:\n${output}\n")
  endif()
endforeach()
if(errors)
  message(FATAL_ERROR "${errors}")
endif()
