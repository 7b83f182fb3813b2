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

set(CPACK_PACKAGE_NAME "xoldudi")
set(CPACK_PACKAGE_VENDOR "XOL•DUDI")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Turn one picture into a whole set of icons and images")
set(CPACK_PACKAGE_CONTACT "XOL•DUDI team <team@xoldudi.app>")
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_PACKAGE_SECTION "graphics")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-font-awesome, fonts-noto-cjk, shared-mime-info, hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${XOL_RES}/desktop/postinst)
set(CPACK_STRIP_FILES ON)
include(CPack)
