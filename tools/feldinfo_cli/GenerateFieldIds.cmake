# Writes the definition of fieldIdsOfTheData() (FieldIds.h) from the
# names of the data's field list, so that feldinfo asks about the fields of
# the data it was built with without including the plug-in's headers.
#   cmake -DFIELD_LIST=<data/FeldListe.h> -DDEST=<.cpp to write> -P GenerateFieldIds.cmake
# Every row of the list begins with {"NAME", ; a name is letters, digits and
# underscores. A list this script cannot read stops the build.
cmake_minimum_required(VERSION 3.25)

file(READ "${FIELD_LIST}" text)
string(FIND "${text}" "zeilen[] = {" anfang)
if(anfang EQUAL -1)
  message(FATAL_ERROR "${FIELD_LIST}: no 'zeilen[] = {' to read the field ids from")
endif()
string(SUBSTRING "${text}" ${anfang} -1 text)
string(FIND "${text}" "\n};" ende)
if(ende EQUAL -1)
  message(FATAL_ERROR "${FIELD_LIST}: the list of rows has no end '};'")
endif()
string(SUBSTRING "${text}" 0 ${ende} text)
string(REGEX MATCHALL "\n[ \t]*{[ \t]*\"[^\"]*\"" zeilen "${text}")

set(namen)
foreach(zeile IN LISTS zeilen)
  string(REGEX REPLACE "^\n[ \t]*{[ \t]*\"([^\"]*)\"$" "\\1" name "${zeile}")
  if(NOT name MATCHES "^[A-Za-z0-9_]+$")
    message(FATAL_ERROR "${FIELD_LIST}: field id '${name}' is not letters, digits and underscores")
  endif()
  list(APPEND namen "${name}")
endforeach()
if(NOT namen)
  message(FATAL_ERROR "${FIELD_LIST}: no rows {\"NAME\", ...} found")
endif()
list(REMOVE_DUPLICATES namen)
list(SORT namen COMPARE STRING)

string(CONCAT inhalt "// Written by tools/feldinfo_cli/GenerateFieldIds.cmake from data/FeldListe.h.\n"
  "#include \"tools/feldinfo_cli/FieldIds.h\"\n\n"
  "namespace feldstamm::feldinfo_cli {\nnamespace {\n\nconstexpr std::string_view feldkennungen[] = {\n")
foreach(name IN LISTS namen)
  string(APPEND inhalt "    \"${name}\",\n")
endforeach()
string(APPEND inhalt "};\n\n}  // namespace\n\n"
  "std::span<const std::string_view> fieldIdsOfTheData() { return feldkennungen; }\n\n"
  "}  // namespace feldstamm::feldinfo_cli\n")

# Beside the target and renamed, so that a build never sees half a file.
file(WRITE "${DEST}.neu" "${inhalt}")
file(RENAME "${DEST}.neu" "${DEST}")
