# Installation layout and the Debian package (cpack -G DEB from the build folder).
# Desktop entry, MIME type for .xolDudi files, hicolor icons rendered from the SVG, man pages.
set(XOL_RES ${CMAKE_SOURCE_DIR}/resources)

find_program(RSVG_CONVERT rsvg-convert)
set(XOL_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(XOL_ICON_PNGS)
if(RSVG_CONVERT)
  foreach(size IN LISTS XOL_ICON_SIZES)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}/xolDudi.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} ${XOL_RES}/xolDudi.svg -o ${png}
      DEPENDS ${XOL_RES}/xolDudi.svg VERBATIM)
    list(APPEND XOL_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(xol_icons ALL DEPENDS ${XOL_ICON_PNGS})
endif()
install(FILES ${XOL_RES}/xolDudi.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${XOL_RES}/desktop/xolDudi.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${XOL_RES}/desktop/xolDudi-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME xolDudi.xml)

find_program(GZIP gzip)
foreach(page xolDudi.1 xolDudi-cli.1)
  if(GZIP)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${GZIP} -9n -c ${XOL_RES}/man/${page} > ${CMAKE_BINARY_DIR}/man/${page}.gz
      DEPENDS ${XOL_RES}/man/${page} VERBATIM)
    list(APPEND XOL_MAN_PAGES ${CMAKE_BINARY_DIR}/man/${page}.gz)
  endif()
endforeach()
if(XOL_MAN_PAGES)
  add_custom_target(xol_man ALL DEPENDS ${XOL_MAN_PAGES})
  install(FILES ${XOL_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# The package's own documents: the copyright (machine-readable, DEP-5) and the Debian changelog.
set(XOL_DEBIAN_RELEASE 1)
configure_file(${XOL_RES}/desktop/changelog.Debian.in ${CMAKE_BINARY_DIR}/debian/changelog.Debian @ONLY)
if(GZIP)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz
    COMMAND ${GZIP} -9n -c ${CMAKE_BINARY_DIR}/debian/changelog.Debian > ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz
    DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.Debian VERBATIM)
  add_custom_target(xol_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz)
  install(FILES ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/xoldudi)
endif()
install(FILES ${XOL_RES}/desktop/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/xoldudi)
install(FILES ${XOL_RES}/desktop/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME xoldudi)

set(CPACK_PACKAGE_NAME "xoldudi")
set(CPACK_PACKAGE_VENDOR "XOL•DUDI")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${XOL_DEBIAN_RELEASE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Turn one picture into a whole set of icons and images")
# The long description; CPack puts the summary above it and indents each line.
set(CPACK_PACKAGE_DESCRIPTION "XOL•DUDI keeps a library of output templates (groups of nested folders of
image templates with a name, size, format and fit) and turns one source
picture (raster, SVG, FLAC cover art, ICO, a Windows program's icon, or any
file through its file-type icon) into every ticked output at once.

This package holds the desktop program, the command-line tool xolDudi-cli,
the image engine library they share and its picture decoder, which reads
every source in a separate process under kernel limits.")
set(CPACK_PACKAGE_CONTACT "XOL•DUDI team <team@xoldudi.app>")
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_PACKAGE_SECTION "graphics")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-font-awesome, fonts-noto-cjk, shared-mime-info, hicolor-icon-theme")
# The picture decoder runs inside bubblewrap when it is there (its other protections hold without it).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "bubblewrap")
# The engine library's shlibs file and the ldconfig trigger; the scripts refresh the desktop's caches.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${XOL_RES}/desktop/postinst ${XOL_RES}/desktop/postrm ${XOL_RES}/desktop/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_STRIP_FILES ON)
include(CPack)
