// Uses every library of the browser build once: a window with a renderer, one of the game's SVGs,
// text in DejaVu, an audio device, a falling Box2D body and a SQLite file that lives in the
// browser's IndexedDB. Each result is one "smoke: ..." line on the console, read by check.py;
// "smoke: ready" follows once everything worked and the row is synced.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <box2d/box2d.h>
#include <emscripten.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
// Screen row of the ground's top edge, 840, which stands for height 0 in the physics world.
constexpr int kGroundY = kHeight - 120;
constexpr float kPixelsPerMetre = 40.0f;
constexpr float kStep = 1.0f / 60.0f;
// Sixty steps of 1/60 s are one simulated second, when the box is still in the air.
constexpr int kReportAfterSteps = 60;
constexpr const char* kDatabase = "/save/smoke.db";

struct Smoke {
    std::string token;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* fish = nullptr;
    SDL_Rect fishRect{};
    SDL_Texture* text = nullptr;
    SDL_Rect textRect{};
    // The mixer plays straight from this buffer, so it must not be resized or freed while `tone`
    // exists.
    std::vector<int16_t> toneSamples;
    Mix_Chunk* tone = nullptr;
    b2World world{b2Vec2(0.0f, -10.0f)};
    b2Body* box = nullptr;
    int steps = 0;
    bool saved = false;
    bool failed = false;
    bool announced = false;
};

Smoke* smoke = nullptr;  // lives on after main() returns into the browser's event loop

// Records the failure without stopping anything. Nothing clears `failed`, so one call before
// "smoke: ready" keeps that line from being printed. `smoke` must already be set.
void Fail(const std::string& what) {
    std::printf("smoke: FAIL %s\n", what.c_str());
    smoke->failed = true;
}

// Takes over the surface and frees it, so callers must not touch it afterwards. The rectangle is
// filled first because it needs the surface's size: a width of 360 centred on 270 starts at x 90.
SDL_Texture* TextureOf(SDL_Surface* surface, SDL_Rect& rect, int centreX, int top) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(smoke->renderer, surface);
    rect = {centreX - surface->w / 2, top, surface->w, surface->h};
    SDL_FreeSurface(surface);
    return texture;
}

