#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Picture.h"
#include "SceneParts.h"
#include "StateDump.h"
#include "autoplay/Autoplay.h"
#include "autoplay/AutoplayReport.h"
#include "core/MainConfig.h"
#include "core/Tuning.h"
#include "fish/FishContent.h"
#include "platform/sdk/RateUsDialog.h"

namespace {

AutoplayOptions Casts(int64_t casts, CastTiming timing = CastTiming::Casual) {
    AutoplayOptions options;
    options.casts = casts;
    options.timing = timing;
    options.adsFillRate = 0.9f;
    return options;
}

std::vector<std::string> CsvFields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) fields.push_back(std::exchange(field, {}));
        else field += c;
    }
    fields.push_back(field);
    return fields;
}

TEST(AutoplayTest, OneSeedPlaysOneGame) {
    AutoplayOptions options = Casts(8);
    options.seed = 5;
    const AutoplayRecord first = RunAutoplay(options);
    const AutoplayRecord second = RunAutoplay(options);
    ASSERT_FALSE(first.stuck) << first.stuckWhy;
    EXPECT_EQ(ReportText(first), ReportText(second));
    EXPECT_EQ(ReportCsv(first), ReportCsv(second));
    EXPECT_EQ(first.frames, second.frames);

    // Another seed taps the bar at other moments.
    options.seed = 6;
    const AutoplayRecord other = RunAutoplay(options);
    EXPECT_NE(ReportCsv(first), ReportCsv(other));
}

TEST(AutoplayTest, CastTimingLandsWhereItSays) {
    struct Case {
        CastTiming timing;
        int bonus;  // every cast's, or -1: a mix
        int casts;  // a random moment lands in a band about one cast in five: enough casts to see it
    };
    for (const Case& c : {Case{CastTiming::Perfect, Tuning::Cast::kPerfectBonus, 12},
                          Case{CastTiming::Good, Tuning::Cast::kGoodBonus, 12}, Case{CastTiming::Casual, -1, 30}}) {
        const AutoplayRecord record = RunAutoplay(Casts(c.casts, c.timing));
        ASSERT_EQ(record.casts.size(), static_cast<size_t>(c.casts)) << Name(c.timing);
        std::set<int> bonuses;
        for (const AutoplayRecord::Cast& cast : record.casts) bonuses.insert(cast.bonus);
        if (c.bonus >= 0) {
            EXPECT_EQ(bonuses, std::set<int>{c.bonus}) << Name(c.timing);
        } else {
            // A random moment of the swing mostly misses the bands.
            EXPECT_TRUE(bonuses.count(0)) << Name(c.timing);
            EXPECT_GE(bonuses.size(), 2u) << Name(c.timing);
        }
    }
}

TEST(AutoplayTest, SteeringTowardTheFishCatchesMore) {
    AutoplayOptions steered = Casts(15);
    AutoplayOptions still = steered;
    still.steer = false;
    auto fish = [](const AutoplayRecord& record) {
        int total = 0;
        for (const AutoplayRecord::Cast& cast : record.casts) total += cast.fish;
        return total;
    };
    const AutoplayRecord a = RunAutoplay(steered);
    const AutoplayRecord b = RunAutoplay(still);
    // The hook fills sooner on its way up (or fills at all): more fish a minute of play.
    EXPECT_GT(fish(a) / a.playSeconds, 1.1 * fish(b) / b.playSeconds) << fish(a) << " in " << a.playSeconds << " s, "
                                                                       << fish(b) << " in " << b.playSeconds << " s";
}

TEST(AutoplayTest, EachSpendingPolicyBuysWhatItSays) {
    for (Spending spending : {Spending::Greedy, Spending::LengthFirst, Spending::Balanced}) {
        AutoplayOptions options = Casts(25, CastTiming::Good);
        options.spending = spending;
        const AutoplayRecord record = RunAutoplay(options);
        ASSERT_FALSE(record.upgrades.empty()) << Name(spending);
        // From the second cast on, as the bar is stopped, the policy has had its chance to buy.
        for (size_t i = 1; i < record.casts.size(); ++i) {
            const AutoplayRecord::Cast& cast = record.casts[i];
            switch (spending) {
                case Spending::Greedy:
                    EXPECT_LT(cast.balanceAtCast, cast.cheapestAtCast) << "cast " << i;
                    break;
                case Spending::LengthFirst:
                    EXPECT_LT(cast.balanceAtCast, cast.lengthPriceAtCast) << "cast " << i;
                    EXPECT_GE(cast.lengthLevel, cast.catchLevel) << "cast " << i;
                    EXPECT_GE(cast.lengthLevel, cast.earnLevel) << "cast " << i;
                    break;
                case Spending::Balanced: {
                    const int most = std::max({cast.lengthLevel, cast.catchLevel, cast.earnLevel});
                    const int least = std::min({cast.lengthLevel, cast.catchLevel, cast.earnLevel});
                    EXPECT_LE(most - least, 1) << "cast " << i;
                    break;
                }
            }
        }
    }
}

