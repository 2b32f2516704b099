# What cmake/FeldstammData.cmake reads from a small data set in the layout of
# data/: the years, the forms with their lines and sub-case types, the line of
# each row and count, the field ids; and what stops it.
#   cmake -DMODULE=<cmake/FeldstammData.cmake> -DDEST=<scratch folder> -P FeldstammDataTest.cmake
cmake_minimum_required(VERSION 3.25)
include("${MODULE}")
# Run again by itself with -DREAD=<folder>: only the reading, for a case
# that must stop it.
if(DEFINED READ)
  feldstamm_read_data("${READ}")
  return()
endif()

set(failures "")
function(expect what actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    set(failures "${failures}${what}: '${actual}' instead of '${expected}'\n" PARENT_SCOPE)
  endif()
endfunction()

# Writes a small data set to ${DEST}/<name>.
function(write_data_set name)
  set(dir "${DEST}/${name}")
  file(REMOVE_RECURSE "${dir}")
  file(WRITE "${dir}/Jahre.h" "#pragma once
// erstesJahr = 1999; in a comment is not read
inline constexpr std::int32_t erstesJahr = 2002;
inline constexpr std::int32_t letztesJahr = 2004;
")
  file(WRITE "${dir}/Vordrucke.h" "#pragma once

inline constexpr Vordruck ust1h{\"USt1H\", 57, 57001, 1, 0};
inline constexpr Vordruck ust1a{\"UST1A\", 58, 58001, 1, 0};
inline constexpr Vordruck vordrucke[] = {ust1h, ust1a};
")
  file(WRITE "${dir}/FeldListe.h" "// name, ...; a comment
inline constexpr Zeile zeilen[] = {
    {\"10\", \"1\", \"10\", 'J', 0, \"1\", erstesJahr, letztesJahr, Auf::beiden},

    // a comment between the rows
    {\"09\", \"1\", \"9\", 'C', 1, \"95\", erstesJahr, 2003, Auf::beiden},
    {\"09\", \"1\", \"9\", 'C', 1, \"96\", 2004, letztesJahr, Auf::beiden},
    {\"5O\", \"1\", \"51\", 'N', 0, \"13\", erstesJahr, letztesJahr, Auf::ust1a},
};
inline constexpr Zeile andere[] = {
    {\"99\", \"1\", \"99\", 'N', 0, \"13\", erstesJahr, letztesJahr, Auf::ust1a},
};
")
  file(WRITE "${dir}/Anzahlen.h" "#pragma once
inline constexpr KennzahlAnzahl erwarteteKennzahlSaetze[] = {
    {2002, 3}, {2003, 3},
    { 2004 , 3},
};
inline constexpr FeldAnzahl erwarteteFeldEintraege[] = {{2002, 3, 2}, {2003, 3, 2},
    {2004, 3, 2}};
inline constexpr std::int32_t erwarteteKennzahlPool = 4;
")
endfunction()

# A data set as the files have it: every fact, and the lines as they stand.
write_data_set(read)
feldstamm_read_data("${DEST}/read")
expect("first year" "${FELDSTAMM_FIRST_YEAR}" "2002")
expect("last year" "${FELDSTAMM_LAST_YEAR}" "2004")
expect("years" "${FELDSTAMM_YEARS}" "2002;2003;2004")
expect("forms" "${FELDSTAMM_FORMS}" "USt1H;UST1A")
expect("form lines" "${FELDSTAMM_FORM_LINES}" "3;4")
expect("sub-case types" "${FELDSTAMM_SUBCASE_TYPES}" "57;58")
expect("row lines" "${FELDSTAMM_FIELD_ROW_LINES}" "3;6;7;8")
expect("field ids" "${FELDSTAMM_FIELD_IDS}" "09;10;5O")
expect("Kennzahl count lines" "${FELDSTAMM_KENNZAHL_COUNT_LINES}" "3;3;4")
expect("field count lines" "${FELDSTAMM_FIELD_COUNT_LINES}" "6;6;7")

# A file that holds none of what the reader looks for stops it, naming the
# file and what it looked for.
function(expect_stop case file text said)
  write_data_set(${case})
  file(WRITE "${DEST}/${case}/${file}" "${text}")
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DMODULE=${MODULE}" "-DREAD=${DEST}/${case}" -P "${CMAKE_CURRENT_LIST_FILE}"
    RESULT_VARIABLE status ERROR_VARIABLE errors)
  string(REPLACE "\n" " " errors "${errors}")
  string(REGEX REPLACE "  +" " " errors "${errors}")
  string(FIND "${errors}" "${said}" at)
  if(status EQUAL 0 OR at EQUAL -1)
    set(failures "${failures}${case}: status ${status}, said: ${errors}\n" PARENT_SCOPE)
  endif()
endfunction()
expect_stop(no_years Jahre.h "// no years\n" "Jahre.h: no 'inline constexpr std::int32_t erstesJahr = YYYY;'")
expect_stop(no_forms Vordrucke.h "inline constexpr Vordruck vordrucke[] = {ust1h}\;\n"
  "Vordrucke.h: no form 'inline constexpr Vordruck NAME")
expect_stop(no_list FeldListe.h "inline constexpr Zeile andere[] = {\n    {\"09\"},\n}\;\n"
  "FeldListe.h: no rows {\"NAME\", ...} between")
expect_stop(no_end FeldListe.h "inline constexpr Zeile zeilen[] = {\n    {\"09\"},\n"
  "FeldListe.h: no rows {\"NAME\", ...} between")

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
