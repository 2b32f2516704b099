# What the build writes about the built-in data, read once from its headers
# in data/: the one reader of their text, for the packages' descriptions,
# the tests' texts, the completion, feldinfo's field ids and the lines that
# the data check names. Included by the project, it reads data/ at configure
# time, and CMake configures anew when one of its four files changes;
# included by a script (cmake -P), it only defines the reader.
#
# feldstamm_read_data(DATA_DIR) sets in the caller's scope:
#   FELDSTAMM_FIRST_YEAR, FELDSTAMM_LAST_YEAR  erstesJahr, letztesJahr of Jahre.h
#   FELDSTAMM_YEARS            the years from the first to the last
#   FELDSTAMM_FORMS            the name of each form of Vordrucke.h, in its order
#   FELDSTAMM_FORM_LINES       the line of each form there
#   FELDSTAMM_SUBCASE_TYPES    the forms' sub-case types, ascending, once each
#   FELDSTAMM_FIELD_ROW_LINES  the line of each row of FeldListe.h's zeilen[]
#   FELDSTAMM_FIELD_IDS        the rows' field ids, in byte order, once each
#   FELDSTAMM_KENNZAHL_COUNT_LINES, FELDSTAMM_FIELD_COUNT_LINES
#                              the line of each count {YYYY, ...} of
#                              erwarteteKennzahlSaetze, erwarteteFeldEintraege
#                              of Anzahlen.h
# The rules of the values are the data check's (tools/data_check): this
# reader takes what the lines hold and stops only where it finds no data at
# all, naming what it looked for.
include_guard(GLOBAL)

# Stand-ins for ";", "[" and "]" in a line of a list.
string(ASCII 31 feldstamm_semicolon)
string(ASCII 29 feldstamm_open)
string(ASCII 30 feldstamm_close)

