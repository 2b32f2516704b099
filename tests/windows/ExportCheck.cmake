# check_export_table(<objdump -p text> <c++filt> <result variable>)
#
# Checks what `objdump -p` tells about feldstamm.dll and sets the result
# variable to the list of faults found, one sentence each (empty: none):
# - a PE32 (Intel 80386) DLL that calls itself feldstamm.dll;
# - the three entry points exported under their plain names: no stdcall
#   suffix "@N", no leading underscore (nor on the C++ names);
# - the inline members of the host's plug-in and extension classes exported
#   by name, and nothing of the plug-in's own code (its tables, its service,
#   the value classes it carries for itself), and of the standard library
#   only the type information of the exceptions that the inline members
#   throw, which GCC exports with them: every other export belongs to those
#   classes;
# - the host's DLLs imported under their own names (not lib<name>.dll), and
#   the compiler's runtime imported as DLLs, shared with the host, not linked
#   in statically;
# - the start-up routine linked in: it is what imports DisableThreadLibraryCalls.

set(FELDSTAMM_ENTRY_POINTS
  kova_plugin_get_types
  kova_plugin_initialize
  PLUGIN_NAMESPACE_get_feldinfo_service_instance)

set(FELDSTAMM_IMPORTS
  kovautil.dll kovabasis.dll kovaplugin.dll
  libstdc++-6.dll libgcc_s_dw2-1.dll)

# The classes whose members, virtual tables and type information the plug-in
# exports besides its entry points.
set(FELDSTAMM_PLUGIN_CLASSES
  Bedingung Abhaengigkeit KovaPlugin KovaPluginV1 KovaErweiterung KovaServiceErweiterung
  KovaUaVzServiceErweiterung KovaFeldInfoDatenServiceErweiterung)

# The inline members the plug-in carries for the host, as c++filt prints them
# (ABI tags such as [abi:cxx11] removed).
set(FELDSTAMM_INLINE_MEMBERS
  "Bedingung::Bedingung(kova_plugin_bedingung_typ_t const&)"
  "Bedingung::Bedingung(Bedingung const&)"
  "Bedingung::operator=(Bedingung const&)"
  "Bedingung::getTyp() const"
  "Bedingung::~Bedingung()"
  "Abhaengigkeit::Abhaengigkeit(kova_plugin_abhaengigkeit_typ_t)"
  "Abhaengigkeit::Abhaengigkeit(Abhaengigkeit const&)"
  "Abhaengigkeit::operator=(Abhaengigkeit const&)"
  "Abhaengigkeit::getTyp() const"
  "Abhaengigkeit::operator==(Abhaengigkeit const&) const"
  "Abhaengigkeit::~Abhaengigkeit()"
  "KovaPlugin::getVersion() const"
  "KovaPlugin::getSharedLib() const"
  "KovaPlugin::getStatus() const"
  "KovaPlugin::isResident() const"
  "KovaPlugin::getName() const"
  "KovaPlugin::getProduktVersion() const"
  "KovaPlugin::getFileVersion() const"
  "KovaPlugin::getOnUnloadFuncName() const"
  "KovaPlugin::getOnLoadFuncName() const"
  "KovaPlugin::KovaPlugin(KovaPlugin const&)"
  "KovaPlugin::operator=(KovaPlugin const&)"
  "KovaPluginV1::listeErweiterungenTypen() const"
  "KovaPluginV1::KovaPluginV1(KovaPluginV1 const&)"
  "KovaPluginV1::operator=(KovaPluginV1 const&)"
  "KovaErweiterung::KovaErweiterung(tag_erweiterung_typ)"
  "KovaErweiterung::KovaErweiterung(KovaErweiterung const&)"
  "KovaErweiterung::KovaErweiterung()"
  "KovaErweiterung::operator=(KovaErweiterung const&)"
  "KovaErweiterung::~KovaErweiterung()"
  "KovaErweiterung::getTyp() const"
  "KovaErweiterung::getPlugin() const"
  "KovaErweiterung::getAbhaengigkeiten() const"
  "KovaErweiterung::hatAbhaengigkeit(kova_plugin_abhaengigkeit_typ_t const&) const"
  "KovaErweiterung::istFlagGesetzt(kova_erweiterung_flag_t) const"
  "KovaErweiterung::istThreadSafe() const"
  "KovaErweiterung::needsCleanup() const"
  "KovaServiceErweiterung::getServiceFactoryName() const"
  "KovaServiceErweiterung::operator=(KovaServiceErweiterung const&)"
  "KovaServiceErweiterung::~KovaServiceErweiterung()"
  "KovaUaVzServiceErweiterung::getUnterfallArten() const"
  "KovaUaVzServiceErweiterung::getVeranlagungszeitraumUnterfallartMap() const"
  "KovaUaVzServiceErweiterung::getVeranlagungszeitraeumeFuerUnterfallArt(Unterfallart const&) const"
  "KovaUaVzServiceErweiterung::operator=(KovaUaVzServiceErweiterung const&)"
  "KovaFeldInfoDatenServiceErweiterung::operator=(KovaFeldInfoDatenServiceErweiterung const&)")

# The export names of the table "[Ordinal/Name Pointer] Table", in its order.
function(export_names text outcome)
  set(name_list)
  string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(\t\\[ *[0-9]+\\] [^\n]*\n)*" table_text "${text}")
  string(REGEX MATCHALL "\t\\[ *[0-9]+\\] [^\n]*" text_lines "${table_text}")
  foreach(text_line IN LISTS text_lines)
    string(REGEX REPLACE "^\t\\[ *[0-9]+\\] " "" name "${text_line}")
    list(APPEND name_list "${name}")
  endforeach()
  set(${outcome} "${name_list}" PARENT_SCOPE)
