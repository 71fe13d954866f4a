# The Debian package (./package.sh): what cmake --install puts under /usr,
# with dependencies from dpkg-shlibdeps plus what Numyra loads at run time
# without linking it: the SQLite driver, libcurl (loaded with the first
# download), the CJK fonts its windows are drawn with and Qt's Chinese texts
# (the same as scripts/common.sh installs).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME numyra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Numyra developers")
set(CPACK_PACKAGE_CONTACT "Numyra developers <numyra@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "workbench for players of three-digit number lotteries")
set(CPACK_PACKAGE_DESCRIPTION
    "Numyra keeps the draw history of several number lotteries in a local
database, shows it beside its difference analysis with a forecast row,
draws trend charts with missing-value statistics, and filters the numbers
000-999 through your own conditions into a bet list you can intersect,
stage, export and print. Its windows are in Chinese.
.
numyra-cli runs the same logic on the command line.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libcurl4, fonts-noto-cjk | fonts-wqy-microhei, qt6-translations-l10n")
# Shell_Open hands web pages, the manual and spreadsheets to the desktop.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
