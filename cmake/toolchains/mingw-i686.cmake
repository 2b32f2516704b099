# Cross build for 32-bit Windows with Debian's mingw-w64 (g++-mingw-w64-i686),
# tests run under Wine (wine32).
#
#   cmake --preset windows
#
# The plain i686-w64-mingw32-g++ uses the win32 thread model, with which
# GoogleTest does not build; the -posix compilers use winpthreads.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(FELDSTAMM_MINGW_TRIPLET i686-w64-mingw32)
# Unless a compiler is given (-DCMAKE_CXX_COMPILER=...).
if(NOT DEFINED CMAKE_C_COMPILER)
  set(CMAKE_C_COMPILER ${FELDSTAMM_MINGW_TRIPLET}-gcc-posix)
endif()
if(NOT DEFINED CMAKE_CXX_COMPILER)
  set(CMAKE_CXX_COMPILER ${FELDSTAMM_MINGW_TRIPLET}-g++-posix)
endif()
set(CMAKE_RC_COMPILER ${FELDSTAMM_MINGW_TRIPLET}-windres)

# The compiler's runtime is linked as DLLs everywhere (see ../MinGWRuntime.cmake);
# libstdc++ is by default, libgcc is asked for.
set(CMAKE_EXE_LINKER_FLAGS_INIT -shared-libgcc)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -shared-libgcc)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -shared-libgcc)

# Libraries, headers and package configurations come from the cross prefix
# only; programs (objdump, wrestool, wine) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${FELDSTAMM_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The header-only packages (nlohmann-json, CLI11) are installed for the build
# machine, in /usr/include beside glibc's headers, which must not reach the
# Windows compiler. A prefix in the build tree offers just those two: their
# headers by symbolic link, their CMake configurations copied, which find
# their headers relative to where they lie.
if(NOT CMAKE_IN_TRY_COMPILE)
  set(feldstamm_header_prefix "${CMAKE_BINARY_DIR}/header-prefix")
  foreach(packaging IN ITEMS "nlohmann;nlohmann_json" "CLI;CLI11")
    list(GET packaging 0 header_folder)
    list(GET packaging 1 configuration)
    if(EXISTS "/usr/include/${header_folder}" AND EXISTS "/usr/share/cmake/${configuration}")
      file(MAKE_DIRECTORY "${feldstamm_header_prefix}/usr/include" "${feldstamm_header_prefix}/usr/share/cmake")
      file(CREATE_LINK "/usr/include/${header_folder}" "${feldstamm_header_prefix}/usr/include/${header_folder}" SYMBOLIC)
      file(COPY "/usr/share/cmake/${configuration}" DESTINATION "${feldstamm_header_prefix}/usr/share/cmake")
    endif()
  endforeach()
  list(APPEND CMAKE_FIND_ROOT_PATH "${feldstamm_header_prefix}")
endif()

# Test programs run under Wine, also for GoogleTest's test discovery, each
# with the same environment: a 32-bit Wine prefix of this build tree, without
# the prompts to install Mono and Gecko. WINEDEBUG leaves out the fixme lines and
# the window drivers' complaints (winediag, systray) without a display, not
# all (-all), which would also hide the message about a DLL that cannot be found.
# cmake/scripts/WineEnvironment.cmake prepares the prefix before CTest runs the tests.
find_program(FELDSTAMM_WINE wine)
if(FELDSTAMM_WINE)
  set(FELDSTAMM_WINE_ENVIRONMENT
    "WINEPREFIX=${CMAKE_BINARY_DIR}/wine"
    WINEARCH=win32
    WINEDEBUG=fixme-all,-winediag,-systray
    "WINEDLLOVERRIDES=mscoree,mshtml=")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env ${FELDSTAMM_WINE_ENVIRONMENT} ${FELDSTAMM_WINE})
endif()
