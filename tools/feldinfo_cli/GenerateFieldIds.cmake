# Writes the definition of fieldIdsOfTheData() (FieldIds.h) from the
# field ids of the data's field list, as cmake/FeldstammData.cmake reads
# them, so that feldinfo asks about the fields of the data it was built with
# without including the plug-in's headers.
#   cmake -DFIELD_LIST=<data/FeldListe.h> -DDEST=<.cpp to write> -P GenerateFieldIds.cmake
# A field id that is not letters, digits and underscores stops the build
# (the data check names its row).
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/FeldstammData.cmake")
get_filename_component(data_dir "${FIELD_LIST}" DIRECTORY)
feldstamm_read_data("${data_dir}")
set(name_list ${FELDSTAMM_FIELD_IDS})
foreach(name IN LISTS name_list)
  if(NOT name MATCHES "^[A-Za-z0-9_]+$")
    message(FATAL_ERROR "${FIELD_LIST}: field id '${name}' is not letters, digits and underscores")
  endif()
endforeach()

string(CONCAT content "// Written by tools/feldinfo_cli/GenerateFieldIds.cmake from data/FeldListe.h.\n"
  "#include \"tools/feldinfo_cli/FieldIds.h\"\n\n"
  "namespace feldstamm::feldinfo_cli {\nnamespace {\n\nconstexpr std::string_view feldkennungen[] = {\n")
foreach(name IN LISTS name_list)
  string(APPEND content "    \"${name}\",\n")
endforeach()
string(APPEND content "};\n\n}  // namespace\n\n"
  "std::span<const std::string_view> fieldIdsOfTheData() { return feldkennungen; }\n\n"
  "}  // namespace feldstamm::feldinfo_cli\n")

# Beside the target and renamed, so that a build never sees half a file.
file(WRITE "${DEST}.neu" "${content}")
file(RENAME "${DEST}.neu" "${DEST}")
