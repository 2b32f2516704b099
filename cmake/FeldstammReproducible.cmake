# Builds that reproduce bit for bit: one source gives the same shipped files
# (the plug-in, the host's libraries, both programs, the .deb, the Windows
# DLLs and programs and the ZIP) whatever folder it is built in and whenever.
# scripts/check-reproducible builds twice and compares.
#
#   feldstamm_reproducible(<target>)   called by feldstamm_target_defaults
#
# What would differ otherwise, and what keeps it out:
#   - In a build with debug information or assertions the source and build
#     folders reach the objects through the debug information and __FILE__,
#     and the build ID, which the linker computes over all of it, stays in
#     the stripped file. Both are mapped to "." (-ffile-prefix-map), so that
#     a file is named by its path from the root, as the includes name it
#     ("./tables/Feld.cpp"); a debugger finds the sources when started in the
#     source folder (gdb: "directory <source folder>" from elsewhere).
#   - The RUNPATH that a build-tree file gets names the build folder. The
#     installation overwrites it with the shorter installed one in place and
#     leaves the string table as long as it was, so the length of the build
#     folder's name stayed in every installed library and program and moved
#     everything after it. Built relative to the file ($ORIGIN) it is the
#     same in every folder.
#   - The mingw linker writes the time of the link into each PE header.
#   - The packages' file times come from SOURCE_DATE_EPOCH, which CPack reads
#     for the .deb and the ZIP; FeldstammSourceDateEpoch.cmake sets it for each
#     cpack run (see there) unless it is set already.
#   - The packages' modes of folders and members follow the umask, and the
#     ZIP's order, local times and user ids follow the build machine:
#     FeldstammPackageModes.cmake and FeldstammPackageFixup.cmake, which
#     cpack runs before and after it packs, set them (see there).
include_guard(GLOBAL)

function(feldstamm_reproducible target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    # The build folder last: it may lie inside the source folder, and the
    # compilers take the last matching map (GCC) or the longest (clang 14).
    target_compile_options(${target} PRIVATE
      "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
      "-ffile-prefix-map=${PROJECT_BINARY_DIR}=.")
  endif()
  get_target_property(kind ${target} TYPE)
  if(kind MATCHES "^(SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
    set_target_properties(${target} PROPERTIES BUILD_RPATH_USE_ORIGIN ON)
    if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_link_options(${target} PRIVATE "LINKER:--no-insert-timestamp")
    endif()
  endif()
endfunction()

# The scripts that cpack runs, and what they need: the source folder and git
# to find the time of the source. include(CPack) in FeldstammInstall.cmake
# writes them into CPackConfig.cmake.
find_package(Git QUIET)
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/cpack/FeldstammSourceDateEpoch.cmake")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/cpack/FeldstammPackageModes.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/cpack/FeldstammPackageFixup.cmake")
set(CPACK_FELDSTAMM_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_FELDSTAMM_BINARY_DIR "${PROJECT_BINARY_DIR}")
set(CPACK_FELDSTAMM_GIT "${GIT_EXECUTABLE}")
