# cmake --install into a scratch prefix, twice: the program folder (the
# manual with its pictures included), the desktop entry and the icon
# arrive, and the second install keeps the user's own draws and settings.
set(prefix "${WORK}/prefix")
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "first install failed: ${rc}")
endif()
foreach(f lib/numyra/Numyra lib/numyra/numyra-cli lib/numyra/Data/MDB.db lib/numyra/Sys_Set.ini
          lib/numyra/YiLouCanShu.ini lib/numyra/Qiu lib/numyra/Image/numyra.png
          lib/numyra/Help.html lib/numyra/Help/main.png
          share/applications/numyra.desktop share/icons/hicolor/128x128/apps/numyra.png)
  if(NOT EXISTS "${prefix}/${f}")
    message(FATAL_ERROR "missing after install: ${f}")
  endif()
endforeach()
file(READ "${prefix}/share/applications/numyra.desktop" entry)
if(NOT entry MATCHES "Exec=\"${prefix}/lib/numyra/Numyra\"")
  message(FATAL_ERROR "the desktop entry does not start the installed program:\n${entry}")
endif()
# Menus show the entry in the desktop's language: Chinese names and words
# beside the ones every desktop reads.
foreach(key "Name\\[zh_CN\\]=" "GenericName=" "GenericName\\[zh_CN\\]=" "Comment\\[zh_CN\\]=" "Keywords\\[zh_CN\\]=")
  if(NOT entry MATCHES "\n${key}")
    message(FATAL_ERROR "the desktop entry lacks ${key}:\n${entry}")
  endif()
endforeach()

file(WRITE "${prefix}/lib/numyra/Data/MDB.db" "the user's draws")
file(WRITE "${prefix}/lib/numyra/Sys_Set.ini" "the user's settings")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "second install failed: ${rc}")
endif()
file(READ "${prefix}/lib/numyra/Data/MDB.db" db)
file(READ "${prefix}/lib/numyra/Sys_Set.ini" ini)
if(NOT db STREQUAL "the user's draws" OR NOT ini STREQUAL "the user's settings")
  message(FATAL_ERROR "a reinstall replaced the user's own files")
endif()
file(REMOVE_RECURSE "${WORK}")
