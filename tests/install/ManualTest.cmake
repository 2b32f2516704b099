# The installed manual pages as man -l renders them: under the program's
# name, each example of the program's --help on a line of its own, each
# command on a line of its own with every option and the arguments that its
# own --help gives, a FILES
# section (feldinfo's naming the plug-in's places as --plugin's default
# does), SEE ALSO naming the other page, and dated by the month of the
# source's time that the build recorded.
#
#   cmake -DTREE=<installed prefix> -DBUILD=<build tree> -DLIBDIR=<CMAKE_INSTALL_LIBDIR> -DMAN=<man>
#         -P ManualTest.cmake
cmake_minimum_required(VERSION 3.25)

file(READ "${BUILD}/man/source-time" source_time)
string(STRIP "${source_time}" source_time)
set(ENV{SOURCE_DATE_EPOCH} "${source_time}")
string(TIMESTAMP month "%B %Y" UTC)
unset(ENV{SOURCE_DATE_EPOCH})

# Each program, the other one, and what its FILES section must name.
set(cases
  "feldinfo|feldpflege|../${LIBDIR}/feldstamm/plugins/feldstamm.so"
  "feldpflege|feldinfo|report --html FILE")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 program)
  list(GET case 1 other)
  list(GET case 2 file)

  execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=100 LC_ALL=C.UTF-8
                          "${MAN}" -l "${TREE}/share/man/man1/${program}.1.gz"
    RESULT_VARIABLE status OUTPUT_VARIABLE page ERROR_VARIABLE error)
  string(TOUPPER "${program}" upper)
  if(NOT status EQUAL 0 OR NOT error STREQUAL "" OR NOT page MATCHES "^${upper}\\(1\\)"
     OR NOT page MATCHES "\nNAME\n +${program} - ")
    message(FATAL_ERROR "man -l ${program}.1.gz: exit ${status}, ${error}\n${page}")
  endif()

  # The sections, each up to the next.
  foreach(section IN ITEMS FILES EXAMPLES "SEE ALSO")
    string(FIND "${page}" "\n${section}\n" start)
    if(start EQUAL -1)
      message(FATAL_ERROR "man -l ${program}.1.gz has no section ${section}:\n${page}")
    endif()
    string(SUBSTRING "${page}" ${start} -1 rest)
    string(REGEX REPLACE "^\n[^\n]*\n((\n| [^\n]*\n)*).*" "\\1" text "${rest}")
    string(REGEX REPLACE "[ \n]+" " " text_${section} "${text}")
    set(lines_${section} "\n${text}")
  endforeach()
  string(FIND "${text_FILES}" "${file}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the FILES of ${program}(1) do not name ${file}:\n${lines_FILES}")
  endif()
  if(NOT text_SEE\ ALSO MATCHES "${other}\\(1\\)")
    message(FATAL_ERROR "the SEE ALSO of ${program}(1) does not name ${other}(1):\n${lines_SEE ALSO}")
  endif()

  # Each example of --help alone on its line.
  execute_process(COMMAND "${TREE}/bin/${program}" --help RESULT_VARIABLE status OUTPUT_VARIABLE help)
  string(REGEX MATCHALL "\n  \\$ [^\n]+" examples "${help}")
  if(NOT status EQUAL 0 OR NOT examples)
    message(FATAL_ERROR "${program} --help: exit ${status}, no example:\n${help}")
  endif()
  foreach(example IN LISTS examples)
    string(REGEX REPLACE "^\n  " "" example "${example}")
    string(REGEX REPLACE "([][\\.*+?^$()|])" "\\\\\\1" pattern "${example}")
    if(NOT lines_EXAMPLES MATCHES "\n +${pattern}\n")
      message(FATAL_ERROR "the EXAMPLES of ${program}(1) do not show '${example}' on a line of its own:\n"
        "${lines_EXAMPLES}")
    endif()
  endforeach()

  # Each command of --help with its options and arguments, as the command's
  # own --help gives them, on one line (wide enough not to be broken).
  execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=250 LC_ALL=C.UTF-8
                          "${MAN}" -l "${TREE}/share/man/man1/${program}.1.gz" OUTPUT_VARIABLE wide_page)
  string(REGEX MATCH "\nCommands:\n(  [^\n]*\n)+" listed "${help}")
  string(REGEX MATCHALL "\n  [a-z]+" commands "${listed}")
  if(NOT commands)
    message(FATAL_ERROR "${program} --help lists no command:\n${help}")
  endif()
  foreach(command IN LISTS commands)
    string(STRIP "${command}" command)
    execute_process(COMMAND "${TREE}/bin/${program}" ${command} --help OUTPUT_VARIABLE command_help)
    if(NOT command_help MATCHES "\nUsage: ${program} ${command}( \\[OPTIONS\\])?([^\n]*)\n")
      message(FATAL_ERROR "${program} ${command} --help gives no usage line:\n${command_help}")
    endif()
    set(arguments "${CMAKE_MATCH_2}")
    string(REGEX REPLACE "([][\\.*+?^$()|])" "\\\\\\1" pattern "${arguments}")
    if(NOT wide_page MATCHES "\n +${command}( [^\n]*)?${pattern}\n")
      message(FATAL_ERROR "${program}(1) does not give '${command}' with its arguments '${arguments}':\n${wide_page}")
    endif()
    string(REGEX MATCH "\n +${command}( [^\n]*)?${pattern}\n" line "${wide_page}")
    string(REGEX MATCH "\nOptions:\n.*" options "${command_help}")
    string(REGEX MATCHALL "\n  --[a-z-]+( [A-Z]+)?" options "${options}")
    foreach(option IN LISTS options)
      string(STRIP "${option}" option)
      if(NOT option STREQUAL "--help" AND NOT line MATCHES " \\[?${option}[] .\n]")
        message(FATAL_ERROR "${program}(1) gives ${command} without its option '${option}':${line}")
      endif()
    endforeach()
  endforeach()

  if(NOT page MATCHES "  ${month}  +${upper}\\(1\\)\n*$")
    message(FATAL_ERROR "${program}(1) is not dated ${month}, the month of the source's time ${source_time}:\n${page}")
  endif()
endforeach()

# --plugin's default names both places, as the FILES section does.
execute_process(COMMAND "${TREE}/bin/feldinfo" --help OUTPUT_VARIABLE help)
if(NOT help MATCHES "--plugin PATH +the plug-in file \\(default: feldstamm.so beside this program, else \\.\\./${LIBDIR}/feldstamm/plugins/feldstamm.so from its folder\\)")
  message(FATAL_ERROR "feldinfo --help does not give --plugin's default in both trees:\n${help}")
endif()
