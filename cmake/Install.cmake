# Installing like a desktop game (`cmake --install build --prefix P`) and the Debian package (CPack).
# The layout is fixed because the game finds its data from its own place: P/bin/vantrel reads
# P/share/vantrel/data (DefaultDataDir in src/app/GameSession.cpp). Tests and benchmarks are not installed.

set(VANTREL_APP_ID io.github.vantrel.Vantrel)
set(VANTREL_RELEASE_DATE 2026-12-24)  # of the release PROJECT_VERSION names; change the two together
set(VANTREL_HOMEPAGE "https://github.com/vantrel/vantrel" CACHE STRING "The game's home page")
set(VANTREL_SCREENSHOT_URL "${VANTREL_HOMEPAGE}/raw/main/docs/screenshot.png"
    CACHE STRING "Where software centres fetch docs/screenshot.png from")
set(VANTREL_MAINTAINER "Vantrel maintainers <maintainers@users.noreply.github.com>"
    CACHE STRING "The Debian package's maintainer, as: Name <address>")

# Only a program still in its build folder may fall back to the source tree's data.
target_compile_definitions(vantrel_app PRIVATE VANTREL_BUILD_DIR="$<TARGET_FILE_DIR:vantrel>")

install(TARGETS vantrel vantrel-levels RUNTIME DESTINATION bin)
# What the game loads; the authors' notes and the sprite drawing script stay in the source tree.
install(DIRECTORY data/ DESTINATION share/vantrel/data PATTERN "*.md" EXCLUDE PATTERN "*.py" EXCLUDE)

install(FILES dist/${VANTREL_APP_ID}.desktop DESTINATION share/applications)
configure_file(dist/${VANTREL_APP_ID}.metainfo.xml.in ${VANTREL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${VANTREL_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# The PNG sizes are rendered from the SVG by tools/icons/render-icons and kept in the tree.
install(FILES dist/icons/${VANTREL_APP_ID}.svg DESTINATION share/icons/hicolor/scalable/apps)
foreach(size 64 128 256 512)
  install(FILES dist/icons/${size}x${size}/${VANTREL_APP_ID}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

# Manual pages go out compressed, as Debian's man expects them.
set(man_pages)
foreach(page vantrel.6 vantrel-levels.6)
  add_custom_command(OUTPUT man/${page}.gz
                     COMMAND ${CMAKE_COMMAND} -E make_directory man
                     COMMAND gzip -9nc ${CMAKE_CURRENT_SOURCE_DIR}/dist/man/${page} > man/${page}.gz
                     DEPENDS dist/man/${page} VERBATIM)
  list(APPEND man_pages ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.gz)
endforeach()
add_custom_target(vantrel_man ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION share/man/man6)

# cpack --config build/CPackConfig.cmake  ->  vantrel_VERSION_ARCH.deb
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VENDOR "The Vantrel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D puzzle game about a box of chocolates")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Each level shows a box of up to 3 x 3 places and, above it, the pattern of\n"
       "chocolates the box must end up holding. Drag pieces from the tray onto the box\n"
       "and tap a piece to turn it a quarter; match the pattern in as few moves as you\n"
       "can to keep all three stars, and the next level begins at once.\n"
       "\n"
       "Includes vantrel-levels, the level authors' tool.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VANTREL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VANTREL_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the linked libraries: the interface font, read from Debian's Roboto package at its system path
# (VANTREL_FONT), and libGL.so.1 with Mesa's drivers behind it, which SDL loads at run time for the window.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-roboto-unhinted, libgl1")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
