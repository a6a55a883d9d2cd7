# The game's folders follow one order, lowest first; a file may include only
# its own folder and those before it. tests/<folder>/ counts as <folder>.
#
#   cmake -DROOT=<source dir> -DORDER=engine,core,... -DEXCEPTIONS=<file> -P check_layers.cmake
#
# Each line of the exceptions file reads "<file> <included path> -- <reason>"
# ('#' starts a comment). An exception that no longer matches anything is an
# error too, so the list only ever shrinks.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT OR NOT ORDER)
  message(FATAL_ERROR "check_layers: ROOT and ORDER are required")
endif()
string(REPLACE "," ";" order "${ORDER}")

set(allowed "")
set(problems 0)
if(EXCEPTIONS)
  file(STRINGS "${EXCEPTIONS}" lines)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    if(NOT line MATCHES "^([^ \t]+)[ \t]+([^ \t]+)[ \t]+--[ \t]+[^ \t]")
      message("${EXCEPTIONS}: an exception needs a file, an include and '-- reason': ${line}")
      math(EXPR problems "${problems} + 1")
      continue()
    endif()
    list(APPEND allowed "${CMAKE_MATCH_1}>${CMAKE_MATCH_2}")
  endforeach()
endif()
set(used "")

set(rank 0)
foreach(folder IN LISTS order)
  set(rank_${folder} ${rank})
  math(EXPR rank "${rank} + 1")
endforeach()

foreach(folder IN LISTS order)
  file(GLOB_RECURSE files RELATIVE "${ROOT}"
       "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp"
       "${ROOT}/tests/${folder}/*.h" "${ROOT}/tests/${folder}/*.cpp")
  foreach(rel IN LISTS files)
    file(STRINGS "${ROOT}/${rel}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
    foreach(inc IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" path "${inc}")
      string(REGEX REPLACE "/.*" "" target "${path}")
      if(NOT DEFINED rank_${target} OR rank_${target} LESS_EQUAL rank_${folder})
        continue()
      endif()
      if("${rel}>${path}" IN_LIST allowed)
        list(APPEND used "${rel}>${path}")
        continue()
      endif()
      message("${rel}: includes \"${path}\": ${target}/ comes after ${folder}/")
      math(EXPR problems "${problems} + 1")
    endforeach()
  endforeach()
endforeach()

foreach(entry IN LISTS allowed)
  if(NOT entry IN_LIST used)
    string(REPLACE ">" " " shown "${entry}")
    message("${EXCEPTIONS}: the exception \"${shown}\" is no longer needed; remove it")
    math(EXPR problems "${problems} + 1")
  endif()
endforeach()

if(problems GREATER 0)
  message(FATAL_ERROR "check_layers: ${problems} problem(s)")
endif()
message("check_layers: every include runs down the order (${ORDER})")
