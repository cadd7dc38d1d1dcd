/*
 * Checks that the key-value store works from memory alone and that its SQLite file brings values
 * back after restarts, kills, failed commits and damage. Tests change values through the static
 * Preferences calls, push them out with Save() or Close(), and then reopen the folder or look into
 * save.db over a second connection. The store is shared by the whole process, so the fixture
 * closes and empties it around every test and gives each one a folder of its own. Helper processes
 * stand in for the game where it has to be killed.
 */
#include "platform/storage/Preferences.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "support/Process.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Preferences;

// A file that cannot be opened gives an empty string, which the damaged-save test relies on for
// cases without a journal.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces what the file held. The folder must exist already, since an ofstream creates only the
// file.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// "k0", "k1", ...: appended rather than "k" + std::to_string(n), which GCC 12 falsely flags
// (-Wrestrict) once a release build inlines it.
std::string Numbered(const char* prefix, size_t n) { return std::string(prefix).append(std::to_string(n)); }

// The same size and seed give the same bytes on every run, so a damaged file can be reproduced.
std::string RandomBytes(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
    return bytes;
}

// Reads or edits a save behind the game's back, the way the sqlite3 tool would.
class SqliteFile {
public:
    // The create flag lets a test build a database from nothing as well as open an existing save.
    explicit SqliteFile(const fs::path& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db_);
    }
    // SQLite normally hands back a handle even when opening fails, and that one has to be closed
    // too.
    ~SqliteFile() { sqlite3_close(db_); }
    // The handle has one owner; a copy would close it a second time.
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    // Runs one or more statements separated by semicolons and drops any rows they return.
    void Exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << error;
        // The message is allocated by SQLite and must go back to it. On success it is null, which
        // sqlite3_free accepts.
        sqlite3_free(error);
    }

    // Every row, each column as the text sqlite3 would print ("NULL" for null).
    std::vector<std::vector<std::string>> Query(const std::string& sql) {
        std::vector<std::vector<std::string>> rows;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return rows;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string>& row = rows.emplace_back();
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                // SQLite converts the column to text and owns the result only until the next step,
                // so it is copied at once. A null pointer stands for SQL NULL.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                row.push_back(text ? text : "NULL");
            }
        }
        // An unfinished statement would keep the destructor's sqlite3_close from closing the
        // connection.
        sqlite3_finalize(statement);
        return rows;
    }

private:
    sqlite3* db_ = nullptr;
};

// Returns a path that does not exist yet, so that tests can watch Preferences create it. The
// process id separates parallel runs and the counter separates tests within one, as in
// "reeldeep-prefs-4711-0". Removing the folder clears leftovers of an earlier process that had the
// same id.
fs::path NewTempDir() {
    static int counter = 0;
    const fs::path dir = fs::path(::testing::TempDir()) /
                         ("reeldeep-prefs-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir);
    return dir;
}

// Files that a damaged save was moved to (not their journals).
std::vector<fs::path> MovedAsideSaves(const fs::path& dir) {
    // The whole name has to match: "save.db.corrupt-12345678-123456" and the same with "-1" added
    // do, while a trailing "-journal" does not. The folder must exist, or the iterator throws.
    static const std::regex kName(R"(save\.db\.corrupt-\d{8}-\d{6}(-\d+)?)");
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (std::regex_match(entry.path().filename().string(), kName)) found.push_back(entry.path());
    return found;
}

class PreferencesTest : public ::testing::Test {
protected:
    // The store is process-wide: every test starts and ends closed and empty.
    void SetUp() override {
        // Closing comes first, so that the wipe empties only memory and is not written to a save
        // file.
        Preferences::Close();
        Preferences::DeleteAll();
    }
    void TearDown() override {
        Preferences::Close();
        Preferences::DeleteAll();
        std::error_code ec;
        // The error_code form reports a failed cleanup without throwing out of the teardown.
        fs::remove_all(dir_, ec);
    }

    fs::path SaveFile() const { return dir_ / "save.db"; }
    // Plays quitting and starting again within one process: Close() writes what is pending, and
    // Open() replaces the values in memory with those in the file.
    void Restart() {
        Preferences::Close();
        Preferences::Open(dir_);
        ASSERT_TRUE(Preferences::IsOpen());
    }

    // GoogleTest builds a new fixture object for every test, so this runs once per test.
    const fs::path dir_ = NewTempDir();
};

TEST_F(PreferencesTest, WorksInMemoryWithoutOpen) {
    EXPECT_FALSE(Preferences::IsOpen());
    EXPECT_TRUE(Preferences::FilePath().empty());

    // A missing key gives the caller's default and does not store it.
    EXPECT_EQ(Preferences::GetInt("money", 42), 42);
    Preferences::SetInt("money", 10);
    Preferences::SetFloat("depth", 3.5f);
    Preferences::SetString("rod", "bamboo");
    EXPECT_EQ(Preferences::GetInt("money"), 10);
    EXPECT_EQ(Preferences::GetFloat("depth"), 3.5f);
    EXPECT_EQ(Preferences::GetString("rod"), "bamboo");

    // Reading as another type gives the default, and the last Set decides the type.
    EXPECT_EQ(Preferences::GetString("money", "none"), "none");
    EXPECT_EQ(Preferences::GetInt("depth", -1), -1);
    Preferences::SetString("money", "lots");
    EXPECT_EQ(Preferences::GetInt("money", -1), -1);
    EXPECT_EQ(Preferences::GetString("money"), "lots");

    Preferences::Save();
    EXPECT_FALSE(Preferences::WaitForCommit()) << "nothing is on disk in memory mode";
    Preferences::DeleteKey("rod");
    EXPECT_FALSE(Preferences::HasKey("rod"));
    EXPECT_TRUE(Preferences::HasKey("depth"));
    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("depth"));
    EXPECT_FALSE(Preferences::HasKey("money"));
}

