# Shared by the tests of the installed tree and of the Debian package.

# pruefe_dateien(<root> <expected file>...)
# The files below root, symbolic links included, are exactly those expected
# (paths relative to root).
function(pruefe_dateien wurzel)
  file(GLOB_RECURSE gefunden LIST_DIRECTORIES false RELATIVE "${wurzel}" "${wurzel}/*")
  list(SORT gefunden)
  set(erwartet ${ARGN})
  list(SORT erwartet)
  if(NOT gefunden STREQUAL erwartet)
    string(REPLACE ";" "\n  " gefunden "${gefunden}")
    string(REPLACE ";" "\n  " erwartet "${erwartet}")
    message(FATAL_ERROR "${wurzel} holds\n  ${gefunden}\ninstead of\n  ${erwartet}")
  endif()
endfunction()

# pruefe_registrierung(<feldinfo>)
# Runs `feldinfo --json register` from a new empty folder, so that neither the
# working folder nor the build tree can supply the plug-in, and checks what
# the plug-in registered.
function(pruefe_registrierung feldinfo)
  set(anderswo "${ZIEL}/anderswo")
  file(REMOVE_RECURSE "${anderswo}")
  file(MAKE_DIRECTORY "${anderswo}")
  execute_process(COMMAND "${feldinfo}" --json register
    WORKING_DIRECTORY "${anderswo}"
    RESULT_VARIABLE status OUTPUT_VARIABLE ausgabe ERROR_VARIABLE fehler)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${feldinfo} --json register: exit status ${status}\n${ausgabe}${fehler}")
  endif()
  set(erwartet
    "types 0=1"
    "produktVersion=11, 5, 10, 29969"
    "fileVersion=2010, 1, 28, 0"
    "extensions 0 serviceFactoryName=PLUGIN_NAMESPACE_get_feldinfo_service_instance"
    "extensions 0 unterfallarten 0 unterfallart=57"
    "extensions 0 unterfallarten 1 unterfallart=58"
    "extensions 0 unterfallarten 1 veranlagungszeitraeume 2=2010")
  foreach(paar IN LISTS erwartet)
    string(FIND "${paar}" "=" gleich)
    string(SUBSTRING "${paar}" 0 ${gleich} pfad)
    math(EXPR danach "${gleich} + 1")
    string(SUBSTRING "${paar}" ${danach} -1 wert)
    string(REPLACE " " ";" pfad "${pfad}")
    string(JSON gelesen ERROR_VARIABLE json_fehler GET "${ausgabe}" ${pfad})
    if(json_fehler OR NOT gelesen STREQUAL wert)
      message(FATAL_ERROR "${feldinfo} --json register: ${pfad} is '${gelesen}' ${json_fehler}, "
        "not '${wert}':\n${ausgabe}")
    endif()
  endforeach()
endfunction()

# pruefe_relative_runpaths(<objdump> <file>...)
# Every RUNPATH or RPATH of the files is relative to the file ($ORIGIN): no
# installed file looks into the build tree or a fixed prefix.
function(pruefe_relative_runpaths objdump)
  foreach(datei IN LISTS ARGN)
    execute_process(COMMAND "${objdump}" -p "${datei}"
      RESULT_VARIABLE status OUTPUT_VARIABLE kopf COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "(RUNPATH|RPATH) +[^\n]*" pfade "${kopf}")
    foreach(eintrag IN LISTS pfade)
      string(REGEX REPLACE "^[A-Z]+ +" "" eintrag "${eintrag}")
      string(REPLACE ":" ";" eintrag "${eintrag}")
      foreach(pfad IN LISTS eintrag)
        if(NOT pfad MATCHES "^\\$ORIGIN(/|$)")
          message(FATAL_ERROR "${datei} has the run-time search path ${pfad}, not relative to $ORIGIN")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

# pruefe_feldpflege(<feldpflege>)
# Runs `feldpflege --csv list 57 2002` from a new empty folder: the program
# carries the tables, so it needs only the host's libraries it links, found
# through its RUNPATH. USt1H has 60 fields in every year, a header line above.
function(pruefe_feldpflege feldpflege)
  get_filename_component(ordner "${feldpflege}" DIRECTORY)
  set(leer "${ordner}/../../leer-feldpflege")
  file(MAKE_DIRECTORY "${leer}")
  execute_process(COMMAND "${feldpflege}" --csv list 57 2002
    WORKING_DIRECTORY "${leer}"
    RESULT_VARIABLE status OUTPUT_VARIABLE ausgabe ERROR_VARIABLE fehler)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${feldpflege} --csv list 57 2002: exit status ${status}\n${ausgabe}${fehler}")
  endif()
  string(REGEX MATCHALL "\n" zeilen "${ausgabe}")
  list(LENGTH zeilen anzahl)
  if(NOT anzahl EQUAL 61)
    message(FATAL_ERROR "${feldpflege} --csv list 57 2002 printed ${anzahl} lines instead of 61:\n${ausgabe}")
  endif()
endfunction()