// Returns false when there is nothing to draw with, and main() then gives up. The loading steps
// after it only record their failure and let the rest run.
bool StartVideo() {
    smoke->window = SDL_CreateWindow("Reel Deep smoke", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                     kWidth, kHeight, 0);
    if (!smoke->window) {
        Fail(std::string("window: ") + SDL_GetError());
        return false;
    }
    smoke->renderer = SDL_CreateRenderer(smoke->window, -1, SDL_RENDERER_ACCELERATED);
    if (!smoke->renderer) {
        Fail(std::string("renderer: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(smoke->renderer, &info);
    std::printf("smoke: renderer %s\n", info.name);
    return true;
}

void LoadFish() {
    // A height of 0 lets SDL_image derive it from the width of 360 and the drawing's proportions.
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(SDL_RWFromFile("/assets/pufferfish.svg", "rb"), 360, 0);
    if (!surface) return Fail(std::string("svg: ") + IMG_GetError());
    std::printf("smoke: svg %dx%d\n", surface->w, surface->h);
    smoke->fish = TextureOf(surface, smoke->fishRect, kWidth / 2, 120);
}

void RenderText() {
    if (TTF_Init() != 0) return Fail(std::string("ttf: ") + TTF_GetError());
    TTF_Font* font = TTF_OpenFont("/fonts/DejaVuSans.ttf", 40);
    if (!font) return Fail(std::string("font: ") + TTF_GetError());
    // Cyrillic too, as the game's Russian texts need.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, "Reel Deep \xC2\xB7 \xD0\x93\xD0\xBB\xD1\x83\xD0\xB1\xD0\xB8\xD0\xBD\xD0\xB0",
                                                  SDL_Color{255, 244, 214, 255});
    // The rendered surface holds its own pixels, so the font is no longer needed whether or not
    // rendering worked.
    TTF_CloseFont(font);
    if (!surface) return Fail(std::string("text: ") + TTF_GetError());
    std::printf("smoke: text %dx%d\n", surface->w, surface->h);
    smoke->text = TextureOf(surface, smoke->textRect, kWidth / 2, 40);
}

void OpenAudio() {
    if (Mix_OpenAudio(48000, AUDIO_S16SYS, 2, 1024) != 0) return Fail(std::string("audio: ") + Mix_GetError());
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    // The device may settle on another rate or channel count than requested, so the tone is built
    // from the values the mixer reports.
    Mix_QuerySpec(&frequency, &format, &channels);
    std::printf("smoke: audio %d Hz %d channels\n", frequency, channels);
    // A fifth of a second of A4, played on a click: the page may start sound only after a gesture.
    const int frames = frequency / 5;
    // One sample per channel and frame: 48000 Hz in stereo gives 9600 frames and 19200 samples.
    smoke->toneSamples.resize(static_cast<size_t>(frames * channels));
    for (int i = 0; i < frames; ++i) {
        // Falls in a straight line from 1 towards 0, so the tone ends near silence. The peak of
        // 8000 stays well inside the int16_t range.
        const double fade = 1.0 - static_cast<double>(i) / frames;
        const auto sample = static_cast<int16_t>(8000.0 * fade * std::sin(2.0 * M_PI * 440.0 * i / frequency));
        for (int c = 0; c < channels; ++c) smoke->toneSamples[static_cast<size_t>(i * channels + c)] = sample;
    }
    // The length is in bytes, not samples, and the chunk refers to the vector's memory instead of
    // copying it.
    smoke->tone = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(smoke->toneSamples.data()),
                                    static_cast<Uint32>(smoke->toneSamples.size() * sizeof(int16_t)));
    if (!smoke->tone) Fail(std::string("tone: ") + Mix_GetError());
}

// SetAsBox takes half extents. The ground is 1 m thick and centred at -0.5, which puts its top at
// exactly 0; the box is 1 m wide and starts with its centre 10 m up, so it lies on the ground at a
// centre of about 0.5.
void BuildWorld() {
    b2BodyDef groundDef;
    groundDef.position.Set(0.0f, -0.5f);
    b2PolygonShape groundShape;
    groundShape.SetAsBox(6.0f, 0.5f);
    smoke->world.CreateBody(&groundDef)->CreateFixture(&groundShape, 0.0f);

    b2BodyDef boxDef;
    boxDef.type = b2_dynamicBody;
    boxDef.position.Set(0.0f, 10.0f);
    b2PolygonShape boxShape;
    boxShape.SetAsBox(0.5f, 0.5f);
    smoke->box = smoke->world.CreateBody(&boxDef);
    smoke->box->CreateFixture(&boxShape, 1.0f);
}

// Leaves the database open on failure; closing it stays with the caller. SQLite allocates the
// error text, so it is released here, and the statement itself is shown when there is none.
bool Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    Fail(std::string("sqlite: ") + (error ? error : sql));
    sqlite3_free(error);
    return false;
}