TEST_F(PreferencesTest, ValuesSurviveRestart) {
    // Two levels of the path are missing, so Open() has to create more than the last folder.
    const fs::path nested = dir_ / "deeper" / "still";
    Preferences::Open(nested);
    ASSERT_TRUE(Preferences::IsOpen());
    EXPECT_EQ(Preferences::FilePath(), nested / "save.db");
    EXPECT_EQ(Preferences::GetInt("money", 7), 7);

    // The length is passed because the text holds a zero byte: 3 + 1 + 6 = 10 characters, where a
    // plain literal would stop after 3.
    const std::string binary("nul\0inside", 10);
    Preferences::SetInt("money", 1500);
    Preferences::SetFloat("depth", -12.25f);
    Preferences::SetString("rod", "Carbon \xE2\x98\x85 Pro");
    Preferences::SetString("blob", binary);
    // The empty string is a key like any other and must survive too.
    Preferences::SetString("", "empty key");
    Preferences::SetString("retyped", "first a string");
    // The second Set replaces type and value together, so after the reload the key is an int and
    // reading it as a string gives the default.
    Preferences::SetInt("retyped", 3);
    Preferences::Save();
    // Changes after the last Save() are written by Close().
    Preferences::SetInt("level", 4);
    Preferences::Close();
    EXPECT_FALSE(Preferences::IsOpen());
    EXPECT_TRUE(Preferences::FilePath().empty());
    EXPECT_EQ(Preferences::GetInt("level"), 4) << "values stay readable after Close()";

    Preferences::Open(nested);
    EXPECT_EQ(Preferences::GetInt("money"), 1500);
    EXPECT_EQ(Preferences::GetFloat("depth"), -12.25f);
    EXPECT_EQ(Preferences::GetString("rod"), "Carbon \xE2\x98\x85 Pro");
    EXPECT_EQ(Preferences::GetString("blob"), binary);
    EXPECT_EQ(Preferences::GetString(""), "empty key");
    EXPECT_EQ(Preferences::GetInt("retyped"), 3);
    EXPECT_EQ(Preferences::GetString("retyped", "default"), "default");
    // Numbers are not converted between types: the stored int 1500 read as a float gives the
    // default 2.5.
    EXPECT_EQ(Preferences::GetFloat("money", 2.5f), 2.5f);
    EXPECT_EQ(Preferences::GetInt("level"), 4);
    EXPECT_FALSE(Preferences::HasKey("never-set"));
}

