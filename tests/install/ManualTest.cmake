# The installed manual pages render with man -l, under the program's name,
# and the bash completion offers the commands and options of the program's
# --help, in an installed tree.
#
#   cmake -DTREE=<installed prefix> -DMAN=<man> -DBASH=<bash> -P ManualTest.cmake
cmake_minimum_required(VERSION 3.25)

# Each program with the commands it must offer and an option of one of them.
set(faelle
  "feldinfo|register forms form format meta|meta --|--lfdnr --zeile"
  "feldpflege|list diff history report|--|--json --csv")
foreach(fall IN LISTS faelle)
  string(REPLACE "|" ";" fall "${fall}")
  list(GET fall 0 programm)
  list(GET fall 1 befehle)
  list(GET fall 2 eingabe)
  list(GET fall 3 optionen)

  execute_process(COMMAND "${MAN}" -l "${TREE}/share/man/man1/${programm}.1.gz"
    RESULT_VARIABLE status OUTPUT_VARIABLE seite ERROR_VARIABLE fehler)
  string(TOUPPER "${programm}" toUpper)
  if(NOT status EQUAL 0 OR NOT fehler STREQUAL "" OR NOT seite MATCHES "^${toUpper}\\(1\\)"
     OR NOT seite MATCHES "\nNAME\n +${programm} - ")
    message(FATAL_ERROR "man -l ${programm}.1.gz: exit ${status}, ${fehler}\n${seite}")
  endif()

  # Completes "programm " and "programm <eingabe>" as bash does after Tab
  # (the last word is the one being completed).
  foreach(paar IN ITEMS "''|${befehle}" "${eingabe}|${optionen}")
    string(REPLACE "|" ";" paar "${paar}")
    list(GET paar 0 worte)
    list(GET paar 1 erwartet)
    set(skript "PATH='${TREE}/bin':\$PATH; source '${TREE}/share/bash-completion/completions/${programm}'
COMP_WORDS=(${programm} ${worte}); COMP_CWORD=\$((\${#COMP_WORDS[@]} - 1))
_feldstamm ${programm}; printf '%s\\n' \"\${COMPREPLY[@]}\"")
    execute_process(COMMAND "${BASH}" --norc --noprofile -c "${skript}"
      RESULT_VARIABLE status OUTPUT_VARIABLE angeboten ERROR_VARIABLE fehler)
    string(REPLACE " " ";" erwartet "${erwartet}")
    foreach(wort IN LISTS erwartet)
      if(NOT status EQUAL 0 OR NOT angeboten MATCHES "(^|\n)${wort}\n")
        message(FATAL_ERROR "bash completion of '${programm} ${worte}' offers\n${angeboten}${fehler}\nwithout ${wort}")
      endif()
    endforeach()
  endforeach()
endforeach()