TEST(AutoplayTest, PayoutPolicyDecidesTheAdsWatched) {
    AutoplayOptions plain = Casts(10);
    plain.adsFillRate = 1.0f;
    AutoplayOptions doubled = plain;
    doubled.payouts = Payouts::Double;
    const AutoplayRecord p = RunAutoplay(plain);
    const AutoplayRecord d = RunAutoplay(doubled);
    EXPECT_EQ(p.payoutsX2 + p.payoutsX3, 0);
    EXPECT_GT(p.payoutsPlain, 0);
    EXPECT_GT(d.payoutsX2 + d.payoutsX3, d.payoutsPlain);
    EXPECT_GT(d.rewardedWatched, p.rewardedWatched);
}

TEST(AutoplayTest, TheBotsCoinsAreTheDumpsPayoutsLessWhatItSpent) {
    nlohmann::json dump;
    const AutoplayRecord record =
        RunAutoplay(Casts(15), [&dump](Engine::Runtime& runtime, const SceneParts& parts) { dump = nlohmann::json::parse(DumpState(runtime, parts)); });
    ASSERT_TRUE(dump.is_object());
    int64_t paid = 0;
    for (const char* way : {"plain", "x2", "x3", "offline"}) paid += dump["payouts"][way]["coins"].get<int64_t>();
    EXPECT_GT(record.coinsSpent, 0);
    EXPECT_EQ(dump["money"].get<int64_t>(), record.startMoney + paid - record.coinsSpent);
    EXPECT_EQ(record.finalMoney, dump["money"].get<int64_t>());
    EXPECT_EQ(record.payoutsPlain + record.payoutsX2 + record.payoutsX3 + record.payoutsOffline, paid);
    EXPECT_EQ(dump["casts"].get<int64_t>(), 15);
}

// A fresh save asks for consent, and from the tenth cast a payout brings the rate-us dialog: the
// bot answers both as a player would (agree, or the answer given; "later") and plays all its casts.
TEST(AutoplayTest, TheBotAnswersTheConsentAndTheRateUsDialogAndPlaysOn) {
    for (const int answer : {1, 0}) {
        AutoplayOptions options = Casts(14);
        options.consent = answer;
        nlohmann::json dump;
        bool rateUsShown = false;
        bool rateUsOpen = true;
        const AutoplayRecord record = RunAutoplay(options, [&](Engine::Runtime& runtime, const SceneParts& parts) {
            dump = nlohmann::json::parse(DumpState(runtime, parts));
            rateUsShown = parts.rateUs->root() != nullptr;
            rateUsOpen = parts.rateUs->isOpen();
        });
        EXPECT_FALSE(record.stuck) << record.stuckWhy;
        EXPECT_EQ(dump["casts"].get<int64_t>(), 14) << "answer " << answer;
        EXPECT_EQ(dump["consent"].get<int>(), answer);
        EXPECT_TRUE(rateUsShown) << "the dialog opened after a payout from the tenth cast";
        EXPECT_FALSE(rateUsOpen) << "and the bot closed it with Later";
        EXPECT_EQ(dump["rate_us"].get<int>(), 0) << "Later is no rating";
    }
}

