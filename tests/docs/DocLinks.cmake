# Every relative link of every Markdown file under a folder resolves: the
# source tree's pages, and the same pages where the packages and the Windows
# ZIP install them. A link is checked to its file (an anchor after "#" is
# not); one with a scheme (https:) is left alone, an absolute path is refused,
# as it would name another tree once installed. Inline code is not read.
#
# Included, check_doc_links(<folder> [<folder left out>...]); as a script:
#   cmake -DROOT=<folder> [-DLEAVE_OUT=<folder>;...] -P DocLinks.cmake
cmake_minimum_required(VERSION 3.25)

function(check_doc_links root)
  file(GLOB_RECURSE files LIST_DIRECTORIES false "${root}/*.md" "${root}/README.txt")
  set(left_out "${root}/.git" ${ARGN})
  set(pages)
  foreach(file IN LISTS files)
    set(keep TRUE)
    foreach(folder IN LISTS left_out)
      cmake_path(IS_PREFIX folder "${file}" NORMALIZE inside)
      if(inside)
        set(keep FALSE)
      endif()
    endforeach()
    if(keep)
      list(APPEND pages "${file}")
    endif()
  endforeach()
  if(NOT pages)
    message(FATAL_ERROR "no Markdown file under ${root}")
  endif()

  set(broken)
  foreach(page IN LISTS pages)
    file(READ "${page}" text)
    string(REGEX REPLACE "`[^`\n]*`" "" text "${text}")
    # Inline links and pictures, ](target), and reference definitions.
    string(REGEX MATCHALL "\\]\\([^) \n]+|\n\\[[^]\n]+\\]: *[^ \n]+" links "${text}")
    # Without the brackets, which a list would take for its own.
    string(REGEX REPLACE "(^|;)\n?\\[[^]\n]+\\]: *" "\\1" links "${links}")
    string(REPLACE "](" "" links "${links}")
    cmake_path(GET page PARENT_PATH folder)
    file(RELATIVE_PATH shown "${root}" "${page}")
    foreach(link IN LISTS links)
      string(REGEX REPLACE "#.*" "" target "${link}")
      if(link MATCHES "^[A-Za-z][A-Za-z0-9+.-]*:" OR target STREQUAL "")
        continue()
      endif()
      if(IS_ABSOLUTE "${target}")
        list(APPEND broken "${shown}: ${link} is an absolute path, which names another tree once installed")
      elseif(NOT EXISTS "${folder}/${target}")
        list(APPEND broken "${shown}: ${link} does not resolve (no ${folder}/${target})")
      endif()
    endforeach()
  endforeach()
  if(broken)
    list(REMOVE_DUPLICATES broken)
    list(JOIN broken "\n" lines)
    message(FATAL_ERROR "links that lead nowhere under ${root}:\n${lines}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  check_doc_links("${ROOT}" ${LEAVE_OUT})
endif()