TEST_F(PreferencesTest, DeletionsSurviveRestart) {
    Preferences::Open(dir_);
    Preferences::SetInt("money", 1);
    Preferences::SetInt("bait", 2);
    Preferences::SetInt("boat", 3);
    Preferences::Save();
    // No Save() follows, so the deletion reaches the file only through the Close() inside
    // Restart().
    Preferences::DeleteKey("bait");
    Restart();
    EXPECT_FALSE(Preferences::HasKey("bait"));
    EXPECT_EQ(Preferences::GetInt("money"), 1);

    // What is set after DeleteAll() in the same save must outlive the wipe.
    Preferences::DeleteAll();
    Preferences::SetInt("boat", 30);
    Restart();
    EXPECT_FALSE(Preferences::HasKey("money"));
    EXPECT_EQ(Preferences::GetInt("boat"), 30);

    // This time nothing is set after the wipe, so the wipe alone must count as a change worth
    // writing.
    Preferences::DeleteAll();
    Restart();
    EXPECT_FALSE(Preferences::HasKey("boat"));
}

TEST_F(PreferencesTest, OpeningAnotherFolderSavesTheFirstAndLoadsOnlyTheSecond) {
    Preferences::Open(dir_ / "a");
    Preferences::SetInt("money", 5);
    // There is no Save() or Close() before this, so Open() itself has to write the first folder's
    // values before it switches.
    Preferences::Open(dir_ / "b");
    EXPECT_FALSE(Preferences::HasKey("money"));
    Preferences::Open(dir_ / "a");
    EXPECT_EQ(Preferences::GetInt("money"), 5);
}

TEST_F(PreferencesTest, WaitForCommitLeavesTheSaveInTheFile) {
    Preferences::Open(dir_);
    // A second connection sees only what has been committed, so it cannot be fooled by values
    // still in memory.
    SqliteFile reader(SaveFile());
    for (int round = 1; round <= 20; ++round) {
        Preferences::SetInt("round", round);
        Preferences::Save();
        // Without the wait, the query could run while the commit is still on its way and find the
        // previous round.
        Preferences::WaitForCommit();
        const auto rows = reader.Query("SELECT value FROM prefs WHERE key = 'round'");
        ASSERT_EQ(rows.size(), 1u);
        ASSERT_EQ(rows[0][0], std::to_string(round));
    }
}

// The payout's "saved" line hangs on this: the callback runs on the caller's thread, only once the
// file holds the values it was queued with, and once.
TEST_F(PreferencesTest, ACommitCallbackRunsOnceAfterItsValuesAreInTheFile) {
    Preferences::Open(dir_);
    SqliteFile reader(SaveFile());
    std::vector<std::string> seen;
    for (int round = 1; round <= 5; ++round) {
        Preferences::SetInt("round", round);
        // The round is captured by value because the callback may run after the loop has moved on;
        // the reader and the list outlive it and are captured by reference.
        Preferences::Save([&, round] {
            const auto rows = reader.Query("SELECT value FROM prefs WHERE key = 'round'");
            ASSERT_EQ(rows.size(), 1u);
            // Several saves may share one commit, so the callback for round 2 may already find 5
            // in the file. A smaller number would mean it came too early.
            EXPECT_GE(std::stoi(rows[0][0]), round) << "the callback came before its commit";
            seen.push_back(std::to_string(round));
        });
    }
    EXPECT_TRUE(seen.empty()) << "Save() never runs a callback itself";
    Preferences::WaitForCommit();
    Preferences::RunCommitCallbacks();
    // The second call must find nothing left to run, or a number would appear twice in the list.
    Preferences::RunCommitCallbacks();
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3", "4", "5"}));

    // No value has changed since the last commit, yet the callback is still owed.
    Preferences::Save([&] { seen.push_back("unchanged"); });
    Preferences::Close();
    EXPECT_EQ(seen.back(), "unchanged") << "Close() delivers what its last commit carried";

    bool inMemory = false;
    Preferences::Save([&] { inMemory = true; });
    Preferences::RunCommitCallbacks();
    EXPECT_FALSE(inMemory) << "without a file nothing is ever committed";
}

