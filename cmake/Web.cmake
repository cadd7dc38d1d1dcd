# The game in the browser (docs/web.md). Included by the top-level CMakeLists.txt in the browser
# build, once the game's targets exist: build/web/ then holds index.html, reeldeep.js,
# reeldeep.wasm and reeldeep.data, ready to serve (scripts/web --serve).
#
# The sounds, publisher pictures and promo clip are made at build time by programs that run on the
# build machine; a cross build cannot run what it builds, so the page packs the generated-assets
# folder of a desktop build (scripts/web builds those targets in build/release first).
set(REELDEEP_WEB_GENERATED_ASSETS "${CMAKE_SOURCE_DIR}/build/release/generated-assets" CACHE PATH
  "The generated-assets folder of a desktop build, packed with the assets")
if(NOT EXISTS "${REELDEEP_WEB_GENERATED_ASSETS}/sounds")
  message(FATAL_ERROR "no generated sounds in ${REELDEEP_WEB_GENERATED_ASSETS}: build the desktop targets "
    "reeldeep_sounds and reeldeep_publisher_content first (scripts/web does)")
endif()

# What the desktop build's cmake/Desktop.cmake says about the installed layout: in the page, the
# assets are at /assets ($REELDEEP_ASSETS, set by web/pre.js) and the binary is nowhere.
target_compile_definitions(reeldeep_platform PRIVATE
  REELDEEP_VERSION="${PROJECT_VERSION}" REELDEEP_ASSETS_BESIDE_BINARY="" REELDEEP_BUILD_DIR="")
target_compile_definitions(reeldeep_platform PUBLIC REELDEEP_GENERATED_ASSETS_DIR="")

# The fonts the game looks for at their Debian paths are packed at the same paths.
set(REELDEEP_WEB_FONTS
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
set(REELDEEP_WEB_PACKED)
foreach(font IN LISTS REELDEEP_WEB_FONTS)
  if(NOT EXISTS "${font}")
    message(FATAL_ERROR "${font} is missing (scripts/setup installs fonts-dejavu-core and fonts-wqy-microhei)")
  endif()
  list(APPEND REELDEEP_WEB_PACKED "SHELL:--preload-file ${font}@${font}")
endforeach()

set(REELDEEP_WEB_PAGE_FILES "${CMAKE_SOURCE_DIR}/web/index.html" "${CMAKE_SOURCE_DIR}/web/pre.js")
file(GLOB_RECURSE REELDEEP_WEB_ASSET_FILES CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/assets/*" "${REELDEEP_WEB_GENERATED_ASSETS}/*")

target_link_options(reeldeep PRIVATE
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${REELDEEP_WEB_GENERATED_ASSETS}@/assets"
  ${REELDEEP_WEB_PACKED}
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString
  -fexceptions)
set_target_properties(reeldeep PROPERTIES
  LINK_DEPENDS "${REELDEEP_WEB_PAGE_FILES};${REELDEEP_WEB_ASSET_FILES}")
configure_file("${CMAKE_SOURCE_DIR}/web/index.html" "${CMAKE_BINARY_DIR}/index.html" COPYONLY)
# Scripts the page can replay (?input=replays/NAME.txt).
file(COPY "${CMAKE_SOURCE_DIR}/web/replays" DESTINATION "${CMAKE_BINARY_DIR}")

# The tests of the web layers that need no frame loop, run in the browser by web/check.py: the same
# GoogleTest files as on the desktop, against the web layers (build/web/tests/).
set(REELDEEP_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian's googletest package)")
if(EXISTS "${REELDEEP_GTEST_SOURCE}/CMakeLists.txt")
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory("${REELDEEP_GTEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  # The upper-casing's, plural rules' and language names' web layers; routines on the coroutine shim; tweens and SVG gradients (the float
  # reading shim) through the real headless frame loop.
  add_executable(reeldeep_web_tests
    ${CMAKE_SOURCE_DIR}/tests/publisher/TextCaseTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/publisher/LanguageRulesTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/publisher/PromoPicksTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/platform/RoutineTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/platform/PngFileTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/platform/TweenTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/platform/SvgGradientTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/HeadlessGame.cpp)
  target_include_directories(reeldeep_web_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(reeldeep_web_tests PRIVATE reeldeep_publisher reeldeep_platform PkgConfig::SDL2 gtest_main)
  target_link_options(reeldeep_web_tests PRIVATE -sALLOW_MEMORY_GROWTH=1
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free -fexceptions)
  set_target_properties(reeldeep_web_tests PROPERTIES OUTPUT_NAME tests RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  configure_file("${CMAKE_SOURCE_DIR}/web/tests.html" "${CMAKE_BINARY_DIR}/tests/index.html" COPYONLY)
endif()

# The browser's downloads against web/check.py's loopback routes (build/web/fetch/).
add_executable(reeldeep_web_fetch_check ${CMAKE_SOURCE_DIR}/web/fetch/FetchCheck.cpp)
target_link_libraries(reeldeep_web_fetch_check PRIVATE reeldeep_platform)
target_link_options(reeldeep_web_fetch_check PRIVATE -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free -fexceptions)
set_target_properties(reeldeep_web_fetch_check PROPERTIES OUTPUT_NAME fetch RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fetch")
configure_file("${CMAKE_SOURCE_DIR}/web/fetch/index.html" "${CMAKE_BINARY_DIR}/fetch/index.html" COPYONLY)
