// Every kind of damage to every asset, in-process: what setup and the first
// paint print, and that the frame is what the damaged assets themselves say.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>

#include "game/module_game.h"
#include "modules/module_about.h"
#include "support/capture.h"
#include "support/compose.h"
#include "support/handheld.h"
#include "support/pixels.h"
#include "support/wrapped_sdl.h"

namespace fs = std::filesystem;

// A picture that loads but cannot be converted to the display's format: the
// conversion of the surface loaded from this path fails, as SDL's may.
static std::string unconvertible;
static SDL_Surface* loadedUnconvertible = nullptr;
extern "C" SDL_Surface* __real_SDL_ConvertSurface(SDL_Surface* source, SDL_PixelFormat* format, Uint32 flags);
#if SDL_MAJOR_VERSION >= 2
// SDL2's own BMP reader, which the game uses there, reads what SDL opened from the path.
static SDL_RWops* openedUnconvertible = nullptr;
extern "C" SDL_RWops* __real_SDL_RWFromFile(const char* file, const char* mode);
extern "C" SDL_RWops* __wrap_SDL_RWFromFile(const char* file, const char* mode)
{
    SDL_RWops* opened = __real_SDL_RWFromFile(file, mode);
    if (opened && unconvertible == file)
        openedUnconvertible = opened;
    return opened;
}
extern "C" SDL_Surface* __real_SDL_LoadBMP_RW(SDL_RWops* source, int freeSource);
extern "C" SDL_Surface* __wrap_SDL_LoadBMP_RW(SDL_RWops* source, int freeSource)
{
    bool marked = source && source == openedUnconvertible;
    if (marked)
        openedUnconvertible = nullptr;  // SDL may hand the same address to the next file
    SDL_Surface* loaded = __real_SDL_LoadBMP_RW(source, freeSource);
    if (marked && loaded)
        loadedUnconvertible = loaded;
    return loaded;
}
// BMP files alone: a picture in another format is no picture.
const bool kReadsAnyFormat = false;
#else
extern "C" SDL_Surface* __real_IMG_Load(const char* file);
extern "C" SDL_Surface* __wrap_IMG_Load(const char* file)
{
    SDL_Surface* loaded = __real_IMG_Load(file);
    if (loaded && unconvertible == file)
        loadedUnconvertible = loaded;
    return loaded;
}
// SDL_image knows a picture by its content, whatever its name says.
const bool kReadsAnyFormat = true;
#endif
extern "C" SDL_Surface* __wrap_SDL_ConvertSurface(SDL_Surface* source, SDL_PixelFormat* format, Uint32 flags)
{
    if (source && source == loadedUnconvertible) {
        loadedUnconvertible = nullptr;
        SDL_SetError("Out of memory");
        return nullptr;
    }
    return __real_SDL_ConvertSurface(source, format, flags);
}