// Queues 300 saves without waiting for any, and mirrors every change in a map. The 40 keys are
// reused, so later saves overwrite or delete what earlier ones may still be writing.
TEST_F(PreferencesTest, SavesQueuedBehindEachOtherLoseNothing) {
    Preferences::Open(dir_);
    std::map<std::string, int> expected;
    for (int i = 0; i < 300; ++i) {
        if (i == 150) {
            Preferences::DeleteAll();
            expected.clear();
        }
        const std::string key = "fish" + std::to_string(i % 40);
        if (i % 7 == 0) {
            Preferences::DeleteKey(key);
            expected.erase(key);
        } else {
            Preferences::SetInt(key, i);
            expected[key] = i;
        }
        Preferences::Save();
    }
    // Only the final state counts. The last visit to fish33 is i = 273, a multiple of 7, so it
    // must be gone; fish34 is last set at 274 and must hold that.
    Restart();
    for (int k = 0; k < 40; ++k) {
        const std::string key = "fish" + std::to_string(k);
        const auto it = expected.find(key);
        if (it == expected.end())
            EXPECT_FALSE(Preferences::HasKey(key)) << key;
        else
            EXPECT_EQ(Preferences::GetInt(key, -1), it->second) << key;
    }
}

TEST_F(PreferencesTest, ChangesOfAFailedCommitGoOutWithTheNextSave) {
    Preferences::Open(dir_);
    {
        // Another program holding the file makes the commit fail once its wait for the lock ends.
        SqliteFile blocker(SaveFile());
        // Takes the lock at once, before the save below is queued, so the commit is certain to
        // meet it.
        blocker.Exec("BEGIN EXCLUSIVE");
        LogCapture log;
        Preferences::SetInt("caught", 1);
        Preferences::Save();
        EXPECT_FALSE(Preferences::WaitForCommit()) << "the failure is reported to the caller";
        EXPECT_EQ(log.Count(LogLevel::Error, SaveFile().string()), 1);
        // Gives up the lock without changing the file, so the next save can get through.
        blocker.Exec("ROLLBACK");
    }
    // Only this key is set again. The first one can reach the file only if the store kept it
    // pending after the failed commit.
    Preferences::SetInt("released", 2);
    Preferences::Save();
    EXPECT_TRUE(Preferences::WaitForCommit()) << "the retry carried both changes";
    Restart();
    EXPECT_EQ(Preferences::GetInt("caught"), 1);
    EXPECT_EQ(Preferences::GetInt("released"), 2);
}

TEST_F(PreferencesTest, SigkillRightAfterSaveKeepsTheValues) {
    {
        // The arguments name the folder and the values to set, with i, f and s for int, float and
        // string. A separate process is needed because the kill would otherwise end the test run.
        HelperProcess helper({"prefs-save", dir_.string(), "i:money=987654", "f:depth=-0.75", "s:rod=fiberglass"});
        ASSERT_EQ(helper.ReadLine(), "saved");
        // The kill comes only after the helper has reported "saved", and it gets no chance to call
        // Close().
        ASSERT_TRUE(helper.KillAndReap());
    }
    LogCapture log;
    Preferences::Open(dir_);
    // Recovering from the kill must be silent: an interrupted program is not a damaged save.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
    EXPECT_EQ(Preferences::GetInt("money"), 987654);
    EXPECT_EQ(Preferences::GetFloat("depth"), -0.75f);
    EXPECT_EQ(Preferences::GetString("rod"), "fiberglass");
}