TEST(AutoplayTest, AnAbsenceBetweenSessionsPaysTheOfflineRate) {
    AutoplayOptions options = Casts(1000);
    options.sessions = 2;
    options.sessionSeconds = 60.0;
    options.awaySeconds = 3600.0;
    const AutoplayRecord record = RunAutoplay(options);
    ASSERT_EQ(record.sessions.size(), 2u);
    EXPECT_EQ(record.sessions[0].offlinePaid, 0);
    EXPECT_EQ(record.sessions[1].offlinePaid, 60 * record.sessions[1].earnRateAtStart);
    EXPECT_EQ(record.payoutsOffline, record.sessions[1].offlinePaid);
    // The second session is played too, on clocks that started again.
    const auto second = std::count_if(record.casts.begin(), record.casts.end(), [&](const AutoplayRecord::Cast& cast) {
        return cast.seconds > record.sessions[1].startSeconds;
    });
    EXPECT_GE(second, 2);
    // The absence is no play time: two sessions of a minute, each ended at the first idle moment.
    EXPECT_LT(record.playSeconds, 2 * 60.0 + 2 * 40.0);
    // The levels a new session loads from the save were bought before: each level of an upgrade is
    // in the record once, in the order it was bought.
    std::map<std::string, int> level;
    for (const AutoplayRecord::Upgrade& u : record.upgrades) {
        EXPECT_EQ(u.level, level[u.name] + 1) << u.name << " at " << u.seconds << " s";
        level[u.name] = u.level;
    }
}

