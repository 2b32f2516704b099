# Run by cpack before it packs (CPACK_PROJECT_CONFIG_FILE, set in
# FeldstammReproduzierbar.cmake): the time of the source, which CPack writes
# as every file time of the .deb and the ZIP, so that a package rebuilt from
# the same source is the same byte for byte.
#
# SOURCE_DATE_EPOCH, when the caller sets it, is kept. Otherwise it is the
# time of the source as FeldstammQuellzeit.cmake finds it: the last commit's,
# or without git the newest source file's.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  return()
endif()

include("${CMAKE_CURRENT_LIST_DIR}/FeldstammQuellzeit.cmake")
feldstamm_quellzeit(feldstamm_quelldatum
  QUELLE "${CPACK_FELDSTAMM_QUELLORDNER}" BAUORDNER "${CPACK_FELDSTAMM_BAUORDNER}" GIT "${CPACK_FELDSTAMM_GIT}")
set(ENV{SOURCE_DATE_EPOCH} "${feldstamm_quelldatum}")