TEST_F(PreferencesTest, SigkillWhileCommittingLeavesOneWholeGeneration) {
    // Enough keys that one generation spans several database pages.
    constexpr int kKeys = 600;
    // Each round kills at a different point of the commit that follows generation `killAfter`:
    // before it touches the file, while it writes the journal, while it writes the database...
    const struct {
        int killAfter;
        std::chrono::microseconds delay;
    } rounds[] = {{1, 0us}, {2, 100us}, {3, 300us}, {4, 1000us}, {6, 2000us}, {8, 4000us}, {10, 8000us}, {12, 16000us}};
    // All rounds share one folder, so each helper starts from the file that the previous kill left
    // behind.
    for (const auto& [killAfter, delay] : rounds) {
        SCOPED_TRACE("killed " + std::to_string(delay.count()) + "us after generation " + std::to_string(killAfter));
        {
            HelperProcess helper({"prefs-churn", dir_.string(), std::to_string(kKeys)});
            // Reads progress lines until the wanted generation is reached. "committed " is 10
            // characters long, so substr(10) of "committed 12" leaves the number 12.
            for (int seen = 0; seen < killAfter;) {
                const auto line = helper.ReadLine();
                ASSERT_TRUE(line.has_value()) << "helper exited early";
                ASSERT_EQ(line->rfind("committed ", 0), 0u) << *line;
                seen = std::stoi(line->substr(10));
            }
            // The helper keeps committing during this pause, which decides how far into the
            // following work the kill falls.
            std::this_thread::sleep_for(delay);
            ASSERT_TRUE(helper.KillAndReap());
        }
        LogCapture log;
        Preferences::Open(dir_);
        ASSERT_TRUE(Preferences::IsOpen());
        EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
        const int generation = Preferences::GetInt("k0", -1);
        // The helper may finish further commits before it dies, so a later generation is fine and
        // only an earlier one means loss.
        EXPECT_GE(generation, killAfter) << "a finished commit was lost";
        int mismatched = 0;
        // Every key of a generation holds the same number, and k0 says which. If k0 were 5 and one
        // other key still 4, the file would hold half a commit and the count would be 1.
        for (int k = 0; k < kKeys; ++k) mismatched += Preferences::GetInt(Numbered("k", k), -1) != generation;
        EXPECT_EQ(mismatched, 0) << "the file mixes generations";
        Preferences::Close();
        // SQLite undoes a half-written commit from its journal, so this must not be taken for
        // damage.
        EXPECT_TRUE(MovedAsideSaves(dir_).empty());
    }
}

// One way to spoil a save. The name becomes part of the test's name, so it may hold only letters,
// digits and underscores. The flag says that a journal lies beside the save and has to be moved
// with it.
struct DamagedSave {
    const char* name;
    // Writes a damaged save.db into the folder.
    std::function<void(const fs::path& dir)> make;
    bool leftoverJournal = false;
};

// A real save, big enough to span many pages, holding "coins".
void WriteValidSave(const fs::path& dir) {
    Preferences::Open(dir);
    Preferences::SetInt("coins", 99);
    // That is 300 texts of 200 bytes, about 60,000 bytes in all, so cutting the file in half
    // removes real content. The letters run from a to z and start again at note26.
    for (int i = 0; i < 300; ++i) Preferences::SetString("note" + std::to_string(i), std::string(200, 'a' + i % 26));
    // Closing before the wipe keeps the values in the file while memory ends up empty. The other
    // order would save the wipe.
    Preferences::Close();
    Preferences::DeleteAll();
}

const DamagedSave kDamagedSaves[] = {
    {"TruncatedToHalf",
     [](const fs::path& dir) {
         WriteValidSave(dir);
         fs::resize_file(dir / "save.db", fs::file_size(dir / "save.db") / 2);
     }},
    {"TruncatedToItsHeader",
     [](const fs::path& dir) {
         WriteValidSave(dir);
         // An SQLite header is 100 bytes long, so the file still looks like a database but holds
         // no complete page.
         fs::resize_file(dir / "save.db", 100);
     }},
    {"RandomBytes", [](const fs::path& dir) { WriteFile(dir / "save.db", RandomBytes(8192, 1)); }},
    {"PngImage",
     [](const fs::path& dir) {
         WriteFile(dir / "save.db", std::string("\x89PNG\r\n\x1a\n", 8) + RandomBytes(500, 2));
     }},
    {"OtherProgramsDatabase",
     [](const fs::path& dir) {
         // This one is a sound SQLite database that merely lacks the store's tables. It must be
         // moved aside whole, not taken over by adding tables to it.
         SqliteFile other(dir / "save.db");
         other.Exec("CREATE TABLE scores (player TEXT, points INTEGER); INSERT INTO scores VALUES ('ann', 12);");
     }},
    {"SaveOfANewerGame",
     [](const fs::path& dir) {
         WriteValidSave(dir);
         // The store writes schema version 1, so 99 marks a format it does not know. The temporary
         // closes its connection at the end of the statement, before the test opens the save.
         SqliteFile(dir / "save.db").Exec("UPDATE meta SET value = 99 WHERE name = 'schema_version'");
     }},
    {"RandomBytesWithLeftoverJournal",
     [](const fs::path& dir) {
         WriteFile(dir / "save.db", RandomBytes(4096, 3));
         WriteFile(dir / "save.db-journal", RandomBytes(2048, 4));
     },
     true},
};

