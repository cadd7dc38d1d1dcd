# Cross-compiles to WebAssembly with the system's emscripten, against the libraries that
# scripts/web builds into build/web-deps/ (one folder per library and version, each holding
# include/ and lib/):
#   emcmake cmake -S . -B build/web -DCMAKE_TOOLCHAIN_FILE=cmake/Emscripten.cmake
# scripts/web builds its libraries with this file too, so each finds the ones built before it.

if(NOT EMSCRIPTEN_ROOT_PATH)
  find_program(REELDEEP_EMCC emcc REQUIRED)
  # Debian links emcc to a wrapper script inside emscripten's own folder.
  file(REAL_PATH "${REELDEEP_EMCC}" _reeldeep_emcc)
  get_filename_component(EMSCRIPTEN_ROOT_PATH "${_reeldeep_emcc}" DIRECTORY)
endif()
include("${EMSCRIPTEN_ROOT_PATH}/cmake/Modules/Platform/Emscripten.cmake")
# emscripten's file asks emcc for these two unless they are set: hand them to every try_compile
# project, or each of a library's hundreds of configure checks pays for two more emcc runs.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CMAKE_C_COMPILER_VERSION EMSCRIPTEN_VERSION)

if(NOT REELDEEP_WEB_DEPS)
  if(DEFINED ENV{REELDEEP_WEB_DEPS})
    set(REELDEEP_WEB_DEPS "$ENV{REELDEEP_WEB_DEPS}")
  else()
    get_filename_component(REELDEEP_WEB_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build/web-deps" ABSOLUTE)
  endif()
endif()
# try_compile projects read this file again and must see the same folder.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES REELDEEP_WEB_DEPS)

# Every finished library has a stamp; a half-built one must not be found. Searched before the
# sysroot, which holds emscripten's own libraries only.
file(GLOB _reeldeep_stamps "${REELDEEP_WEB_DEPS}/*/stamp")
foreach(_stamp IN LISTS _reeldeep_stamps)
  get_filename_component(_prefix "${_stamp}" DIRECTORY)
  list(PREPEND CMAKE_FIND_ROOT_PATH "${_prefix}")
endforeach()

# Emscripten's default is its old built-in SDL 1: its headers would shadow SDL2's and its
# JavaScript would be linked in beside SDL2's own.
# CMake reads this file more than once per project.
foreach(flags IN ITEMS CMAKE_C_FLAGS_INIT CMAKE_CXX_FLAGS_INIT CMAKE_EXE_LINKER_FLAGS_INIT)
  if(NOT "${${flags}}" MATCHES "-sUSE_SDL=0")
    string(APPEND ${flags} " -sUSE_SDL=0")
  endif()
endforeach()
