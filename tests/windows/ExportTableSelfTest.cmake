# The check of ExportCheck.cmake against faulty export tables: each case
# changes objdump's report of the built DLL in one way, and the check must
# find exactly the faults of that change.
#   cmake -DDLL=<feldstamm.dll> -DOBJDUMP=<objdump> -DCXXFILT=<c++filt> -P ExportTableSelfTest.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/ExportCheck.cmake")

execute_process(COMMAND "${OBJDUMP}" -p "${DLL}"
  OUTPUT_VARIABLE original RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed (${status})")
endif()

# Each case: a name, the text replaced in the report, its replacement, and the
# faults expected, separated by "|". (No text holds an unmatched bracket,
# which would join list elements.)
set(cases
  "stdcall suffix"
  " kova_plugin_initialize\n" " kova_plugin_initialize@4\n"
  "missing entry point kova_plugin_initialize|decorated export kova_plugin_initialize@4"

  "leading underscore on a C name"
  " kova_plugin_get_types\n" " _kova_plugin_get_types\n"
  "missing entry point kova_plugin_get_types|decorated export _kova_plugin_get_types"

  "leading underscore on a C++ name"
  " _ZNK10KovaPlugin7getNameEv\n" " __ZNK10KovaPlugin7getNameEv\n"
  "decorated export __ZNK10KovaPlugin7getNameEv|missing inline member KovaPlugin::getName() const"

  "missing factory"
  " PLUGIN_NAMESPACE_get_feldinfo_service_instance\n" " PLUGIN_NAMESPACE_get_feldinfo_service_instancf\n"
  "missing entry point PLUGIN_NAMESPACE_get_feldinfo_service_instance|export outside the plug-in's interface: PLUGIN_NAMESPACE_get_feldinfo_service_instancf"

  "the plug-in's own class exported"
  " _ZNK10KovaPlugin7getNameEv\n" " _ZNK10KovaPlugin7getNameEv\n\t[ 999] _ZN9feldstamm15FormularTabelleC1Ev\n"
  "export outside the plug-in's interface: feldstamm::FormularTabelle::FormularTabelle()"

  "a value class exported"
  " _ZNK10KovaPlugin7getNameEv\n" " _ZNK10KovaPlugin7getNameEv\n\t[ 999] _ZNK20VeranlagungszeitraumeqERKS_\n"
  "export outside the plug-in's interface: Veranlagungszeitraum::operator==(Veranlagungszeitraum const&) const"

  "a standard-library instantiation exported"
  " _ZNK10KovaPlugin7getNameEv\n" " _ZNK10KovaPlugin7getNameEv\n\t[ 999] _ZNSt7__cxx1110_List_baseI13AbhaengigkeitSaIS1_EE8_M_clearEv\n"
  "export outside the plug-in's interface: std::__cxx11::_List_base<Abhaengigkeit, std::allocator<Abhaengigkeit> >::_M_clear()"

  "the start-up routine exported"
  " _ZNK10KovaPlugin7getNameEv\n" " _ZNK10KovaPlugin7getNameEv\n\t[ 999] DllMain\n"
  "export outside the plug-in's interface: DllMain"

  "an inline member missing"
  " _ZNK10KovaPlugin7getNameEv\n" " _ZNK10KovaPlugin10getVersionEv\n"
  "missing inline member KovaPlugin::getName() const"

  "a host DLL with the lib prefix"
  "DLL Name: kovautil.dll\n" "DLL Name: libkovautil.dll\n"
  "does not import kovautil.dll"

  "the runtime linked statically"
  "DLL Name: libstdc++-6.dll\n" "DLL Name: KERNEL32.dll\n"
  "does not import libstdc++-6.dll"

  "no start-up routine of its own"
  " DisableThreadLibraryCalls\n" " DeleteCriticalSection\n"
  "does not import DisableThreadLibraryCalls from KERNEL32.dll"

  "a 64-bit file"
  "file format pei-i386\n" "file format pei-x86-64\n"
  "not a PE file for Intel 80386"

  "not a DLL"
  "\tDLL\n" "\n"
  "not a DLL"

  "the plug-in under another name"
  " feldstamm.dll\n" " libfeldstamm.dll\n"
  "export directory names libfeldstamm.dll, not feldstamm.dll")

check_export_table("${original}" "${CXXFILT}" errors)
if(errors)
  string(JOIN "\n  " listing ${errors})
  message(FATAL_ERROR "the built DLL itself fails the check:\n  ${listing}")
endif()

set(versagt)
list(LENGTH cases length)
math(EXPR last_one "${length} - 1")
foreach(i RANGE 0 ${last_one} 4)
  math(EXPR i_old "${i} + 1")
  math(EXPR i_new "${i} + 2")
  math(EXPR i_expected "${i} + 3")
  list(GET cases ${i} name)
  list(GET cases ${i_old} old)
  list(GET cases ${i_new} new)
  list(GET cases ${i_expected} expected_value)
  string(FIND "${original}" "${old}" position)
  if(position EQUAL -1)
    list(APPEND versagt "${name}: the report has no '${old}' to change")
    continue()
  endif()
  # The characteristics' "DLL" line changes together with their value.
  string(REPLACE "${old}" "${new}" text "${original}")
  if(name STREQUAL "not a DLL")
    string(REGEX REPLACE "\nCharacteristics 0x[0-9a-fA-F]+\n" "\nCharacteristics 0x0106\n" text "${text}")
  endif()
  check_export_table("${text}" "${CXXFILT}" gefunden)
  string(REPLACE "|" ";" expected_value "${expected_value}")
  list(SORT gefunden)
  list(SORT expected_value)
  if(NOT gefunden STREQUAL expected_value)
    string(REPLACE ";" "\n      " found_text "${gefunden}")
    string(REPLACE ";" "\n      " expected_text "${expected_value}")
    list(APPEND versagt "${name}:\n    expected\n      ${expected_text}\n    found\n      ${found_text}")
  endif()
endforeach()

if(versagt)
  string(JOIN "\n  " listing ${versagt})
  message(FATAL_ERROR "the export check misjudges:\n  ${listing}")
endif()
math(EXPR count "${length} / 4")
message(STATUS "the export check finds the faults of all ${count} faulty tables")