TEST(AutoplayTest, ReportHasItsColumnsAndItsChart) {
    const AutoplayRecord record = RunAutoplay(Casts(10, CastTiming::Perfect));
    std::istringstream csv(ReportCsv(record));
    std::string line;
    ASSERT_TRUE(std::getline(csv, line));
    EXPECT_EQ(line, "record,name,level,cast,minute,value");
    std::map<std::string, int> rows;
    std::set<std::string> minuteNames;
    while (std::getline(csv, line)) {
        const std::vector<std::string> f = CsvFields(line);
        ASSERT_EQ(f.size(), 6u) << line;
        ++rows[f[0]];
        EXPECT_NO_THROW((void)std::stod(f[4])) << line;
        if (f[0] == "upgrade") {
            EXPECT_TRUE(f[1] == "length" || f[1] == "catch" || f[1] == "earn") << line;
            EXPECT_GE(std::stoi(f[2]), 1) << line;
        }
        if (f[0] == "minute") minuteNames.insert(f[1]);
    }
    EXPECT_EQ(rows["upgrade"], static_cast<int>(record.upgrades.size()));
    EXPECT_EQ(rows["first_catch"], static_cast<int>(record.firstCatches.size()));
    EXPECT_EQ(rows["zone"], static_cast<int>(record.zones.size()));
    EXPECT_EQ(rows["ads"], 2);
    EXPECT_EQ(minuteNames, (std::set<std::string>{"coins", "depth", "line", "length_level", "catch_level", "earn_level", "kinds"}));
    EXPECT_EQ(rows["minute"], 7 * static_cast<int>(ReportTimeline(record).size()));

    const std::string text = ReportText(record);
    for (const char* part : {"upgrades:", "over time", "first catch of each kind", "zones reached", "pacing", "ads watched"})
        EXPECT_NE(text.find(part), std::string::npos) << part;

    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("reeldeep-chart-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(WriteReportChart(record, file));
    {
        const Picture chart(file);
        ASSERT_TRUE(chart.loaded());
        EXPECT_EQ(chart.width(), 1400);
        EXPECT_EQ(chart.height(), 1200);
        // The depth series is drawn in the length colour in the top panel, text in the ink colour.
        const int blue = chart.Count(0, 0, 1400, 400, [](Picture::Rgb p) { return p.Near({90, 170, 255}, 30); });
        const int ink = chart.Count(0, 0, 1400, 100, [](Picture::Rgb p) { return p.Near({225, 232, 240}, 30); });
        EXPECT_GT(blue, 200);
        EXPECT_GT(ink, 200);
    }
    std::filesystem::remove(file);
}

// The pacing a quarter hour of play must keep on the shipped content: a purchase every 40 s
// (median) and never more than five minutes apart, the fourth zone inside ten minutes, and a new
// zone every few minutes. The aim for zones is three (docs/balance.md); the shipped layout keeps
// the waits under four, which this guards.
namespace {
void ExpectAQuarterHourKeepsMoving(const AutoplayRecord& record) {
    const ReportFigures f = ReportFiguresOf(record);
    ASSERT_TRUE(f.medianBuyGapFirst15Min);
    EXPECT_LE(*f.medianBuyGapFirst15Min, 40.0);
    ASSERT_TRUE(f.longestBuyGap);
    EXPECT_LE(*f.longestBuyGap, 300.0);
    EXPECT_GE(f.zonesInFirstTenMinutes, 4);
    double last = 0.0;
    for (const AutoplayRecord::ZoneReached& zone : record.zones) {
        EXPECT_LE(zone.seconds - last, 240.0) << zone.name;
        last = zone.seconds;
    }
    EXPECT_LE(record.playSeconds - last, 240.0);
}
}  // namespace

// The pacing the shipped content is tuned to (docs/balance.md), over the first quarter of an hour
// of a casual player and the first cast of every kind of player.
TEST(AutoplayPacingTest, TheShippedContentKeepsTheFirstMinutesMoving) {
    for (CastTiming timing : {CastTiming::Perfect, CastTiming::Good, CastTiming::Casual}) {
        const AutoplayRecord record = RunAutoplay(Casts(1, timing));
        EXPECT_TRUE(ReportFiguresOf(record).firstStepAfterFirstCast) << Name(timing);
    }
    AutoplayOptions options = Casts(100000);
    options.sessions = 1;
    options.sessionSeconds = 15 * 60.0;
    const AutoplayRecord record = RunAutoplay(options);
    ExpectAQuarterHourKeepsMoving(record);
}

// A player who casts perfectly every time fishes from 20 m below his line: the shipped content has
// him meet new zones as often and catch the kinds of the zones his line has passed, the first ones
// too (docs/balance.md: the first kinds swim deeper as well, fewer of them).
TEST(AutoplayPacingTest, APerfectPlayerKeepsMovingAndMeetsEveryKindOnHisWay) {
    AutoplayOptions options = Casts(100000, CastTiming::Perfect);
    options.sessions = 1;
    options.sessionSeconds = 15 * 60.0;
    const AutoplayRecord record = RunAutoplay(options);
    ExpectAQuarterHourKeepsMoving(record);
    std::set<std::string> caught;
    for (const AutoplayRecord::FirstCatch& c : record.firstCatches) caught.insert(c.kind);
    const FishContent& content = FishContent::Shipped();
    for (const AutoplayRecord::ZoneReached& reached : record.zones) {
        for (const ZoneLayout& zone : content.zones) {
            if (zone.name != reached.name) continue;
            // The spawner draws every entry of the list but the last of a longer one.
            for (size_t i = 0; i + 1 < std::max<size_t>(2, zone.fishList.size()); ++i)
                EXPECT_TRUE(caught.count(zone.fishList[i])) << zone.fishList[i] << " of " << zone.name;
        }
    }
}

TEST(AutoplayTest, CommandLineNamesSessionsAndAbsences) {
    struct Case {
        std::string sessions;
        bool ok;
        int count;
        double seconds;
    };
    for (const Case& c : {Case{"10x15m", true, 10, 900.0}, Case{"4x1h", true, 4, 3600.0}, Case{"20x90s", true, 20, 90.0},
                          Case{"1x1.5h", true, 1, 5400.0}, Case{"x15m", false, 0, 0}, Case{"10x", false, 0, 0},
                          Case{"0x5m", false, 0, 0}, Case{"10x15q", false, 0, 0}, Case{"10x-5m", false, 0, 0},
                          Case{"10", false, 0, 0}, Case{"ax5m", false, 0, 0}}) {
        CommandLine cli;
        const ParseResult r = ParseCommandLine({"--sessions", c.sessions}, cli);
        EXPECT_EQ(r.ok, c.ok) << c.sessions;
        if (c.ok) {
            EXPECT_EQ(cli.sessions, c.count) << c.sessions;
            EXPECT_DOUBLE_EQ(cli.sessionSeconds, c.seconds) << c.sessions;
        }
    }
    CommandLine cli;
    ASSERT_TRUE(ParseCommandLine({"--autoplay", "50", "--cast", "perfect", "--spend", "length-first", "--payout", "x2",
                                  "--away", "8h", "--report", "a.csv", "--report=b.png", "--no-steer"},
                                 cli)
                    .ok);
    EXPECT_EQ(cli.autoplay, 50);
    EXPECT_EQ(cli.castTiming, "perfect");
    EXPECT_EQ(cli.spending, "length-first");
    EXPECT_EQ(cli.payouts, "x2");
    EXPECT_DOUBLE_EQ(cli.awaySeconds, 8 * 3600.0);
    EXPECT_EQ(cli.reports, (std::vector<std::string>{"a.csv", "b.png"}));
    EXPECT_TRUE(cli.noSteering);
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--autoplay", "0"}, {"--cast", "lucky"}, {"--spend", "all"}, {"--payout", "x3"}, {"--away", "8"},
             {"--away", "0h"}, {"--report", "a.txt"}}) {
        CommandLine refused;
        EXPECT_FALSE(ParseCommandLine(bad, refused).ok) << bad[0] << " " << bad[1];
    }
}

}  // namespace
