#pragma once

#include <filesystem>

struct SDL_Surface;

namespace Engine {

// Writes a surface (any pixel format; alpha is dropped) as an 8-bit RGB PNG, the way a screenshot
// wants it: rows unfiltered and deflated at zlib's fastest level, several times quicker than a
// general PNG writer that tries every row filter, for a file a little larger. Written to a temporary
// file beside `file` and renamed, so a failed write leaves no half picture. False on failure.
bool WritePng(SDL_Surface* surface, const std::filesystem::path& file);

}  // namespace Engine
