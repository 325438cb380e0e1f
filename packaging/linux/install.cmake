# Installation (GNUInstallDirs) and the Debian package (CPack). Included from
# the top-level CMakeLists once the program targets exist.
include(GNUInstallDirs)

set(VV_APP_ID example.vozevornix.VozeVornix)
set(VV_PKG_DIR ${CMAKE_SOURCE_DIR}/packaging/linux)
set(VV_GEN_DIR ${CMAKE_BINARY_DIR}/packaging)
set(VV_ICON_SIZES 16 22 24 32 48 64 128 256 512)

# The program looks for its data this way from its own folder.
file(RELATIVE_PATH VV_DATA_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_DATADIR}/voze-vornix)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/platform/folders_posix.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS VV_DATA_FROM_BIN="${VV_DATA_FROM_BIN}")

install(TARGETS voze-vornix vv-scan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Read-only data only: the program finds it at ../share/voze-vornix from its
# own folder; whatever it writes goes to the user's data folder.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/voze-vornix)

install(FILES ${VV_PKG_DIR}/${VV_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VV_PKG_DIR}/${VV_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${VV_PKG_DIR}/${VV_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The bitmaps of the icon are rendered from the one drawing at build time, so
# they never drift from it.
find_program(VV_RSVG_CONVERT rsvg-convert REQUIRED)
set(VV_ICON_PNGS)
foreach(size IN LISTS VV_ICON_SIZES)
  set(png ${VV_GEN_DIR}/icons/${size}x${size}/${VV_APP_ID}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VV_GEN_DIR}/icons/${size}x${size}
    COMMAND ${VV_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${VV_PKG_DIR}/${VV_APP_ID}.svg
    DEPENDS ${VV_PKG_DIR}/${VV_APP_ID}.svg
    COMMENT "Rendering the ${size}x${size} icon" VERBATIM)
  list(APPEND VV_ICON_PNGS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Manual pages and the Debian changelog compressed as Debian wants them:
# gzip -9 without a name or time stamp, so that builds are reproducible.
find_program(VV_GZIP gzip REQUIRED)
set(VV_GZIPPED)
foreach(page voze-vornix.1 vv-scan.1 changelog)
  set(gz ${VV_GEN_DIR}/${page}.gz)
  add_custom_command(
    OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VV_GEN_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${VV_PKG_DIR}/${page} ${VV_GEN_DIR}/${page}
    COMMAND ${VV_GZIP} -9 -n -f ${VV_GEN_DIR}/${page}
    DEPENDS ${VV_PKG_DIR}/${page}
    COMMENT "Compressing ${page}" VERBATIM)
  list(APPEND VV_GZIPPED ${gz})
endforeach()
add_custom_target(vv-packaging-files ALL DEPENDS ${VV_ICON_PNGS} ${VV_GZIPPED})

install(FILES ${VV_GEN_DIR}/voze-vornix.1.gz ${VV_GEN_DIR}/vv-scan.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VV_PKG_DIR}/copyright ${VV_GEN_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# cpack -G DEB in the build folder (scripts/package.sh) builds the package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME voze-vornix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Voze Vornix developers")
set(CPACK_PACKAGE_CONTACT "The Voze Vornix developers <support@vozevornix.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "junk-file cleaner for the desktop")
# CPack puts the summary first as the synopsis, indents these lines and turns
# the empty one into " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Voze Vornix walks your disks, or one folder you choose, and finds the files
that programs leave behind: temporary files, backup copies, disk-check
fragments, caches, dumps and logs. It matches file names against a built-in
catalogue of 55 patterns plus patterns and exceptions of your own, lists every
finding with its size and folder, and deletes the files you tick into the
Trash or for good, logging each removal.

The vv-scan command runs the same scanner without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://vozevornix.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows are laid out in fixed pixels for these fonts' metrics, and
# xdg-open (xdg-utils) opens the help page, the log, links and folders in the
# desktop's own programs; nothing links against them, so dpkg-shlibdeps cannot
# find them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core, xdg-utils")
include(CPack)
