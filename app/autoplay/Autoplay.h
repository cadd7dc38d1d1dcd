#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A bot that plays the real game headless, as fast as the machine runs frames: it taps the casting
// control, drags the bait on its way up, taps the collect and upgrade buttons and closes ads, all
// through the frame loop's pointer events, and writes down what happened for the balance report
// (AutoplayReport.h). Its own decisions draw from its own generator, seeded from the run's seed, so
// one seed plays one game.

// When the bot taps the swinging bar.
enum class CastTiming {
    Perfect,  // in the middle of the swing, for the perfect bonus
    Good,     // in the good band beside it
    Casual,   // at a random moment, as someone not watching the bar
};

// What the bot buys between casts. A step offered for a rewarded ad is taken, as it costs nothing
// but the ad (by the balanced player when it is that upgrade's turn).
enum class Spending {
    Greedy,       // the cheapest step it can afford, again and again
    LengthFirst,  // saves for the next line step; buys another only when it costs a quarter of that or less
    Balanced,     // saves for the step of the upgrade that is furthest behind along its table
};

// How the bot takes a catch's payout.
enum class Payouts {
    Plain,   // the plain collect
    Double,  // x2 (or x3) for a rewarded ad whenever one is loaded, else plain
};

struct AutoplayOptions {
    int64_t casts = 100;
    CastTiming timing = CastTiming::Casual;
    Spending spending = Spending::Greedy;
    Payouts payouts = Payouts::Plain;
    bool steer = true;  // sweeps the bait toward the nearest fish above it on the way up
    uint64_t seed = 1;
    // Sessions of play and the absence between two of them; no sessions: one session until the
    // casts are done.
    int sessions = 0;
    double sessionSeconds = 0.0;
    double awaySeconds = 0.0;
    std::optional<float> adsFillRate;   // the local ads SDK's fill rate; unset: the settings'
    std::filesystem::path saveFolder;   // empty: a folder of its own, removed afterwards
    int consent = 1;                    // the answer stored on a fresh save: 1 agree, 0 decline
};

struct SceneParts;
namespace Engine {
class Runtime;
}
// Called at the end of every session, before the game quits (the state dump, in tests).
using AutoplaySessionEnd = std::function<void(Engine::Runtime&, const SceneParts&)>;

// Parses "10x15m" (sessions × length) and "8h" / "90m" / "30s" (an absence); false on anything else.
bool ParseSessions(const std::string& text, int& count, double& seconds);
bool ParseDuration(const std::string& text, double& seconds);
bool ParseCastTiming(const std::string& text, CastTiming& out);
bool ParseSpending(const std::string& text, Spending& out);
bool ParsePayouts(const std::string& text, Payouts& out);
const char* Name(CastTiming timing);
const char* Name(Spending spending);
const char* Name(Payouts payouts);

// What the bot saw, in play time: seconds of the player's time in the game (ads included, absences
// not), counted across sessions.
struct AutoplayRecord {
    struct Upgrade {
        std::string name;  // "length", "catch", "earn"
        int level = 0;     // the level reached
        int64_t cast = 0;  // casts made before it
        double seconds = 0.0;
        int64_t price = 0;  // coins paid; 0 when a rewarded ad paid for it
    };
    struct FirstCatch {
        std::string kind;
        int64_t cast = 0;
        double seconds = 0.0;
        int price = 0;  // what the fish paid
    };
    // A zone is reached when the line's own length (no cast bonus) gets to its top.
    struct ZoneReached {
        std::string name;
        float minDepth = 0.0f;
        int64_t cast = 0;
        double seconds = 0.0;
    };
    struct Cast {
        double seconds = 0.0;   // when the bar was stopped
        float depth = 0.0f;     // metres the hook went down to
        int bonus = 0;          // metres of the cast's grade
        int fish = 0;           // fish on the hook at the surface
        int64_t paid = 0;       // coins the payout paid
        double paidSeconds = 0.0;
        int64_t balanceAfter = 0;
        int64_t cheapestStep = 0;  // the cheapest coin price among the steps left, after the payout
        // As the bar was stopped: the balance, the cheapest coin step left, the line's next step
        // (0 once it is the last) and the three levels (steps bought).
        int64_t balanceAtCast = 0;
        int64_t cheapestAtCast = 0;
        int64_t lengthPriceAtCast = 0;
        int lengthLevel = 0, catchLevel = 0, earnLevel = 0;
    };
    struct Session {
        double startSeconds = 0.0;
        double endSeconds = 0.0;
        int64_t offlinePaid = 0;     // the offline collect at its start
        double awaySeconds = 0.0;    // the absence before it
        int earnRateAtStart = 0;     // coins a minute away, at its start
    };

    AutoplayOptions options;
    std::vector<Upgrade> upgrades;
    std::vector<FirstCatch> firstCatches;
    std::vector<ZoneReached> zones;
    std::vector<Cast> casts;
    std::vector<Session> sessions;
    std::vector<std::string> kinds;  // every kind of the fish content, in its order
    std::optional<double> bookComplete;  // every kind caught at least once
    std::optional<int64_t> bookCompleteCast;
    int64_t rewardedWatched = 0;
    int64_t interstitialsWatched = 0;
    int64_t coinsSpent = 0;
    int64_t payoutsPlain = 0, payoutsX2 = 0, payoutsX3 = 0, payoutsOffline = 0;  // coins
    int64_t startMoney = 0;
    int64_t finalMoney = 0;
    std::map<std::string, int> finalLevels;
    double playSeconds = 0.0;
    int64_t frames = 0;
    bool stuck = false;  // the bot found nothing to do for too long and stopped
    bool interrupted = false;  // a quit signal ended the run early
    std::string stuckWhy;
};

// Plays the game as the options say and returns what happened. Throws what building the scene
// throws (a broken content file).
AutoplayRecord RunAutoplay(const AutoplayOptions& options, const AutoplaySessionEnd& atSessionEnd = {});
