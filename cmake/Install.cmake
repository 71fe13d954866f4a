set(NUMYRA_INSTALL_DIR lib/numyra)

install(PROGRAMS
  ${NUMYRA_PROGRAM_DIR}/Numyra ${NUMYRA_PROGRAM_DIR}/Update ${NUMYRA_PROGRAM_DIR}/Print
  ${NUMYRA_PROGRAM_DIR}/numyra-cli
  DESTINATION ${NUMYRA_INSTALL_DIR})
install(FILES ${NUMYRA_PROGRAM_DIR}/YiLouCanShu.ini ${NUMYRA_PROGRAM_DIR}/0.bmp ${NUMYRA_PROGRAM_DIR}/1.bmp
  ${NUMYRA_PROGRAM_DIR}/Help.html
  DESTINATION ${NUMYRA_INSTALL_DIR})
# Help/ holds the manual's pictures, next to Help.html.
install(DIRECTORY ${NUMYRA_PROGRAM_DIR}/Qiu ${NUMYRA_PROGRAM_DIR}/Image ${NUMYRA_PROGRAM_DIR}/Help
  DESTINATION ${NUMYRA_INSTALL_DIR})
install(FILES ${NUMYRA_PROGRAM_DIR}/Image/numyra.png
  DESTINATION share/icons/hicolor/128x128/apps RENAME numyra.png)

# The user's own files (settings, draws) are copied only when absent, and
# the desktop entry names the installed program by its full path.
set(NUMYRA_INSTALL_CODE [[
  set(dest "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/lib/numyra")
  foreach(own Sys_Set.ini Data/MDB.db)
    if(NOT EXISTS "${dest}/${own}")
      get_filename_component(folder "${dest}/${own}" DIRECTORY)
      file(MAKE_DIRECTORY "${folder}")
      file(COPY_FILE "@NUMYRA_PROGRAM_DIR@/${own}" "${dest}/${own}")
      message(STATUS "Installing: ${dest}/${own}")
    else()
      message(STATUS "Kept (yours): ${dest}/${own}")
    endif()
  endforeach()
  set(apps "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications")
  file(MAKE_DIRECTORY "${apps}")
  file(WRITE "${apps}/numyra.desktop.new" "[Desktop Entry]
Type=Application
Name=Numyra
Comment=数字3 缩水工作台: 开奖号码、走势图表、遗漏统计与缩水过滤
Exec=\"${CMAKE_INSTALL_PREFIX}/lib/numyra/Numyra\"
Path=${CMAKE_INSTALL_PREFIX}/lib/numyra
Icon=numyra
Terminal=false
Categories=Utility;Education;
")
  file(RENAME "${apps}/numyra.desktop.new" "${apps}/numyra.desktop")
  message(STATUS "Installing: ${apps}/numyra.desktop")
]])
string(CONFIGURE "${NUMYRA_INSTALL_CODE}" NUMYRA_INSTALL_CODE @ONLY)
install(CODE "${NUMYRA_INSTALL_CODE}")
