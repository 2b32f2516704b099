# What a host's compiler must share with the one that built the libraries to
# pass C++ objects across them (docs/deployment-and-abi.md): read once from
# the build's compiler, written into the CMake package, and read again from a
# host's compiler by the package (feldstammConfig.cmake), which refuses a
# host whose compiler differs.
#
# feldstamm_compiler_facts(<prefix>) sets, for CMAKE_CXX_COMPILER with
# CMAKE_CXX_FLAGS (and those of CMAKE_BUILD_TYPE):
#   <prefix>_ID          GNU, Clang, MSVC, ... (CMAKE_CXX_COMPILER_ID)
#   <prefix>_MAJOR       the major version
#   <prefix>_TARGET      the target it compiles for (i686-w64-mingw32)
#   <prefix>_STDLIB      libstdc++, libc++ or unknown
#   <prefix>_STRING_ABI  cxx11, or old (_GLIBCXX_USE_CXX11_ABI=0)
#   <prefix>_EXCEPTIONS  DWARF-2, SJLJ or SEH
include_guard(GLOBAL)

function(feldstamm_compiler_facts prefix)
  string(REGEX MATCH "^[0-9]+" major "${CMAKE_CXX_COMPILER_VERSION}")
  set(flags "${CMAKE_CXX_FLAGS}")
  if(CMAKE_BUILD_TYPE)
    string(TOUPPER "${CMAKE_BUILD_TYPE}" type)
    string(APPEND flags " ${CMAKE_CXX_FLAGS_${type}}")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  if(CMAKE_CXX_COMPILER_TARGET)
    list(APPEND flags "--target=${CMAKE_CXX_COMPILER_TARGET}")
  endif()
  set(probe "${CMAKE_BINARY_DIR}/CMakeFiles/feldstamm_compiler_facts.cpp")
  file(WRITE "${probe}" [=[
#include <string>
#if defined(_LIBCPP_VERSION)
feldstamm_stdlib=libc++
#elif defined(__GLIBCXX__)
feldstamm_stdlib=libstdc++
#else
feldstamm_stdlib=unknown
#endif
#if defined(_GLIBCXX_USE_CXX11_ABI) && !_GLIBCXX_USE_CXX11_ABI
feldstamm_string_abi=old
#else
feldstamm_string_abi=cxx11
#endif
#if defined(__USING_SJLJ_EXCEPTIONS__)
feldstamm_exceptions=SJLJ
#elif defined(__SEH__)
feldstamm_exceptions=SEH
#else
feldstamm_exceptions=DWARF-2
#endif
]=])
  set(stdlib unknown)
  set(string_abi cxx11)
  set(exceptions unknown)
  set(target unknown)
  execute_process(COMMAND "${CMAKE_CXX_COMPILER}" ${flags} -v -E -P "${probe}"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE verbose)
  if(status EQUAL 0)
    foreach(fact IN ITEMS stdlib string_abi exceptions)
      if(output MATCHES "feldstamm_${fact}=([^ \n]+)")
        set(${fact} "${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endif()
  if(verbose MATCHES "\nTarget: ([^ \n]+)")
    set(target "${CMAKE_MATCH_1}")
  endif()
  set(${prefix}_ID "${CMAKE_CXX_COMPILER_ID}" PARENT_SCOPE)
  set(${prefix}_MAJOR "${major}" PARENT_SCOPE)
  set(${prefix}_TARGET "${target}" PARENT_SCOPE)
  set(${prefix}_STDLIB "${stdlib}" PARENT_SCOPE)
  set(${prefix}_STRING_ABI "${string_abi}" PARENT_SCOPE)
  set(${prefix}_EXCEPTIONS "${exceptions}" PARENT_SCOPE)
endfunction()

# feldstamm_compiler_refusal(<variable> <kit prefix> <host prefix> <fix> <windows>)
# The one line that says how the host's compiler differs from the kit's and
# what to do (<fix>), or
# nothing when it does not in what matters: on Windows the compiler (GCC for
# the same target, the same major version: its libstdc++-6.dll), its
# exceptions and the string ABI; on Linux the standard library and the
# string ABI.
function(feldstamm_compiler_refusal variable kit host fix windows)
  set(differences)
  if(windows)
    if(NOT ${host}_ID STREQUAL ${kit}_ID OR NOT ${host}_TARGET STREQUAL ${kit}_TARGET)
      list(APPEND differences "is ${${host}_ID} for ${${host}_TARGET}, not ${${kit}_ID} for ${${kit}_TARGET}")
    elseif(NOT ${host}_MAJOR STREQUAL ${kit}_MAJOR)
      list(APPEND differences "is ${${host}_ID} ${${host}_MAJOR}, not ${${kit}_ID} ${${kit}_MAJOR}")
    endif()
    if(NOT ${host}_EXCEPTIONS STREQUAL ${kit}_EXCEPTIONS)
      list(APPEND differences "has ${${host}_EXCEPTIONS} exceptions, not ${${kit}_EXCEPTIONS}")
    endif()
  elseif(NOT ${host}_STDLIB STREQUAL ${kit}_STDLIB)
    list(APPEND differences "uses ${${host}_STDLIB}, not ${${kit}_STDLIB}")
  endif()
  if(NOT ${host}_STRING_ABI STREQUAL ${kit}_STRING_ABI)
    list(APPEND differences "has the old C++ string ABI (_GLIBCXX_USE_CXX11_ABI=0), not the C++11 one")
  endif()
  if(NOT differences)
    set(${variable} "" PARENT_SCOPE)
    return()
  endif()
  list(JOIN differences ", " differences)
  # A leading space keeps CMake from folding the line.
  set(${variable} " feldstamm: the compiler ${CMAKE_CXX_COMPILER} ${differences}: ${fix} (docs/deployment-and-abi.md)" PARENT_SCOPE)
endfunction()
