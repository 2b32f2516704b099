# Writes the bash completion of both programs from its template
# (packaging/feldstamm.bash-completion.in), with the sub-case types and
# years of the built-in data, so that a tab never loads the plug-in to learn
# them:
#   @FELDSTAMM_SUBCASE_TYPES@  the sub-case type of each form of data/Vordrucke.h
#   @FELDSTAMM_YEARS@          erstesJahr to letztesJahr of data/Jahre.h
#
#   cmake -DTEMPLATE=<.in> -DYEARS=<data/Jahre.h> -DFORMS=<data/Vordrucke.h> -DDEST=<file to write>
#         -P GenerateCompletion.cmake
# A header this script cannot read stops the build, naming what it looked for.
cmake_minimum_required(VERSION 3.25)

file(READ "${YEARS}" text)
foreach(bound IN ITEMS erstesJahr letztesJahr)
  if(NOT text MATCHES "constexpr std::int32_t ${bound} = ([0-9][0-9][0-9][0-9]);")
    message(FATAL_ERROR "${YEARS}: no 'constexpr std::int32_t ${bound} = YYYY;' to read the years of the completion from")
  endif()
  set(${bound} "${CMAKE_MATCH_1}")
endforeach()
set(FELDSTAMM_YEARS)
foreach(year RANGE ${erstesJahr} ${letztesJahr})
  list(APPEND FELDSTAMM_YEARS ${year})
endforeach()
list(JOIN FELDSTAMM_YEARS " " FELDSTAMM_YEARS)

# Each form: inline constexpr Vordruck NAME{"TEXT", UNTERFALLART, ...};
file(READ "${FORMS}" text)
string(REGEX MATCHALL "constexpr Vordruck [A-Za-z0-9_]+{\"[^\"]*\", *[0-9]+," forms "${text}")
if(NOT forms)
  message(FATAL_ERROR "${FORMS}: no form 'constexpr Vordruck NAME{\"TEXT\", UNTERFALLART, ...}' to read the "
    "sub-case types of the completion from")
endif()
set(FELDSTAMM_SUBCASE_TYPES)
foreach(form IN LISTS forms)
  string(REGEX REPLACE ".*, *([0-9]+),$" "\\1" number "${form}")
  list(APPEND FELDSTAMM_SUBCASE_TYPES ${number})
endforeach()
list(REMOVE_DUPLICATES FELDSTAMM_SUBCASE_TYPES)
list(SORT FELDSTAMM_SUBCASE_TYPES COMPARE NATURAL)
list(JOIN FELDSTAMM_SUBCASE_TYPES " " FELDSTAMM_SUBCASE_TYPES)

# Beside the target and renamed, so that a build never sees half a file.
configure_file("${TEMPLATE}" "${DEST}.new" @ONLY)
file(RENAME "${DEST}.new" "${DEST}")