// GoogleTest finds this by argument lookup and prints the name in failure messages instead of the
// bytes of the struct.
void PrintTo(const DamagedSave& save, std::ostream* out) { *out << save.name; }

// Combines the fixture's clean store and folder with one damaged save per test instance.
class DamagedSaveTest : public PreferencesTest, public ::testing::WithParamInterface<DamagedSave> {};

TEST_P(DamagedSaveTest, IsMovedAsideAndTheGameStartsFromDefaults) {
    fs::create_directories(dir_);
    GetParam().make(dir_);
    // The bytes are taken before Open(), which moves the file and puts a new one in its place.
    const std::string original = ReadFile(SaveFile());
    const std::string journal = ReadFile(dir_ / "save.db-journal");
    ASSERT_FALSE(original.empty());

    {
        LogCapture log;
        Preferences::Open(dir_);
        ASSERT_TRUE(Preferences::IsOpen());
        const auto moved = MovedAsideSaves(dir_);
        ASSERT_EQ(moved.size(), 1u);
        // The move must keep every byte, so that the player's old save could still be examined or
        // rescued.
        EXPECT_EQ(ReadFile(moved[0]), original);
        // A journal left under its old name would lie beside the new save, where SQLite could take
        // it for that file's own.
        if (GetParam().leftoverJournal) {
            EXPECT_EQ(ReadFile(fs::path(moved[0].string() + "-journal")), journal);
        }

        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        // There is one warning in total and each path is found in one, so the same line names both
        // where the save was and where it went.
        EXPECT_EQ(log.Count(LogLevel::Warning, SaveFile().string()), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, moved[0].string()), 1);
        EXPECT_FALSE(Preferences::HasKey("coins"));
    }

    Preferences::SetInt("coins", 5);
    // A new capture, so that the warning from the first opening is not counted here.
    LogCapture log;
    Restart();
    EXPECT_EQ(Preferences::GetInt("coins"), 5);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
    // Still one: the save made after the move is healthy and must not be moved aside in turn.
    EXPECT_EQ(MovedAsideSaves(dir_).size(), 1u);
}

// The last argument names each instance after its case, so a failure shows "PngImage" rather than
// an index.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedSaveTest, ::testing::ValuesIn(kDamagedSaves),
                         [](const auto& info) { return std::string(info.param.name); });

// The names carry a time only to the second, so several moves in quick succession need the extra
// number to stay apart. Comparing contents as sets shows a loss: an overwritten file would leave
// two entries instead of three.
TEST_F(PreferencesTest, DamagedSavesMovedAsideNeverReplaceEachOther) {
    fs::create_directories(dir_);
    std::set<std::string> junk;
    for (int i = 0; i < 3; ++i) {
        const std::string bytes = "junk save " + std::to_string(i);
        junk.insert(bytes);
        WriteFile(SaveFile(), bytes);
        Preferences::Open(dir_);
        // Releases the new save that Open() made, so the next round can overwrite it with junk.
        Preferences::Close();
    }
    std::set<std::string> kept;
    for (const fs::path& moved : MovedAsideSaves(dir_)) kept.insert(ReadFile(moved));
    EXPECT_EQ(kept, junk);
}

TEST_F(PreferencesTest, EmptyFileIsANewSave) {
    fs::create_directories(dir_);
    // SQLite reads a file of zero bytes as a new, empty database, so there is nothing to rescue or
    // warn about.
    WriteFile(SaveFile(), "");
    {
        LogCapture log;
        Preferences::Open(dir_);
        ASSERT_TRUE(Preferences::IsOpen());
        EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
    }
    Preferences::SetInt("coins", 3);
    Restart();
    EXPECT_EQ(Preferences::GetInt("coins"), 3);
    EXPECT_TRUE(MovedAsideSaves(dir_).empty());
}

// One reason why no save can be opened at all, as opposed to a save with bad content. The returned
// folder may differ from the one passed in.
struct OpenFailure {
    const char* name;
    // Prepares the folder and returns the data folder to open.
    std::function<fs::path(const fs::path& dir)> prepare;
};

