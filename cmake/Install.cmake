# Installation (GNU layout), desktop integration and the Debian package.
#
#   bin/horone, bin/horone-convert
#   share/horone/db/db1 to db4              the tables; the launcher starts
#                                             the program in share/horone
#   share/applications/<id>.desktop
#   share/metainfo/<id>.metainfo.xml
#   share/icons/hicolor/{16x16,32x32}/apps/horone.png
#   share/icons/hicolor/scalable/apps/horone.svg
#   share/doc/horone/copyright
#   manual pages, changelog, lintian overrides (Manuals.cmake)

include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/HoroneDesktop.cmake)

set(HORONE_DATA_SUBDIR ${CMAKE_INSTALL_DATADIR}/horone)

foreach(program horone horone-convert)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/db/db1 ${PROJECT_SOURCE_DIR}/db/db2 ${PROJECT_SOURCE_DIR}/db/db3 ${PROJECT_SOURCE_DIR}/db/db4
        DESTINATION ${HORONE_DATA_SUBDIR}/db)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(TARGET horone)
  find_package(Qt6 REQUIRED COMPONENTS Gui)

  # Icons: PNG written from the same XPM artwork the program shows.
  add_executable(horone-xpm2png ${CMAKE_CURRENT_LIST_DIR}/xpm2png.cpp)
  target_link_libraries(horone-xpm2png PRIVATE Qt6::Gui)
  set(HORONE_ICON_PNGS)
  foreach(size 16 32)
    set(xpm ${PROJECT_SOURCE_DIR}/ui/images/horone${size}.xpm)
    set(png ${PROJECT_BINARY_DIR}/icons/${size}x${size}/horone.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
      COMMAND horone-xpm2png ${xpm} ${png}
      DEPENDS horone-xpm2png ${xpm}
      COMMENT "Writing the ${size} px icon"
      VERBATIM)
    list(APPEND HORONE_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  # The scalable icon: the 32 px picture, a square for each pixel.
  set(svg ${PROJECT_BINARY_DIR}/icons/scalable/horone.svg)
  add_custom_command(OUTPUT ${svg}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/scalable
    COMMAND horone-xpm2png ${PROJECT_SOURCE_DIR}/ui/images/horone32.xpm ${svg}
    DEPENDS horone-xpm2png ${PROJECT_SOURCE_DIR}/ui/images/horone32.xpm
    COMMENT "Writing the scalable icon"
    VERBATIM)
  list(APPEND HORONE_ICON_PNGS ${svg})
  install(FILES ${svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  add_custom_target(horone-icons ALL DEPENDS ${HORONE_ICON_PNGS})
  if(TARGET horone_artwork_tests)
    add_dependencies(horone_artwork_tests horone-icons)
  endif()

  # Launcher: a copy for the configured prefix (checked by the tests), and the
  # installed one, written at install time for the prefix in use then
  # (cmake --install --prefix, CPack's /usr).
  set(HORONE_DESKTOP_IN ${PROJECT_SOURCE_DIR}/ui/horone.desktop.in)
  horone_configure_desktop(${HORONE_DESKTOP_IN} ${PROJECT_BINARY_DIR}/${HORONE_APP_ID}.desktop
                           "${CMAKE_INSTALL_PREFIX}" "${CMAKE_INSTALL_BINDIR}" "${CMAKE_INSTALL_DATADIR}")
  set(staged_desktop ${PROJECT_BINARY_DIR}/install-staging/${HORONE_APP_ID}.desktop)
  install(CODE "
    include(\"${CMAKE_CURRENT_LIST_DIR}/HoroneDesktop.cmake\")
    horone_configure_desktop(\"${HORONE_DESKTOP_IN}\" \"${staged_desktop}\"
                             \"\${CMAKE_INSTALL_PREFIX}\" \"${CMAKE_INSTALL_BINDIR}\" \"${CMAKE_INSTALL_DATADIR}\")")
  install(FILES ${staged_desktop} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

  # Metainfo: the release is the project's version.
  configure_file(${PROJECT_SOURCE_DIR}/ui/horone.metainfo.xml.in
                 ${PROJECT_BINARY_DIR}/${HORONE_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${HORONE_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

# Debian package: cpack (or cpack -G DEB) in the build folder.
set(HORONE_PACKAGE_MAINTAINER "Horone maintainers <maintainers@horone.invalid>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME horone)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Horone maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Japanese era year converter (ホロネ)")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "ホロネ converts years between the Western calendar count (2010) and the\n"
    "Japanese era count (平成22). The window converts up to ten years at once,\n"
    "and horone-convert does the same from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HORONE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# ICU's normaliser is loaded at run time (conversion/Cp932.cpp), where
# dpkg-shlibdeps cannot see it; the window and horone-convert both need the
# package that holds libicuuc.so.N.
find_package(ICU REQUIRED COMPONENTS uc)
string(REGEX MATCH "^[0-9]+" HORONE_ICU_MAJOR "${ICU_VERSION}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libicu${HORONE_ICU_MAJOR}")
if(TARGET horone)
  # Qt's own texts (message box buttons, context menus) in Japanese; the
  # program starts without it, in English.
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", qt6-translations-l10n")
  # The face drawn for the windows' font (IPAPGothic is the fallback);
  # Qt's Wayland plugin, without which a Wayland desktop runs the window
  # through XWayland.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-vlgothic, qt6-wayland")
endif()
include(CPack)

include(${CMAKE_CURRENT_LIST_DIR}/Manuals.cmake)
