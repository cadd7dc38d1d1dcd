# The browser build's C libraries, from build/web-deps/ (scripts/web builds them; the toolchain
# file puts each library's folder on the search path), as imported targets with the names the
# desktop build gets from pkg-config: the targets that link them stay the same. Every archive is
# linked by its full path: a bare -lSDL2 (or -lfreetype, -lSDL2_ttf, ...) makes emcc fetch its
# own port of that library instead.

# find_path and find_library remember what they found; after a library's version changes its old
# folder is gone, and the new one must be looked up again.
function(reeldeep_web_find kind var name)
  if(${var} AND NOT EXISTS "${${var}}")
    unset(${var} CACHE)
  endif()
  if(kind STREQUAL "HEADER")
    find_path(${var} ${name} PATH_SUFFIXES SDL2)
  else()
    find_library(${var} NAMES ${name})
  endif()
  if(NOT ${var})
    message(FATAL_ERROR "${name} is not in ${REELDEEP_WEB_DEPS}: run scripts/web first")
  endif()
endfunction()

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
foreach(header IN ITEMS SDL.h SDL_image.h SDL_ttf.h SDL_mixer.h)
  string(MAKE_C_IDENTIFIER "REELDEEP_WEB_${header}" var)
  reeldeep_web_find(HEADER ${var} ${header})
  target_include_directories(PkgConfig::SDL2 INTERFACE "${${var}}")
endforeach()
foreach(archive IN ITEMS libSDL2_mixer.a libSDL2_ttf.a libfreetype.a libSDL2_image.a libSDL2.a)
  string(MAKE_C_IDENTIFIER "REELDEEP_WEB_${archive}" var)
  reeldeep_web_find(LIBRARY ${var} ${archive})
  target_link_libraries(PkgConfig::SDL2 INTERFACE "${${var}}")
endforeach()
# SDL's web audio calls these two runtime functions from JavaScript that emcc cannot see; without
# them the first audio callback throws a ReferenceError. The names start with '$', which CMake's
# Ninja generator escapes once too few times on a link line (the shell then expands them to
# nothing), so emcc reads them from a file.
set(REELDEEP_WEB_SDL_RUNTIME "${CMAKE_BINARY_DIR}/sdl-runtime-functions.txt")
file(WRITE "${REELDEEP_WEB_SDL_RUNTIME}" "$autoResumeAudioContext\n$dynCall\n")
target_link_options(PkgConfig::SDL2 INTERFACE "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${REELDEEP_WEB_SDL_RUNTIME}")

add_library(PkgConfig::SQLITE3 INTERFACE IMPORTED)
reeldeep_web_find(HEADER REELDEEP_WEB_sqlite3_h sqlite3.h)
reeldeep_web_find(LIBRARY REELDEEP_WEB_libsqlite3_a libsqlite3.a)
target_include_directories(PkgConfig::SQLITE3 INTERFACE "${REELDEEP_WEB_sqlite3_h}")
target_link_libraries(PkgConfig::SQLITE3 INTERFACE "${REELDEEP_WEB_libsqlite3_a}")