const OpenFailure kOpenFailures[] = {
    {"DataFolderIsAFile",
     [](const fs::path& dir) {
         // A file cannot contain save.db, so creating the data folder fails.
         WriteFile(dir / "not-a-folder", "x");
         return dir / "not-a-folder";
     }},
    {"SaveFileIsAFolder",
     [](const fs::path& dir) {
         // The path of the save is taken by a folder, which SQLite cannot open as a database.
         fs::create_directories(dir / "save.db");
         return dir;
     }},
};

void PrintTo(const OpenFailure& failure, std::ostream* out) { *out << failure.name; }

class OpenFailureTest : public PreferencesTest, public ::testing::WithParamInterface<OpenFailure> {};

// The game has to go on without a save: one error is logged, the store stays closed, and nothing
// in the player's folder is renamed.
TEST_P(OpenFailureTest, LogsAnErrorAndKeepsWorkingInMemory) {
    fs::create_directories(dir_);
    const fs::path dataDir = GetParam().prepare(dir_);
    LogCapture log;
    Preferences::Open(dataDir);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_FALSE(Preferences::IsOpen());
    EXPECT_TRUE(Preferences::FilePath().empty());
    EXPECT_TRUE(MovedAsideSaves(dir_).empty()) << "only damaged saves are moved aside";

    Preferences::SetInt("coins", 8);
    // With no file open, saving and waiting must return without losing the values in memory.
    Preferences::Save();
    Preferences::WaitForCommit();
    EXPECT_EQ(Preferences::GetInt("coins"), 8);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenFailureTest, ::testing::ValuesIn(kOpenFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, IntsAndFloatsKeepTheirExactBitsAcrossRestart) {
    using Limits = std::numeric_limits<float>;
    // Both ends of the 32-bit range are included, where a narrower type or a lost sign would show.
    const int32_t ints[] = {0, 1, -1, 123456789, -987654321, INT32_MIN, INT32_MAX};
    // These include values that rounded text would spoil, such as 1/3, both zeros, the infinities
    // and numbers below the smallest normal float.
    const float floats[] = {0.0f,          -0.0f,          1.0f,          -1.5f,          0.1f,
                            1.0f / 3.0f,   16777216.0f,    3e9f,          Limits::max(),  Limits::lowest(),
                            Limits::min(), -Limits::min(), Limits::denorm_min(), 1e-40f, Limits::infinity(),
                            -Limits::infinity()};

    Preferences::Open(dir_);
    for (size_t i = 0; i < std::size(ints); ++i) Preferences::SetInt(Numbered("i", i), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) Preferences::SetFloat(Numbered("f", i), floats[i]);
    // This NaN carries extra payload bits. They need not survive, so the check at the end asks
    // only for some NaN.
    Preferences::SetFloat("nan", std::bit_cast<float>(0x7fc00123u));
    Restart();

    for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(Preferences::GetInt(Numbered("i", i), 42), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) {
        // Bits are compared because == treats -0 and 0 as equal. The default of 42 is not among
        // the stored values, so a missing key cannot pass unnoticed.
        EXPECT_EQ(std::bit_cast<uint32_t>(Preferences::GetFloat(Numbered("f", i), 42.0f)),
                  std::bit_cast<uint32_t>(floats[i]))
            << "float " << floats[i];
    }
    EXPECT_TRUE(std::isnan(Preferences::GetFloat("nan")));
}

TEST_F(PreferencesTest, SqliteToolSeesPlainValues) {
    Preferences::Open(dir_);
    Preferences::SetInt("money", -1500);
    Preferences::SetFloat("depth", 0.5f);
    Preferences::SetFloat("whole", 1e10f);
    Preferences::SetFloat("minus-zero", -0.0f);
    Preferences::SetFloat("endless", std::numeric_limits<float>::infinity());
    Preferences::SetString("rod", "carbon");
    Preferences::Save();
    Preferences::WaitForCommit();

    // Read while the game still has the file open, as a player or developer would.
    SqliteFile tool(SaveFile());
    // Rows are listed in key order to match the query. Floats are kept as text, which can spell
    // "-0" and "inf", and the type column tells them from strings.
    const std::vector<std::vector<std::string>> expected = {
        {"depth", "float", "text", "0.5"},     {"endless", "float", "text", "inf"},
        {"minus-zero", "float", "text", "-0"}, {"money", "int", "integer", "-1500"},
        {"rod", "string", "text", "carbon"},   {"whole", "float", "text", "1e+10"},
    };
    EXPECT_EQ(tool.Query("SELECT key, type, typeof(value), value FROM prefs ORDER BY key"), expected);
    // Finite numbers stay usable in arithmetic, whatever their storage class.
    EXPECT_EQ(tool.Query("SELECT key, CAST(value AS REAL) * 2 FROM prefs WHERE key IN ('depth', 'money', 'whole') "
                         "ORDER BY key"),
              (std::vector<std::vector<std::string>>{
                  {"depth", "1.0"}, {"money", "-3000.0"}, {"whole", "20000000000.0"}}));
    EXPECT_EQ(tool.Query("SELECT value, typeof(value) FROM meta WHERE name = 'schema_version'"),
              (std::vector<std::vector<std::string>>{{"1", "integer"}}));
}

TEST_F(PreferencesTest, HandEditedSaveIsReadLeniently) {
    Preferences::Open(dir_);
    Preferences::SetFloat("depth", 1.0f);
    Preferences::SetFloat("speed", 1.0f);
    Preferences::SetInt("money", 1);
    Preferences::Close();
    // Runs after Close(), so the store cannot write over the edits. The first two put plain
    // numbers where text is usual. The others cannot be read: "fast" is no number, 5000000000
    // exceeds the int limit of 2147483647, and 1e300 exceeds the largest float, about 3.4e38.
    SqliteFile(SaveFile()).Exec(
        "UPDATE prefs SET value = 2.5 WHERE key = 'depth';"
        "UPDATE prefs SET value = 3 WHERE key = 'speed';"
        "INSERT INTO prefs VALUES ('broken', 'float', 'fast');"
        "INSERT INTO prefs VALUES ('huge', 'int', 5000000000);"
        "INSERT INTO prefs VALUES ('vast', 'float', 1e300);");

    LogCapture log;
    Preferences::Open(dir_);
    EXPECT_EQ(Preferences::GetFloat("depth"), 2.5f);
    EXPECT_EQ(Preferences::GetFloat("speed"), 3.0f);
    // An intact row must load although others in the same table are rejected.
    EXPECT_EQ(Preferences::GetInt("money"), 1);
    EXPECT_FALSE(Preferences::HasKey("broken"));
    EXPECT_FALSE(Preferences::HasKey("huge"));
    EXPECT_FALSE(Preferences::HasKey("vast"));
    // One bad row is not a damaged save: one warning naming the rows, and nothing moved aside.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // Since there is a single warning, finding each key in one means that the same line names all
    // three rows.
    EXPECT_EQ(log.Count(LogLevel::Warning, "'broken'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "'huge'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "'vast'"), 1);
    EXPECT_TRUE(MovedAsideSaves(dir_).empty());
}

// Sets or unsets an environment variable for the scope of a test.
class ScopedEnv {
public:
    // The old value is copied because setenv may invalidate the pointer getenv returned. A null
    // value means the variable is to be unset, which differs from setting it to an empty string.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // Puts back the old value, or removes the variable if it was not set before.
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; a string literal does.
    const char* name_;
    // Empty when the variable did not exist, as opposed to existing with an empty value.
    std::optional<std::string> old_;
};

TEST(PreferencesDefaultDataDir, FollowsTheXdgRules) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    // Only an absolute XDG_DATA_HOME is used. Unset, empty and relative values all fall back to
    // .local/share under the home folder.
    const Case cases[] = {
        {"/data/xdg", "/home/ann", "/data/xdg/reel-deep"},
        {nullptr, "/home/ann", "/home/ann/.local/share/reel-deep"},
        {"", "/home/ann", "/home/ann/.local/share/reel-deep"},
        {"relative/xdg", "/home/ann", "/home/ann/.local/share/reel-deep"},
    };
    for (const Case& c : cases) {
        // Both variables are restored at the end of each pass, so one case cannot affect the next.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(Preferences::DefaultDataDir(), fs::path(c.expected))
            << "XDG_DATA_HOME=" << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
    }
}

}  // namespace
