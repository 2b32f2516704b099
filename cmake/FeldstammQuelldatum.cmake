# Run by cpack before it packs (CPACK_PROJECT_CONFIG_FILE, set in
# FeldstammReproduzierbar.cmake): the time of the source, which CPack writes
# as every file time of the .deb and the ZIP, so that a package rebuilt from
# the same source is the same byte for byte.
#
# SOURCE_DATE_EPOCH, when the caller sets it, is kept. Otherwise it is the
# time of the last commit (git log -1 --format=%ct) when the source folder is
# the top of a git work tree; without git, the modification time of the
# newest source file (in a tree unpacked from "git archive" every file
# carries the commit's time).
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  return()
endif()

set(feldstamm_quelldatum "")
if(CPACK_FELDSTAMM_GIT)
  execute_process(
    COMMAND "${CPACK_FELDSTAMM_GIT}" -C "${CPACK_FELDSTAMM_QUELLORDNER}" rev-parse --show-toplevel
    OUTPUT_VARIABLE feldstamm_arbeitsbaum OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE feldstamm_git_ergebnis ERROR_QUIET)
  # The folder must be the work tree's top, not a folder inside another one.
  if(feldstamm_git_ergebnis EQUAL 0)
    file(REAL_PATH "${feldstamm_arbeitsbaum}" feldstamm_arbeitsbaum)
    file(REAL_PATH "${CPACK_FELDSTAMM_QUELLORDNER}" feldstamm_quelle)
    if(feldstamm_arbeitsbaum STREQUAL feldstamm_quelle)
      execute_process(
        COMMAND "${CPACK_FELDSTAMM_GIT}" -C "${CPACK_FELDSTAMM_QUELLORDNER}" log -1 --format=%ct
        OUTPUT_VARIABLE feldstamm_quelldatum OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE feldstamm_git_ergebnis ERROR_QUIET)
      if(NOT feldstamm_git_ergebnis EQUAL 0)
        set(feldstamm_quelldatum "")
      endif()
    endif()
  endif()
endif()

if(NOT feldstamm_quelldatum MATCHES "^[0-9]+$")
  # The newest file of the source, leaving out git's folder and the build trees.
  set(feldstamm_quelldatum 0)
  file(GLOB feldstamm_eintraege LIST_DIRECTORIES true "${CPACK_FELDSTAMM_QUELLORDNER}/*")
  foreach(feldstamm_eintrag IN LISTS feldstamm_eintraege)
    cmake_path(GET feldstamm_eintrag FILENAME feldstamm_name)
    if(feldstamm_name STREQUAL ".git" OR feldstamm_name STREQUAL "build"
       OR feldstamm_eintrag STREQUAL CPACK_FELDSTAMM_BAUORDNER)
      continue()
    endif()
    if(IS_DIRECTORY "${feldstamm_eintrag}")
      file(GLOB_RECURSE feldstamm_dateien "${feldstamm_eintrag}/*")
    else()
      set(feldstamm_dateien "${feldstamm_eintrag}")
    endif()
    foreach(feldstamm_datei IN LISTS feldstamm_dateien)
      file(TIMESTAMP "${feldstamm_datei}" feldstamm_zeit "%s" UTC)
      if(feldstamm_zeit GREATER feldstamm_quelldatum)
        set(feldstamm_quelldatum "${feldstamm_zeit}")
      endif()
    endforeach()
  endforeach()
  message(STATUS "No git history in ${CPACK_FELDSTAMM_QUELLORDNER}: the packages' file times are those of its newest file")
endif()

set(ENV{SOURCE_DATE_EPOCH} "${feldstamm_quelldatum}")
