// The browser build's screenshot writer: the browser build has no zlib, so the picture goes through
// SDL_image's PNG writer (stb's, with its own deflate), dropping alpha and through a temporary file
// as the desktop's writer does. Screenshots in a page are rare (a replay's last frame): its speed
// does not matter there.
#include "platform/drawing/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <system_error>

namespace Engine {

bool WritePng(SDL_Surface* surface, const std::filesystem::path& file) {
    if (!surface || surface->w <= 0 || surface->h <= 0) return false;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) return false;
    std::filesystem::path part = file;
    part += ".part";
    bool ok = IMG_SavePNG(rgb, part.string().c_str()) == 0;
    SDL_FreeSurface(rgb);
    std::error_code error;
    if (ok) std::filesystem::rename(part, file, error);
    if (!ok || error) {
        std::filesystem::remove(part, error);
        return false;
    }
    return true;
}

}  // namespace Engine
