#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace Engine {

// The player's progress (money, upgrade levels, settings...) as typed key-value pairs.
//
// Game code calls it from the main thread only. Every value lives in memory, so Get and Set never
// touch the disk; Save() hands the changes to a writer thread that commits them atomically to
// <dataDir>/save.db. Without Open() the store works in memory only, which is what unit tests of
// game code rely on. The file format is described in docs/save-format.md. In the browser build
// there is no writer thread: Save() commits at once and a commit counts as done once the browser's
// IndexedDB holds the file (docs/web.md).
class Preferences {
public:
    // Opens (or creates) <dataDir>/save.db, creating dataDir if missing, and replaces whatever is in
    // memory with the stored values. A damaged save is moved aside and the game starts from
    // defaults; any other failure is logged and the store keeps working in memory only.
    static void Open(const std::filesystem::path& dataDir);
    // Saves pending changes, waits until they are on disk and closes the file. The values stay
    // readable in memory afterwards.
    static void Close();
    static bool IsOpen();
    // Empty when not open.
    static std::filesystem::path FilePath();
    // $XDG_DATA_HOME/reel-deep, else $HOME/.local/share/reel-deep.
    static std::filesystem::path DefaultDataDir();

    // A key holds one type at a time (the last Set decides it); reading it as another type, or
    // reading a missing key, returns the default.
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int32_t value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Queues every change made since the last Save() for one atomic commit and returns at once.
    // Once that commit finishes, the changes survive a crash or a killed process.
    static void Save();
    // Save(), then onCommitted on the main thread at the first frame after that commit is in the
    // file (a failed commit is retried with the next one, and its callback waits for the retry).
    // Never called when no file is open or the changes are lost at Close().
    static void Save(std::function<void()> onCommitted);
    // Runs the callbacks of commits that have finished; the frame loop calls it once a frame.
    static void RunCommitCallbacks();
    // Blocks until every Save() started so far has been committed (or has failed and been logged).
    // True when every change saved so far is in the file; false after a failed commit (its changes
    // wait for the next one) and when no file is open.
    static bool WaitForCommit();
};

}  // namespace Engine
