/*
 * Turns the record of a finished run into a text report and a CSV table. ReportTimeline first
 * spreads the casts, purchases, catches and payouts over minutes, and ReportFiguresOf derives the
 * pacing figures from the record and that timeline. ReportText prints both with the run's totals,
 * while ReportCsv writes the events and the minutes as rows. Nothing is kept between calls, so
 * each function works the timeline out again from the record. The record's lists must be in time
 * order, since the minute cursors and the gap sums move only forward.
 */
#include "autoplay/AutoplayReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "core/MainConfig.h"
#include "core/Tuning.h"
#include "fish/FishContent.h"
#include "economy/Upgrade.h"

namespace {

// The format must hold exactly one conversion for a double. Text beyond 63 characters is cut off.
std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Minutes(double seconds) { return Format("%.1f", seconds / 60.0); }

// Takes its own copy, so sorting leaves the caller's order alone. An even count averages the
// middle two: 10, 20, 40, 50 gives 30. An empty list gives no value rather than 0, which would
// read as no wait at all.
std::optional<double> Median(std::vector<double> values) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Levels in the report count from 1 while the upgrade's value is asked for by an index one lower,
// hence the subtraction here and in LineLength.
int EarnRate(int earnLevel) {
    const UpgradesConfig& config = MainConfig::Shipped().upgradesConfig;
    return Upgrade::Earn().value(config, earnLevel - 1);
}

int LineLength(int lengthLevel) {
    const UpgradesConfig& config = MainConfig::Shipped().upgradesConfig;
    return Upgrade::Length().value(config, lengthLevel - 1);
}

// The size of the length table stands for the top level of all the tracks where ReportFiguresOf
// looks for steps left.
int LastLevel() { return static_cast<int>(MainConfig::Shipped().upgradesConfig.lengthLine.size()); }

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string Field(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string quoted = "\"";
    // A quote inside the text is doubled, so a"b becomes "a""b" and a reader can tell it from the
    // closing quote.
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string Verdict(bool pass) { return pass ? "yes" : "NO"; }

}  // namespace

// Works in two passes: the first drops coins and depths into their minutes, the second walks the
// minutes in order and carries levels, kinds and depth forward.
std::vector<ReportMinute> ReportTimeline(const AutoplayRecord& record) {
    // A started minute counts as a whole one, so 90 seconds give two entries. An empty run still
    // gets one, which keeps the clamp below valid.
    const int minutes = std::max(1, static_cast<int>(std::ceil(record.playSeconds / 60.0)));
    std::vector<ReportMinute> timeline(static_cast<size_t>(minutes));
    // The clamp keeps an event at the very end inside the list: at 120 s of a 120 s run, 120 / 60
    // = 2 becomes index 1.
    auto at = [minutes](double seconds) { return std::clamp(static_cast<int>(seconds / 60.0), 0, minutes - 1); };
    for (const AutoplayRecord::Cast& cast : record.casts) {
        // Coins belong to the minute they were paid in, depth to the minute of the cast, and the
        // two can differ. A cast with no payment time falls back on its own time.
        timeline[static_cast<size_t>(at(cast.paidSeconds > 0.0 ? cast.paidSeconds : cast.seconds))].coins += cast.paid;
        ReportMinute& m = timeline[static_cast<size_t>(at(cast.seconds))];
        m.depth = std::max(m.depth, cast.depth);
    }
    for (const AutoplayRecord::Session& session : record.sessions)
        timeline[static_cast<size_t>(at(session.startSeconds))].coins += session.offlinePaid;
    // These cursors and running levels live across the whole loop, so each record is visited once
    // and a quiet minute inherits the state before it.
    size_t cast = 0, upgrade = 0, kind = 0;
    int length = 0, catchLevel = 0, earn = 0, kinds = 0;
    float depth = 0.0f;
    for (int i = 0; i < minutes; ++i) {
        ReportMinute& m = timeline[static_cast<size_t>(i)];
        m.minute = i;
        const double end = (i + 1) * 60.0;
        while (cast < record.casts.size() && record.casts[cast].seconds < end) ++cast;
        // Several purchases can fall in one minute; the last one of each track sets its level. A
        // name other than "length" or "catch" counts as earn.
        while (upgrade < record.upgrades.size() && record.upgrades[upgrade].seconds < end) {
            const AutoplayRecord::Upgrade& u = record.upgrades[upgrade++];
            (u.name == std::string("length") ? length : u.name == std::string("catch") ? catchLevel : earn) = u.level;
        }
        while (kind < record.firstCatches.size() && record.firstCatches[kind].seconds < end) ++kind, ++kinds;
        // The cursor has passed every cast before this minute's end, so it doubles as the running
        // count.
        m.casts = static_cast<int64_t>(cast);
        // Zero means no cast was made in this minute, so the last known depth is shown instead of
        // a drop to 0.
        if (m.depth > 0.0f) depth = m.depth;
        m.depth = depth;
        m.lengthLevel = length;
        m.catchLevel = catchLevel;
        m.earnLevel = earn;
        m.kinds = kinds;
        m.earnRate = EarnRate(earn);
        m.line = LineLength(length);
    }
    return timeline;
}

// Gathers each figure in its own step and leaves an optional unset where the run gives no basis
// for it, so a short run does not show up as a good or bad number.
ReportFigures ReportFiguresOf(const AutoplayRecord& record) {
    ReportFigures f;
    if (!record.casts.empty()) {
        const AutoplayRecord::Cast& first = record.casts.front();
        // Compares the balance after the first cast, which includes any coins held before it. A
        // cheapest step of 0 gives false.
        f.firstStepAfterFirstCast = first.cheapestStep > 0 && first.balanceAfter >= first.cheapestStep;
    }

    // Purchases: the gaps between one and the next (the first counted from the start).
    std::vector<double> gaps15, gaps2h;
    double previous = 0.0, longest = 0.0;
    // A gap is sorted by the time of the purchase that ends it. Purchases at 30, 80 and 1000 s
    // give gaps of 30, 50 and 920: the first two enter the 15-minute list (median 40), all three
    // the 2-hour list (median 50), and the longest is 920.
    for (const AutoplayRecord::Upgrade& u : record.upgrades) {
        const double gap = u.seconds - previous;
        if (u.seconds <= 15 * 60.0) gaps15.push_back(gap);
        if (u.seconds <= 2 * 3600.0) gaps2h.push_back(gap);
        longest = std::max(longest, gap);
        previous = u.seconds;
    }
    const int last = LastLevel();
    const auto& levels = record.finalLevels;
    // The final levels count one lower than the levels in the purchase list, so a track is
    // finished at last - 1.
    const bool stepsLeft = std::any_of(levels.begin(), levels.end(), [last](const auto& l) { return l.second + 1 < last; });
    // The wait still running at the end counts as a gap, but only while there is something left to
    // buy; otherwise a finished run would seem to stall.
    if (stepsLeft) longest = std::max(longest, record.playSeconds - previous);
    f.medianBuyGapFirst15Min = Median(gaps15);
    f.medianBuyGapFirst2Hours = Median(gaps2h);
    // Without a purchase, a run under five minutes says nothing about waiting, so the figure stays
    // unset.
    if (record.playSeconds >= 5 * 60.0 || !record.upgrades.empty()) f.longestBuyGap = longest;

    // Zones: from the start to the first hour's end (or the last zone), the longest wait for a new one.
    double zoneGap = 0.0, lastZone = 0.0;
    for (const AutoplayRecord::ZoneReached& z : record.zones) {
        // Leaving at the first zone past the hour relies on the zones being in time order.
        if (z.seconds > 3600.0) break;
        zoneGap = std::max(zoneGap, z.seconds - lastZone);
        lastZone = z.seconds;
        if (z.seconds <= 600.0) ++f.zonesInFirstTenMinutes;
    }
    const size_t zoneCount = FishContent::Shipped().zones.size();
    const bool zonesLeft = record.zones.size() < zoneCount;
    // Counts the unfinished wait up to the run's end or the hour, whichever comes first: with the
    // last zone at 2000 s in a two-hour run, it is 3600 - 2000 = 1600 s.
    if (zonesLeft) zoneGap = std::max(zoneGap, std::min(record.playSeconds, 3600.0) - lastZone);
    // A run under an hour gives this figure only if it reached every zone.
    if (record.playSeconds >= 3600.0 || !zonesLeft) f.longestZoneGapFirstHour = zoneGap;

    if (record.bookComplete) f.bookCompleteHours = *record.bookComplete / 3600.0;
    for (const AutoplayRecord::Upgrade& u : record.upgrades)
        if (u.name == std::string("length") && u.level == last) f.lastLengthLevelHours = u.seconds / 3600.0;

    // An hour away against an hour of play at the same levels: with absences, what each one paid
    // an hour against what the session before it paid an hour; else the offline rate at every
    // full hour of the run against that hour's catches.
    auto share = [&f](double value) {
        f.leastOfflineShare = f.leastOfflineShare ? std::min(*f.leastOfflineShare, value) : value;
        f.mostOfflineShare = f.mostOfflineShare ? std::max(*f.mostOfflineShare, value) : value;
    };
    const std::vector<ReportMinute> timeline = ReportTimeline(record);
    // The second session decides for the whole run which of the two loops below does the work; the
    // other ends at once.
    const bool absences = record.sessions.size() > 1 && record.sessions[1].awaySeconds > 0.0;
    for (size_t i = 1; absences && i < record.sessions.size(); ++i) {
        const AutoplayRecord::Session& before = record.sessions[i - 1];
        const AutoplayRecord::Session& after = record.sessions[i];
        // Counts casts by payment time within the session, its start included and its end not, so
        // a payout on a boundary is counted once.
        int64_t caught = 0;
        for (const AutoplayRecord::Cast& cast : record.casts)
            if (cast.paidSeconds >= before.startSeconds && cast.paidSeconds < before.endSeconds) caught += cast.paid;
        const double played = before.endSeconds - before.startSeconds;
        // Both sides become coins a second before they are divided. With 1200 coins caught in 600
        // s (2 a second) and 900 paid for 1800 s away (0.5 a second), the share is 0.25. The
        // guards also keep zeros out of the divisors.
        if (caught > 0 && played > 0.0 && after.awaySeconds > 0.0)
            share((static_cast<double>(after.offlinePaid) / after.awaySeconds) / (static_cast<double>(caught) / played));
    }
    // Only full blocks of 60 timeline minutes are measured: 90 minutes give one value and the last
    // 30 are left out.
    for (size_t end = 60; !absences && end <= timeline.size(); end += 60) {
        int64_t played = 0;
        for (size_t i = end - 60; i < end; ++i) played += timeline[i].coins;
        // The timeline's coins include offline payouts, which must come out again so that only
        // catches are compared.
        for (const AutoplayRecord::Session& s : record.sessions)
            if (s.startSeconds >= (end - 60) * 60.0 && s.startSeconds < end * 60.0) played -= s.offlinePaid;
        if (played <= 0) continue;
        // The rate is per minute, so 60 of them make the hour: a rate of 10 against 3000 coins
        // caught gives 600 / 3000 = 0.2.
        share(timeline[end - 1].earnRate * 60.0 / static_cast<double>(played));
    }
    for (const ReportMinute& m : timeline) {
        // Early minutes are skipped because the figure covers play from 15:00 on, which is minute
        // index 15. A shorter run leaves it unset.
        if (m.minute < 15) continue;
        const int most = std::max({m.lengthLevel, m.catchLevel, m.earnLevel});
        const int least = std::min({m.lengthLevel, m.catchLevel, m.earnLevel});
        // Levels 12, 9 and 10 give a spread of 3; the widest of all the minutes is kept.
        const double spread = most - least;
        f.widestTrackSpread = f.widestTrackSpread ? std::max(*f.widestTrackSpread, spread) : spread;
    }
    return f;
}

// Builds the whole report in one string, section by section, and leaves the printing to the
// caller. Only the first pacing line gets a verdict; the other targets are plain text beside the
// measured value and must be changed here by hand.
std::string ReportText(const AutoplayRecord& record) {
    const AutoplayOptions& o = record.options;
    std::string out;
    auto line = [&out](const std::string& text) { out += text + "\n"; };
    const int64_t paid = record.payoutsPlain + record.payoutsX2 + record.payoutsX3 + record.payoutsOffline;
    line("Reel Deep autoplay: " + std::to_string(record.casts.size()) + " casts, cast " + Name(o.timing) + ", spend " +
         Name(o.spending) + ", payout " + Name(o.payouts) + ", seed " + std::to_string(o.seed) +
         (o.adsFillRate ? ", ads fill " + Format("%.2f", *o.adsFillRate) : std::string()) + ", " +
         std::to_string(record.sessions.size()) + " session(s)" +
         (o.sessions > 0 ? " of " + Minutes(o.sessionSeconds) + " min, away " + Minutes(o.awaySeconds) + " min" : std::string()));
    line("play " + Minutes(record.playSeconds) + " min in " + std::to_string(record.frames) + " frames; ads watched: " +
         std::to_string(record.rewardedWatched) + " rewarded, " + std::to_string(record.interstitialsWatched) + " interstitial");
    line("coins: start " + std::to_string(record.startMoney) + ", paid " + std::to_string(paid) + " (plain " +
         std::to_string(record.payoutsPlain) + ", x2 " + std::to_string(record.payoutsX2) + ", x3 " +
         std::to_string(record.payoutsX3) + ", offline " + std::to_string(record.payoutsOffline) + "), spent " +
         std::to_string(record.coinsSpent) + ", end " + std::to_string(record.finalMoney));
    int perfect = 0, good = 0, fish = 0;
    for (const AutoplayRecord::Cast& cast : record.casts) {
        // Each comparison adds 1 or 0. Casts matching neither bonus are found below by
        // subtraction, so the two constants must differ or a cast would count twice.
        perfect += cast.bonus == Tuning::Cast::kPerfectBonus;
        good += cast.bonus == Tuning::Cast::kGoodBonus;
        fish += cast.fish;
    }
    // At least 1, so a run without casts prints 0.00 fish a cast instead of dividing by zero.
    const double casts = static_cast<double>(std::max<size_t>(1, record.casts.size()));
    line("casts: " + std::to_string(perfect) + " perfect, " + std::to_string(good) + " good, " +
         std::to_string(record.casts.size() - static_cast<size_t>(perfect + good)) + " without a bonus; " +
         Format("%.2f", fish / casts) + " fish a cast");
    if (record.stuck) line("the bot stopped early: " + record.stuckWhy);
    if (record.interrupted) line("the bot was stopped by a quit signal; the report covers the play so far");

    line("");
    line("upgrades: level reached, at cast, at minute, coins (0: for an ad)");
    for (const Upgrade& upgrade : Upgrade::All()) {
        std::string row = "  " + std::string(upgrade.name) + ":";
        int shown = 0;
        for (const AutoplayRecord::Upgrade& u : record.upgrades)
            if (u.name == upgrade.name) {
                // Breaks the row before the 7th, 13th and later entries. The counter rises before
                // the second test, so the first entry sees 1 and stays on the heading's line. An
                // entry reads like 3@c12/4.5m/200: level, cast, minute, coins.
                row += (shown++ % 6 == 0 && shown > 1 ? "\n   " : "") + std::string(" ") + std::to_string(u.level) + "@c" +
                       std::to_string(u.cast) + "/" + Minutes(u.seconds) + "m/" + std::to_string(u.price);
            }
        if (!shown) row += " none";
        line(row);
    }

    line("");
    const std::vector<ReportMinute> timeline = ReportTimeline(record);
    // Rounds up so that the table never exceeds 30 rows: 95 minutes give (95 + 29) / 30 = 4
    // minutes a row and 24 rows.
    const size_t step = std::max<size_t>(1, (timeline.size() + 29) / 30);
    line("over time (every " + std::to_string(step) +
         " min): minute, casts, coins/min, deepest cast m, line m, levels length/catch/earn, kinds, away coins/min");
    for (size_t i = 0; i < timeline.size(); i += step) {
        int64_t coins = 0;
        // The last row may cover fewer minutes, so the coins are divided by end - i and not by the
        // step.
        const size_t end = std::min(timeline.size(), i + step);
        for (size_t j = i; j < end; ++j) coins += timeline[j].coins;
        // Coins are averaged over the row's minutes, but the other columns show the state at the
        // end of its last minute.
        const ReportMinute& m = timeline[end - 1];
        char row[160];
        std::snprintf(row, sizeof row, "  %6zu %7lld %9.0f %7.0f %6d   %2d/%2d/%2d %4d %6d", i, static_cast<long long>(m.casts),
                      static_cast<double>(coins) / static_cast<double>(end - i), m.depth, m.line, m.lengthLevel,
                      m.catchLevel, m.earnLevel, m.kinds, m.earnRate);
        line(row);
    }

    line("");
    line("first catch of each kind: minute (cast)");
    // Walks the list of all kinds rather than the catches, so a kind that was never caught still
    // gets its line.
    for (const std::string& kind : record.kinds) {
        auto it = std::find_if(record.firstCatches.begin(), record.firstCatches.end(),
                               [&kind](const AutoplayRecord::FirstCatch& c) { return c.kind == kind; });
        line("  " + kind + ": " + (it == record.firstCatches.end() ? std::string("not caught")
                                                                 : Minutes(it->seconds) + " (" + std::to_string(it->cast) + ")"));
    }
    line("zones reached: minute (cast)");
    for (const AutoplayRecord::ZoneReached& z : record.zones)
        line("  " + z.name + " (" + Format("%.0f", z.minDepth) + " m): " + Minutes(z.seconds) + " (" + std::to_string(z.cast) + ")");
    // The cast number is read without a test of its own, so it must be set whenever the completion
    // time is.
    line(record.bookComplete ? "every kind caught (the trophy book complete) at minute " + Minutes(*record.bookComplete) +
                                   ", cast " + std::to_string(*record.bookCompleteCast)
                             : "every kind caught: not yet, " + std::to_string(record.firstCatches.size()) + " of " +
                                   std::to_string(record.kinds.size()));

    line("");
    const ReportFigures f = ReportFiguresOf(record);
    auto seconds = [](const std::optional<double>& v) { return v ? Format("%.0f s", *v) : std::string("too short a run"); };
    auto hours = [](const std::optional<double>& v) { return v ? Format("%.1f h", *v) : std::string("not reached"); };
    line("pacing");
    line("  first step affordable after the first cast: " + Verdict(f.firstStepAfterFirstCast));
    line("  median wait between purchases, first 15 min: " + seconds(f.medianBuyGapFirst15Min) + " (target 40 s or less)");
    line("  median wait between purchases, first 2 h: " + seconds(f.medianBuyGapFirst2Hours) + " (target 180 s or less)");
    line("  longest wait between purchases: " + seconds(f.longestBuyGap) + " (target 300 s or less)");
    line("  longest wait for a new zone, first hour: " + seconds(f.longestZoneGapFirstHour) + " (target 180 s or less)");
    line("  zones reached in the first 10 min: " + std::to_string(f.zonesInFirstTenMinutes) + " (target 4 or more)");
    line("  every kind caught: " + hours(f.bookCompleteHours) + " (target 6-10 h)");
    line("  last length level: " + hours(f.lastLengthLevelHours) + " (target 15-30 h)");
    line("  an hour away / an hour of play: " +
         (f.leastOfflineShare ? Format("%.0f", *f.leastOfflineShare * 100) + "-" + Format("%.0f %%", *f.mostOfflineShare * 100)
                              : std::string("too short a run")) +
         " (target 10-25 %)");
    line("  widest lead of one upgrade over another after 15 min: " +
         (f.widestTrackSpread ? Format("%.0f levels", *f.widestTrackSpread) : std::string("too short a run")));
    return out;
}

// Puts every kind of event into the same six columns, so what level and value mean depends on the
// record's first column. Fields that do not apply stay empty to keep the column count.
std::string ReportCsv(const AutoplayRecord& record) {
    std::string out = "record,name,level,cast,minute,value\n";
    auto row = [&out](const std::string& rec, const std::string& name, const std::string& level, const std::string& cast,
                      double seconds, const std::string& value) {
        // Only the name is quoted; the other fields must be numbers, fixed words or empty. Seconds
        // become minutes with two decimals: 90 gives 1.50.
        out += rec + "," + Field(name) + "," + level + "," + cast + "," + Format("%.2f", seconds / 60.0) + "," + value + "\n";
    };
    for (const AutoplayRecord::Upgrade& u : record.upgrades)
        row("upgrade", u.name, std::to_string(u.level), std::to_string(u.cast), u.seconds, std::to_string(u.price));
    for (const AutoplayRecord::FirstCatch& c : record.firstCatches)
        row("first_catch", c.kind, "", std::to_string(c.cast), c.seconds, std::to_string(c.price));
    for (const AutoplayRecord::ZoneReached& z : record.zones)
        row("zone", z.name, "", std::to_string(z.cast), z.seconds, Format("%.1f", z.minDepth));
    for (size_t i = 0; i < record.casts.size(); ++i) {
        const AutoplayRecord::Cast& c = record.casts[i];
        // A cast has no name or level, so those columns carry its depth and its number of fish.
        // Casts are numbered from 1.
        row("cast", Format("%.1f", c.depth), std::to_string(c.fish), std::to_string(i + 1), c.seconds, std::to_string(c.paid));
    }
    if (record.bookComplete)
        row("book", "complete", "", std::to_string(*record.bookCompleteCast), *record.bookComplete,
            std::to_string(record.kinds.size()));
    for (const ReportMinute& m : ReportTimeline(record)) {
        // The row is stamped with the start of the minute, although its levels, kinds and cast
        // count are those at its end.
        const double at = m.minute * 60.0;
        const std::string cast = std::to_string(m.casts);
        row("minute", "coins", "", cast, at, std::to_string(m.coins));
        row("minute", "depth", "", cast, at, Format("%.0f", m.depth));
        row("minute", "line", "", cast, at, std::to_string(m.line));
        row("minute", "length_level", "", cast, at, std::to_string(m.lengthLevel));
        row("minute", "catch_level", "", cast, at, std::to_string(m.catchLevel));
        row("minute", "earn_level", "", cast, at, std::to_string(m.earnLevel));
        row("minute", "kinds", "", cast, at, std::to_string(m.kinds));
    }
    // The totals cover the whole run, so they carry the full cast count and the end of play as
    // their time.
    const std::string casts = std::to_string(record.casts.size());
    row("ads", "rewarded", "", casts, record.playSeconds, std::to_string(record.rewardedWatched));
    row("ads", "interstitial", "", casts, record.playSeconds, std::to_string(record.interstitialsWatched));
    row("coins", "paid", "", casts, record.playSeconds,
        std::to_string(record.payoutsPlain + record.payoutsX2 + record.payoutsX3 + record.payoutsOffline));
    row("coins", "spent", "", casts, record.playSeconds, std::to_string(record.coinsSpent));
    row("coins", "end", "", casts, record.playSeconds, std::to_string(record.finalMoney));
    return out;
}
