# A copy of the sources in a folder named with a space, quotes, $, (, ), &,
# command substitutions and the other characters that CMake and Ninja accept
# in a path, configured with the release preset; the manual pages, the data
# check, the completion and the documents built there. Nothing of the name is
# run (no file PWNED appears), and the pages are those of the build at BUILD.
#
#   cmake -DSOURCE=<source tree> -DBUILD=<release build tree> -DDEST=<scratch folder> [-DJOBS=<n>]
#         -P OddFolderTest.cmake
#
# CMake itself refuses ; (its list separator), # < > (in a custom command's
# output), " [ ] and \ in a path, and Ninja |.
cmake_minimum_required(VERSION 3.25)

set(name [=[x $(touch PWNED) `touch PWNED` y'&!*{}~=%^@+,: ü]=])
set(copy "${DEST}/${name}")
file(REMOVE_RECURSE "${DEST}")
file(MAKE_DIRECTORY "${copy}")
# The sources without their build trees and the repository (no source file
# is named either).
file(COPY "${SOURCE}/" DESTINATION "${copy}" PATTERN ".git" EXCLUDE PATTERN "build" EXCLUDE)

function(run what)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${copy}"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} in the folder '${copy}' failed (${status}):\n${output}")
  endif()
endfunction()
if(NOT JOBS)
  set(JOBS 4)
endif()
run("cmake --preset release" "${CMAKE_COMMAND}" --preset release)
run("the build" "${CMAKE_COMMAND}" --build --preset release -j ${JOBS}
  --target feldstamm_manual feldstamm_data_checked feldstamm_completion feldstamm_documents)

# A shell that ran the name's `touch PWNED` made that file in its own folder,
# somewhere in the copy or its build.
file(GLOB_RECURSE made_files LIST_DIRECTORIES false "${DEST}/*")
foreach(file IN LISTS made_files)
  cmake_path(GET file FILENAME file_name)
  if(file_name STREQUAL "PWNED")
    message(FATAL_ERROR "the build ran part of the folder's name as shell code: ${file}")
  endif()
endforeach()
foreach(page IN ITEMS feldinfo.1 feldpflege.1)
  file(READ "${copy}/build/release/man/${page}" made HEX)
  file(READ "${BUILD}/man/${page}" expected HEX)
  if(NOT made STREQUAL expected)
    message(FATAL_ERROR "the page ${page} made in '${copy}' differs from ${BUILD}/man/${page}")
  endif()
endforeach()
