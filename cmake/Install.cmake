set(NUMYRA_INSTALL_DIR lib/numyra)

# As targets, so that the package's programs are stripped (CPACK_STRIP_FILES).
install(TARGETS Numyra Update Print numyra-cli RUNTIME DESTINATION ${NUMYRA_INSTALL_DIR})
install(FILES ${NUMYRA_PROGRAM_DIR}/YiLouCanShu.ini ${NUMYRA_PROGRAM_DIR}/0.bmp ${NUMYRA_PROGRAM_DIR}/1.bmp
  ${NUMYRA_PROGRAM_DIR}/Help.html
  DESTINATION ${NUMYRA_INSTALL_DIR})
# Help/ holds the manual's pictures, next to Help.html.
install(DIRECTORY ${NUMYRA_PROGRAM_DIR}/Qiu ${NUMYRA_PROGRAM_DIR}/Image ${NUMYRA_PROGRAM_DIR}/Help
  DESTINATION ${NUMYRA_INSTALL_DIR})
# The icon in the sizes a desktop's menu uses, drawn by numyra-gen, and its
# outline for any other size.
foreach(size 48 128 256)
  if(size EQUAL 128)
    set(picture ${NUMYRA_PROGRAM_DIR}/Image/numyra.png)
  else()
    set(picture ${NUMYRA_PROGRAM_DIR}/Image/numyra-${size}.png)
  endif()
  install(FILES ${picture} DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME numyra.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/numyra.svg DESTINATION share/icons/hicolor/scalable/apps)

# The commands on the PATH: links into the program folder (Numyra finds its
# folder through /proc/self/exe, which names the link's target).
set(NUMYRA_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${NUMYRA_PACKAGING_DIR}/bin)
file(CREATE_LINK ../lib/numyra/Numyra ${NUMYRA_PACKAGING_DIR}/bin/numyra SYMBOLIC)
file(CREATE_LINK ../lib/numyra/numyra-cli ${NUMYRA_PACKAGING_DIR}/bin/numyra-cli SYMBOLIC)
install(FILES ${NUMYRA_PACKAGING_DIR}/bin/numyra ${NUMYRA_PACKAGING_DIR}/bin/numyra-cli DESTINATION bin)

# AppStream metainfo, manual pages and the package's documents, with the
# project's version; compressed as Debian wants them (gzip -9n: no name, no
# time, so the same input gives the same bytes).
configure_file(${PROJECT_SOURCE_DIR}/packaging/org.numyra.Numyra.metainfo.xml
               ${NUMYRA_PACKAGING_DIR}/org.numyra.Numyra.metainfo.xml @ONLY)
install(FILES ${NUMYRA_PACKAGING_DIR}/org.numyra.Numyra.metainfo.xml DESTINATION share/metainfo)
foreach(page numyra.1 numyra-cli.1 zh_CN/numyra.1 zh_CN/numyra-cli.1 changelog)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/${page} ${NUMYRA_PACKAGING_DIR}/${page} @ONLY)
  execute_process(COMMAND gzip -9nf -k ${NUMYRA_PACKAGING_DIR}/${page} RESULT_VARIABLE zipped)
  if(NOT zipped EQUAL 0)
    message(FATAL_ERROR "gzip ${page} failed: ${zipped}")
  endif()
endforeach()
install(FILES ${NUMYRA_PACKAGING_DIR}/numyra.1.gz ${NUMYRA_PACKAGING_DIR}/numyra-cli.1.gz DESTINATION share/man/man1)
# The same pages in Chinese, which man shows under a Chinese locale.
install(FILES ${NUMYRA_PACKAGING_DIR}/zh_CN/numyra.1.gz ${NUMYRA_PACKAGING_DIR}/zh_CN/numyra-cli.1.gz
        DESTINATION share/man/zh_CN/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${NUMYRA_PACKAGING_DIR}/changelog.gz
        DESTINATION share/doc/numyra)

# The user's own files (settings, draws) are copied only when absent, and
# the desktop entry names the installed program by its full path. Where the
# users cannot write the folder (the package's /usr/lib/numyra), the copies
# are what Numyra gives each user's own folder on first use.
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
Name[zh_CN]=Numyra 数字3 缩水工作台
GenericName=Lottery number workbench
GenericName[zh_CN]=数字彩票缩水工作台
Comment=Draw history, trend charts, missing-value statistics and number filtering for 3-digit lotteries
Comment[zh_CN]=数字3 缩水工作台: 开奖号码、走势图表、遗漏统计与缩水过滤
Exec=\"${CMAKE_INSTALL_PREFIX}/lib/numyra/Numyra\"
Path=${CMAKE_INSTALL_PREFIX}/lib/numyra
Icon=numyra
Terminal=false
Categories=Utility;
Keywords=lottery;3D;pick3;trend;filter;
Keywords[zh_CN]=彩票;福彩3D;排列3;排列5;缩水;走势图;遗漏;
")
  file(RENAME "${apps}/numyra.desktop.new" "${apps}/numyra.desktop")
  message(STATUS "Installing: ${apps}/numyra.desktop")
]])
string(CONFIGURE "${NUMYRA_INSTALL_CODE}" NUMYRA_INSTALL_CODE @ONLY)
install(CODE "${NUMYRA_INSTALL_CODE}")