namespace {

// A 3x2 picture in PNG: a file the game can read whatever its name says.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x01, 0x03, 0x00, 0x00, 0x00, 0xa7, 0xba, 0xf4, 0x59, 0x00,
    0x00, 0x00, 0x03, 0x50, 0x4c, 0x54, 0x45, 0x33, 0x66, 0xcc, 0x20, 0x22, 0x24, 0xa9, 0x00, 0x00, 0x00,
    0x0c, 0x49, 0x44, 0x41, 0x54, 0x08, 0xd7, 0x63, 0x60, 0x60, 0x60, 0x00, 0x00, 0x00, 0x04, 0x00, 0x01,
    0x27, 0x34, 0x27, 0x0a, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

enum Damage { Missing, Empty, Truncated, Random, Directory, Tiny, Png, Unconvertible };
const char* const kDamageNames[] = {"missing", "empty", "truncated", "random", "directory", "tiny", "png",
                                    "unconvertible"};

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Spoils one asset in place; returns whether the game can still load it.
bool damage(const fs::path& path, Damage kind)
{
    if (kind == Unconvertible) {
        unconvertible = path.string();
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    fs::remove(path);
    switch (kind) {
    case Missing: return false;
    case Empty: writeFile(path, ""); return false;
    case Truncated: writeFile(path, original.substr(0, original.size() / 2)); return false;
    case Random: {
        std::mt19937 random(static_cast<unsigned>(std::hash<std::string>()(path.string())));
        std::string noise(original.size(), '\0');
        for (char& c : noise)
            c = static_cast<char>(random());
        writeFile(path, noise);
        return false;
    }
    case Directory: fs::create_directory(path); return false;
    case Tiny: {
        SDL_Surface* dot = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
        SDL_FillRect(dot, nullptr, SDL_MapRGB(dot->format, 0xCC, 0x33, 0x66));
        SDL_SaveBMP(dot, path.c_str());
        SDL_FreeSurface(dot);
        return true;
    }
    case Png:
        writeFile(path, std::string(reinterpret_cast<const char*>(kPng), sizeof kPng));
        return kReadsAnyFormat;
    case Unconvertible: break;  // the file stays as it is (above)
    }
    return false;
}

// What setup and one paint print when the asset does not load.
std::string linesWhenLost(const std::string& asset, Damage kind)
{
    if (kind == Unconvertible) {
        // A piece that cannot be converted is left out without a word.
        if (asset == "res/about/back.bmp")
            return "tessel: ModuleAbout::setup(): couldn't create background.\n";
        if (asset == "res/back.bmp")
            return "tessel: ModuleGame::setup(): couldn't create background.\ntessel: Toolkit::drawString(): no font.\n";
        return "";
    }
    if (asset == "res/about/back.bmp")
        return "tessel: ModuleAbout::setup(): No background file.\n";
    if (asset == "res/back.bmp")
        return "tessel: ModuleGame::setup(): No background file.\ntessel: Toolkit::drawString(): no font.\n";
    if (asset == "res/crystal.ttf")
        return "tessel: Toolkit::loadFont(): couldn't load font.\ntessel: Toolkit::drawString(): no font.\n";
    return "tessel: ModuleGame::loadPiece(): No piece file (" + asset + ").\n";
}

// A copy of the assets in a folder of its own, made the working directory.
class AssetsCopy : public testing::Test {
protected:
    void SetUp() override
    {
        home = fs::current_path();
        folder = fs::temp_directory_path() / ("tessel-damaged-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy(home / "res", folder / "res", fs::copy_options::recursive);
        fs::current_path(folder);
        SDL_FillRect(toolkit.screen, nullptr, SDL_MapRGB(toolkit.screen->format, 255, 255, 255));
    }
    void TearDown() override
    {
        unconvertible.clear();
        loadedUnconvertible = nullptr;
        clearScript();
        fs::current_path(home);
        fs::remove_all(folder);
    }
    fs::path home, folder;
};

class DamagedAsset : public AssetsCopy, public testing::WithParamInterface<std::tuple<std::string, Damage>> {};

// Counts the game's repaints.
class CountedGame : public ModuleGame {
public:
    void draw() override
    {
        ++draws;
        ModuleGame::draw();
    }
    int draws = 0;
};

}  // namespace

TEST_P(DamagedAsset, SetupSaysWhatIsWrongAndTheFrameIsWhatTheAssetsGive)
{
    std::string asset = std::get<0>(GetParam());
    Damage kind = std::get<1>(GetParam());
    bool loads = damage(asset, kind);
    // A board with the hole in the middle, so that every piece shows.
    const int32_t board[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 11, 13, 14, 15, 12};
    std::string said;
    if (asset == "res/about/back.bmp") {
        ModuleAbout about;
        StdoutCapture out;
        EXPECT_EQ(about.setup(), loads ? 1 : 0);
        about.draw();
        said = out.text();
    } else {
        ModuleGame game;
        StdoutCapture out;
        EXPECT_EQ(game.setup(), loads || asset != "res/back.bmp" ? 1 : 0);
        std::copy(board, board + 16, game.board);
        game.moves = 305;
        game.draw();
        said = out.text();
    }
    // The reference: the assets as the game could use them, without one it could not convert or read.
    if (kind == Unconvertible || (kind == Png && !loads)) {
        unconvertible.clear();
        fs::remove(asset);
    }
    SDL_Surface* expected = asset == "res/about/back.bmp" ? composeTitle() : composeGame(board, 305);
    EXPECT_EQ(said, loads ? "" : linesWhenLost(asset, kind));
    EXPECT_TRUE(sameArea(toolkit.screen, Rect{0, 0, 320, 240}, expected, 0, 0));
    SDL_FreeSurface(expected);
}

TEST_F(AssetsCopy, WithoutABackgroundTheGameStillRunsAndEndsOnStart)
{
    fs::remove("res/back.bmp");
    CountedGame game;
    StdoutCapture out;
    game.setup();
    scriptPress(handheld::DOWN);
    scriptPress(handheld::START);
    game.run();
    out.text();
    EXPECT_FALSE(game.running);
    EXPECT_EQ(game.moves, 1);
    EXPECT_EQ(game.draws, 3) << "the first frame, after the move, after START";
    EXPECT_EQ(countPixels(toolkit.screen, 0x000000), 320 * 240);
}

INSTANTIATE_TEST_SUITE_P(Pictures, DamagedAsset,
                         testing::Combine(testing::Values(std::string("res/back.bmp"), std::string("res/about/back.bmp"),
                                                          std::string("res/01.bmp"), std::string("res/15.bmp")),
                                          testing::Values(Missing, Empty, Truncated, Random, Directory, Tiny, Png,
                                                          Unconvertible)),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param).substr(4);
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name + "_" + kDamageNames[std::get<1>(info.param)];
                         });

INSTANTIATE_TEST_SUITE_P(Font, DamagedAsset,
                         testing::Combine(testing::Values(std::string("res/crystal.ttf")),
                                          testing::Values(Missing, Empty, Truncated, Random, Directory)),
                         [](const auto& info) { return std::string("crystal_ttf_") + kDamageNames[std::get<1>(info.param)]; });