// Reports what the earlier runs left, then adds this run's row and hands the file to IndexedDB.
void WriteRow() {
    sqlite3* db = nullptr;
    if (sqlite3_open(kDatabase, &db) != SQLITE_OK) {
        Fail(std::string("sqlite open: ") + sqlite3_errmsg(db));
        // sqlite3_open usually hands back a handle even when it fails. It carries the error
        // message and still has to be closed.
        sqlite3_close(db);
        return;
    }
    if (!Exec(db, "CREATE TABLE IF NOT EXISTS runs (id INTEGER PRIMARY KEY, token TEXT NOT NULL)")) {
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* query = nullptr;
    // The aggregate yields one row even for an empty table, with a count of 0 and a null token
    // that is printed as "-".
    sqlite3_prepare_v2(db, "SELECT COUNT(*), (SELECT token FROM runs ORDER BY id DESC LIMIT 1) FROM runs", -1,
                       &query, nullptr);
    if (query && sqlite3_step(query) == SQLITE_ROW) {
        // SQLite owns this text and it lasts only until the statement is stepped or finalized, so
        // it is printed before that.
        const auto* last = reinterpret_cast<const char*>(sqlite3_column_text(query, 1));
        std::printf("smoke: sqlite rows %d last %s\n", sqlite3_column_int(query, 0), last ? last : "-");
    } else {
        Fail(std::string("sqlite read: ") + sqlite3_errmsg(db));
    }
    sqlite3_finalize(query);

    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO runs (token) VALUES (?1)", -1, &insert, nullptr);
    sqlite3_bind_text(insert, 1, smoke->token.c_str(), -1, SQLITE_TRANSIENT);
    if (!insert || sqlite3_step(insert) != SQLITE_DONE) Fail(std::string("sqlite insert: ") + sqlite3_errmsg(db));
    sqlite3_finalize(insert);
    // Closed before the sync, so that the file is complete when it is copied to IndexedDB.
    sqlite3_close(db);
    // `failed` is shared by all the checks: a missing font, for instance, also keeps this run's
    // row from being synced, and `saved` then stays false.
    if (smoke->failed) return;
    // false copies from memory to IndexedDB, the opposite of the call in main(). It finishes later
    // and answers through smoke_saved.
    EM_ASM(FS.syncfs(false, function(error) { Module._smoke_saved(error ? 1 : 0); }););
}

void Frame() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type != SDL_MOUSEBUTTONDOWN) continue;
        std::printf("smoke: click %d %d\n", event.button.x, event.button.y);
        if (smoke->tone && Mix_PlayChannel(-1, smoke->tone, 0) < 0) Fail(std::string("play: ") + Mix_GetError());
    }
    // Every call advances the world by the same 1/60 s whatever time really passed, so the
    // reported height depends on the number of steps and not on the browser's pace.
    smoke->world.Step(kStep, 8, 3);
    // The equality makes this print once. Falling from 10 m at 10 m/s², the box is then at about
    // 4.917.
    if (++smoke->steps == kReportAfterSteps)
        std::printf("smoke: box2d y %.3f after %d steps\n", smoke->box->GetPosition().y, kReportAfterSteps);

    SDL_Renderer* r = smoke->renderer;
    SDL_SetRenderDrawColor(r, 14, 52, 92, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawColor(r, 214, 184, 120, 255);
    const SDL_Rect ground{0, kGroundY, kWidth, kHeight - kGroundY};
    SDL_RenderFillRect(r, &ground);
    const b2Vec2 at = smoke->box->GetPosition();
    const int side = static_cast<int>(kPixelsPerMetre);
    // World y points up and screen y down, hence the subtraction; half a side turns the centre
    // into the top left corner. At y 10 the top is 840 - 400 - 20 = 420, and at y 0.5 it is 800,
    // so the 40-pixel box touches the ground line.
    const SDL_Rect box{kWidth / 2 + static_cast<int>(at.x * kPixelsPerMetre) - side / 2,
                       kGroundY - static_cast<int>(at.y * kPixelsPerMetre) - side / 2, side, side};
    SDL_SetRenderDrawColor(r, 240, 120, 40, 255);
    SDL_RenderFillRect(r, &box);
    if (smoke->fish) SDL_RenderCopy(r, smoke->fish, nullptr, &smoke->fishRect);
    if (smoke->text) SDL_RenderCopy(r, smoke->text, nullptr, &smoke->textRect);
    SDL_RenderPresent(r);

    // The sync and the sixtieth step can finish in either order, so each frame checks both.
    // `announced` keeps the line from repeating.
    if (!smoke->announced && !smoke->failed && smoke->saved && smoke->steps >= kReportAfterSteps) {
        smoke->announced = true;
        std::printf("smoke: ready\n");
    }
}

}  // namespace

extern "C" {

// C linkage and the keepalive mark keep this callable from the script as Module._smoke_loaded. The
// database is opened only from here, once the stored file is in memory; opening it earlier would
// miss the rows of former runs.
EMSCRIPTEN_KEEPALIVE void smoke_loaded(int error) {
    if (error) return Fail("reading IndexedDB");
    WriteRow();
}

// `saved` is set only here, after IndexedDB has confirmed the copy.
EMSCRIPTEN_KEEPALIVE void smoke_saved(int error) {
    if (error) return Fail("writing IndexedDB");
    smoke->saved = true;
    std::printf("smoke: sqlite row %s synced\n", smoke->token.c_str());
}

}  // extern "C"

int main(int argc, char** argv) {
    // Must come before anything that can call Fail, which writes through this pointer.
    smoke = new Smoke;
    smoke->token = argc > 1 ? argv[1] : "manual";
    std::printf("smoke: start %s\n", smoke->token.c_str());
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        Fail(std::string("SDL: ") + SDL_GetError());
        return 1;
    }
    if (!StartVideo()) return 1;
    LoadFish();
    RenderText();
    OpenAudio();
    BuildWorld();
    // The save folder's contents come from IndexedDB, which answers later.
    EM_ASM({
        FS.mkdir('/save');
        FS.mount(IDBFS, {}, '/save');
        FS.syncfs(true, function(error) { Module._smoke_loaded(error ? 1 : 0); });
    });
    // A timer paces the loop: headless browsers give few animation frames.
    emscripten_set_main_loop(Frame, 60, 0);
    return 0;
}
