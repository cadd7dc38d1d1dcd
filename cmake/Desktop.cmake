# The game as a desktop application: its version, the installed layout (GNUInstallDirs), the
# launcher entry, the icons, the AppStream metainfo, the manual page, and the Debian package that
# scripts/package builds with CPack. Included at the end of the top-level CMakeLists.txt, once every
# target exists.

include(GNUInstallDirs)

set(REELDEEP_APP_ID com.reeldeep.fishing)
set(REELDEEP_DATA_FOLDER reel-deep)
set(REELDEEP_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(REELDEEP_GENERATED_PACKAGING ${CMAKE_BINARY_DIR}/generated-packaging)

# The version lives in project(... VERSION ...) alone; --version and the settings panel read it
# through Engine::Device::version().
target_compile_definitions(reeldeep_platform PRIVATE REELDEEP_VERSION="${PROJECT_VERSION}")

# An installed binary finds its assets relative to itself, so the prefix can be anything; a binary
# in this build tree falls back to the source tree's assets.
file(RELATIVE_PATH REELDEEP_ASSETS_BESIDE_BINARY ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_FULL_DATADIR}/${REELDEEP_DATA_FOLDER})
target_compile_definitions(reeldeep_platform PRIVATE
  REELDEEP_ASSETS_BESIDE_BINARY="${REELDEEP_ASSETS_BESIDE_BINARY}"
  REELDEEP_BUILD_DIR="${CMAKE_BINARY_DIR}")

# The hicolor icons, drawn from the one SVG at build time.
set(REELDEEP_ICON_SVG ${REELDEEP_PACKAGING}/${REELDEEP_APP_ID}.svg)
set(REELDEEP_ICON_SIZES 16 24 32 48 64 128 256 512)
set(REELDEEP_ICON_OUTPUTS)
foreach(size ${REELDEEP_ICON_SIZES})
  set(output ${REELDEEP_GENERATED_PACKAGING}/icons/${size}x${size}/apps/${REELDEEP_APP_ID}.png)
  add_custom_command(OUTPUT ${output}
    COMMAND reeldeep_publishergen picture ${REELDEEP_ICON_SVG} ${output} ${size} ${size}
    DEPENDS reeldeep_publishergen ${REELDEEP_ICON_SVG}
    COMMENT "Drawing the ${size} px icon"
    VERBATIM)
  list(APPEND REELDEEP_ICON_OUTPUTS ${output})
endforeach()

# The manual page: its options come from the table --help prints.
add_executable(reeldeep_manpage tools/manpage.cpp app/CommandLine.cpp app/autoplay/AutoplayOptions.cpp)
# The command line reads numbers through the platform's header-only Cxx20.h.
target_include_directories(reeldeep_manpage PRIVATE app ${CMAKE_BINARY_DIR}/layers/platform)
configure_file(${REELDEEP_PACKAGING}/reeldeep.6.in ${REELDEEP_GENERATED_PACKAGING}/reeldeep.6.template @ONLY)
set(REELDEEP_MANPAGE ${REELDEEP_GENERATED_PACKAGING}/reeldeep.6)
add_custom_command(OUTPUT ${REELDEEP_MANPAGE}
  COMMAND reeldeep_manpage ${REELDEEP_GENERATED_PACKAGING}/reeldeep.6.template ${REELDEEP_MANPAGE}
  DEPENDS reeldeep_manpage ${REELDEEP_GENERATED_PACKAGING}/reeldeep.6.template
  COMMENT "Writing the manual page"
  VERBATIM)

# SOURCE_DATE_EPOCH, when set, fixes the date for a reproducible package.
string(TIMESTAMP REELDEEP_RELEASE_DATE "%Y-%m-%d" UTC)
set(REELDEEP_METAINFO ${REELDEEP_GENERATED_PACKAGING}/${REELDEEP_APP_ID}.metainfo.xml)
configure_file(${REELDEEP_PACKAGING}/${REELDEEP_APP_ID}.metainfo.xml.in ${REELDEEP_METAINFO} @ONLY)

add_custom_target(reeldeep_desktop_files ALL DEPENDS ${REELDEEP_ICON_OUTPUTS} ${REELDEEP_MANPAGE})

install(TARGETS reeldeep RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/${REELDEEP_DATA_FOLDER})
# The sounds, publisher pictures and promo clip made at build time join the assets they belong to.
install(DIRECTORY ${CMAKE_BINARY_DIR}/generated-assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/${REELDEEP_DATA_FOLDER})
install(FILES ${REELDEEP_PACKAGING}/${REELDEEP_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${REELDEEP_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${REELDEEP_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY ${REELDEEP_GENERATED_PACKAGING}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${REELDEEP_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The Debian package (scripts/package): reel-deep_VERSION_ARCH.deb, its library dependencies found
# by dpkg-shlibdeps; the fonts the game draws its text with are files, not libraries, so they are
# named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME reel-deep)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Reel Deep")
set(CPACK_PACKAGE_CONTACT "Reel Deep team <team@reeldeep.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait arcade fishing game with idle progression")
set(CPACK_PACKAGE_DESCRIPTION
  "A pendulum bar swings above the water: stop it near the middle for a deeper cast, steer the rising
hook into the fish, and spend the catch on longer line, a stronger hook and better offline earnings.
Plays with the mouse, the keyboard or a game controller, in a window or fullscreen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libav is opened at run time (the video decoder), so the library scan does not see it: its
# packages are named here, after the major versions of the headers the game was built with.
set(REELDEEP_LIBAV_PACKAGES "")
foreach(module libavformat libavcodec libswscale libavutil)
  string(REGEX MATCH "^[0-9]+" major "${LIBAV_${module}_VERSION}")
  if(major)
    string(APPEND REELDEEP_LIBAV_PACKAGES ", ${module}${major}")
  endif()
endforeach()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-wqy-microhei${REELDEEP_LIBAV_PACKAGES}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
