# The years of the built-in data, read from data/Jahre.h, where they are
# written once: FELDSTAMM_FIRST_YEAR and FELDSTAMM_LAST_YEAR, for what the
# build writes about the data (the packages' descriptions) and for the tests
# of the year after the last. CMake configures anew when the file changes.
set(feldstamm_years_h "${PROJECT_SOURCE_DIR}/data/Jahre.h")
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${feldstamm_years_h}")
file(STRINGS "${feldstamm_years_h}" feldstamm_year_lines REGEX "^inline constexpr std::int32_t (erstes|letztes)Jahr = ")
foreach(line IN LISTS feldstamm_year_lines)
  if(line MATCHES "erstesJahr = ([0-9][0-9][0-9][0-9]);")
    set(FELDSTAMM_FIRST_YEAR ${CMAKE_MATCH_1})
  elseif(line MATCHES "letztesJahr = ([0-9][0-9][0-9][0-9]);")
    set(FELDSTAMM_LAST_YEAR ${CMAKE_MATCH_1})
  endif()
endforeach()
if(NOT FELDSTAMM_FIRST_YEAR OR NOT FELDSTAMM_LAST_YEAR)
  message(FATAL_ERROR "data/Jahre.h: no 'erstesJahr = YYYY;' and 'letztesJahr = YYYY;' found, "
                      "which the build reads for the packages' descriptions")
endif()