endfunction()

# The file header and the export directory: a PE32 DLL for Intel 80386 that
# calls itself feldstamm.dll.
function(check_file_kind text outcome)
  set(errors)
  if(NOT text MATCHES "file format pei-i386\n")
    list(APPEND errors "not a PE file for Intel 80386")
  endif()
  if(NOT text MATCHES "\nMagic\t+010b\t\\(PE32\\)\n")
    list(APPEND errors "not PE32")
  endif()
  # IMAGE_FILE_DLL in the file header's characteristics.
  if(text MATCHES "\nCharacteristics (0x[0-9a-fA-F]+)\n")
    math(EXPR dll_bit "${CMAKE_MATCH_1} & 0x2000")
  else()
    set(dll_bit 0)
  endif()
  if(dll_bit EQUAL 0)
    list(APPEND errors "not a DLL")
  endif()
  if(text MATCHES "\nName[ \t]+[0-9a-fA-F]+ ([^\n]*)\n")
    set(own_name "${CMAKE_MATCH_1}")
  else()
    set(own_name "(none)")
  endif()
  if(NOT own_name STREQUAL "feldstamm.dll")
    list(APPEND errors "export directory names ${own_name}, not feldstamm.dll")
  endif()
  set(${outcome} "${errors}" PARENT_SCOPE)
endfunction()

# The imports: the host's DLLs and the compiler's runtime, and
# DisableThreadLibraryCalls, which the start-up routine calls.
function(check_imports text outcome)
  set(errors)
  string(REGEX MATCHALL "\n\tDLL Name: [^\n]*" import_lines "${text}")
  string(REPLACE "\n\tDLL Name: " "" importe "${import_lines}")
  foreach(dll IN LISTS FELDSTAMM_IMPORTS)
    if(NOT dll IN_LIST importe)
      list(APPEND errors "does not import ${dll}")
    endif()
  endforeach()

  # The lines of KERNEL32.dll's import table, up to the blank line after it.
  string(REGEX MATCH "\n\tDLL Name: KERNEL32.dll\n([^\n]+\n)*" kernel32 "${text}")
  if(NOT kernel32 MATCHES "[ \t]DisableThreadLibraryCalls\n")
    list(APPEND errors "does not import DisableThreadLibraryCalls from KERNEL32.dll")
  endif()
  set(${outcome} "${errors}" PARENT_SCOPE)
endfunction()

# The exports: the entry points under their plain names, and of the C++
# names those of the host's classes and nothing else, every inline member
# among them.
function(check_exports text cxxfilt outcome)
  set(errors)
  export_names("${text}" name_list)
  if(name_list STREQUAL "")
    list(APPEND errors "exports nothing")
  endif()
  foreach(name IN LISTS FELDSTAMM_ENTRY_POINTS)
    if(NOT name IN_LIST name_list)
      list(APPEND errors "missing entry point ${name}")
    endif()
  endforeach()

  set(cxx_names)
  foreach(name IN LISTS name_list)
    if(name MATCHES "@" OR name MATCHES "^_($|[^Z])")
      list(APPEND errors "decorated export ${name}")
    elseif(name MATCHES "^_Z")
      list(APPEND cxx_names "${name}")
    elseif(NOT name IN_LIST FELDSTAMM_ENTRY_POINTS)
      list(APPEND errors "export outside the plug-in's interface: ${name}")
    endif()
  endforeach()

  set(readable)
  if(cxx_names)
    # -n: the names in the export table have no leading underscore to strip.
    execute_process(COMMAND "${cxxfilt}" -n ${cxx_names}
      OUTPUT_VARIABLE output RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      list(APPEND errors "${cxxfilt} failed (${status})")
    endif()
    string(REPLACE "[abi:cxx11]" "" output "${output}")
    string(REGEX REPLACE "\n$" "" output "${output}")
    # c++filt prints no semicolons; each line is one list element.
    string(REPLACE "\n" ";" readable "${output}")
  endif()

  string(JOIN "|" klassen ${FELDSTAMM_PLUGIN_CLASSES})
  set(lead "^((vtable|typeinfo|typeinfo name) for )?")
  foreach(name IN LISTS readable)
    if(name MATCHES "${lead}(${klassen})(::|$)")
      continue()
    endif()
    # GCC for Windows marks for export the type information that the exported
    # inline members use: std::out_of_range, which istFlagGesetzt throws, and
    # its bases.
    if(name MATCHES "^typeinfo for std::(exception|logic_error|out_of_range)$")
      continue()
    endif()
    list(APPEND errors "export outside the plug-in's interface: ${name}")
  endforeach()

  foreach(mitglied IN LISTS FELDSTAMM_INLINE_MEMBERS)
    if(NOT mitglied IN_LIST readable)
      list(APPEND errors "missing inline member ${mitglied}")
    endif()
  endforeach()
  set(${outcome} "${errors}" PARENT_SCOPE)
endfunction()

function(check_export_table text cxxfilt outcome)
  check_file_kind("${text}" kind_errors)
  check_imports("${text}" import_errors)
  check_exports("${text}" "${cxxfilt}" export_errors)
  set(${outcome} ${kind_errors} ${import_errors} ${export_errors} PARENT_SCOPE)
endfunction()