# The lines of a file as a list: a ";" of the text becomes
# ${feldstamm_semicolon}, and a bracket cannot join two lines.
function(feldstamm_file_lines file out)
  file(READ "${file}" text)
  string(REPLACE ";" "${feldstamm_semicolon}" text "${text}")
  string(REPLACE "[" "${feldstamm_open}" text "${text}")
  string(REPLACE "]" "${feldstamm_close}" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

function(feldstamm_read_data data_dir)
  # The years: "inline constexpr std::int32_t erstesJahr = 2002;"
  feldstamm_file_lines("${data_dir}/Jahre.h" lines)
  foreach(line IN LISTS lines)
    if(line MATCHES "^inline constexpr std::int32_t (erstes|letztes)Jahr = ([0-9][0-9][0-9][0-9])${feldstamm_semicolon}")
      set(${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
    endif()
  endforeach()
  if(NOT erstes OR NOT letztes)
    message(FATAL_ERROR "${data_dir}/Jahre.h: no 'inline constexpr std::int32_t erstesJahr = YYYY;' and "
                        "'... letztesJahr = YYYY;' found, which the build reads the data's years from")
  endif()
  set(years)
  if(erstes LESS_EQUAL letztes)
    foreach(year RANGE ${erstes} ${letztes})
      list(APPEND years ${year})
    endforeach()
  endif()

  # The forms: "inline constexpr Vordruck ust1h{"USt1H", 57, 57001, 1, 0};"
  feldstamm_file_lines("${data_dir}/Vordrucke.h" lines)
  set(forms)
  set(form_lines)
  set(subcase_types)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^inline constexpr Vordruck [A-Za-z0-9_]+ *{\"([^\"]*)\", *([0-9]+),")
      list(APPEND forms "${CMAKE_MATCH_1}")
      list(APPEND form_lines ${number})
      list(APPEND subcase_types ${CMAKE_MATCH_2})
    endif()
  endforeach()
  if(NOT forms)
    message(FATAL_ERROR "${data_dir}/Vordrucke.h: no form 'inline constexpr Vordruck NAME{\"TEXT\", UNTERFALLART, "
                        "...};' found, which the build reads the forms and sub-case types from")
  endif()
  list(REMOVE_DUPLICATES subcase_types)
  list(SORT subcase_types COMPARE NATURAL)

  # The rows: the lines of "inline constexpr Zeile zeilen[] = {" up to "};"
  # that begin with {"NAME",
  feldstamm_file_lines("${data_dir}/FeldListe.h" lines)
  set(ids)
  set(row_lines)
  set(number 0)
  set(inside FALSE)
  set(ended FALSE)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT inside)
      if(line MATCHES "^inline constexpr Zeile zeilen${feldstamm_open}${feldstamm_close} = {")
        set(inside TRUE)
      endif()
    elseif(line MATCHES "^}${feldstamm_semicolon}")
      set(ended TRUE)
      break()
    elseif(line MATCHES "^[ \t]*{[ \t]*\"([^\"\\]*)\"")
      list(APPEND ids "${CMAKE_MATCH_1}")
      list(APPEND row_lines ${number})
    endif()
  endforeach()
  if(NOT ended OR NOT row_lines)
    message(FATAL_ERROR "${data_dir}/FeldListe.h: no rows {\"NAME\", ...} between 'inline constexpr Zeile zeilen[] = {' "
                        "and '};' found, which the build reads the field ids from")
  endif()
  list(REMOVE_DUPLICATES ids)
  list(SORT ids COMPARE STRING)

  # The counts of each year: "{2002, 95}," several a line, from
  # "inline constexpr KennzahlAnzahl erwarteteKennzahlSaetze[] = {" to "};".
  feldstamm_file_lines("${data_dir}/Anzahlen.h" lines)
  set(erwarteteKennzahlSaetze)
  set(erwarteteFeldEintraege)
  set(array "")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^inline constexpr [A-Za-z]+ (erwarteteKennzahlSaetze|erwarteteFeldEintraege)${feldstamm_open}")
      set(array ${CMAKE_MATCH_1})
      string(REGEX REPLACE "^[^=]*=" "" line "${line}")
    endif()
    if(array)
      string(REGEX MATCHALL "{[ \t]*[0-9]+[ \t]*," entries "${line}")
      foreach(entry IN LISTS entries)
        list(APPEND ${array} ${number})
      endforeach()
      if(line MATCHES "}${feldstamm_semicolon}")
        set(array "")
      endif()
    endif()
  endforeach()

  set(FELDSTAMM_FIRST_YEAR ${erstes} PARENT_SCOPE)
  set(FELDSTAMM_LAST_YEAR ${letztes} PARENT_SCOPE)
  set(FELDSTAMM_YEARS "${years}" PARENT_SCOPE)
  set(FELDSTAMM_FORMS "${forms}" PARENT_SCOPE)
  set(FELDSTAMM_FORM_LINES "${form_lines}" PARENT_SCOPE)
  set(FELDSTAMM_SUBCASE_TYPES "${subcase_types}" PARENT_SCOPE)
  set(FELDSTAMM_FIELD_ROW_LINES "${row_lines}" PARENT_SCOPE)
  set(FELDSTAMM_FIELD_IDS "${ids}" PARENT_SCOPE)
  set(FELDSTAMM_KENNZAHL_COUNT_LINES "${erwarteteKennzahlSaetze}" PARENT_SCOPE)
  set(FELDSTAMM_FIELD_COUNT_LINES "${erwarteteFeldEintraege}" PARENT_SCOPE)
endfunction()

if(NOT CMAKE_SCRIPT_MODE_FILE)
  foreach(file IN ITEMS Jahre.h Vordrucke.h FeldListe.h Anzahlen.h)
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 "${PROJECT_SOURCE_DIR}/data/${file}")
  endforeach()
  feldstamm_read_data("${PROJECT_SOURCE_DIR}/data")
endif()
