#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/Autoplay.h"

// The balance report of a bot's run: what it took to reach each level, the coins a minute, the
// fish and zones met, the ads, and the pacing figures docs/balance.md holds the content to.

// One minute of play: what was paid in it and where the game stood at its end.
struct ReportMinute {
    int minute = 0;        // 0 is the first minute
    int64_t casts = 0;     // casts made by its end
    int64_t coins = 0;     // paid in during it (catches and offline)
    float depth = 0.0f;    // the deepest cast of it, or of the last minute with a cast
    int line = 0;          // the line's length at its end, metres
    int lengthLevel = 0, catchLevel = 0, earnLevel = 0;  // levels at its end (0: never bought)
    int kinds = 0;         // kinds caught by its end
    int earnRate = 0;      // coins a minute away, at its end
};

// The pacing figures; an unset optional is a figure the run was too short to show.
struct ReportFigures {
    bool firstStepAfterFirstCast = false;              // the first payout covers the cheapest step
    std::optional<double> medianBuyGapFirst15Min;       // seconds between two purchases, median
    std::optional<double> medianBuyGapFirst2Hours;
    std::optional<double> longestBuyGap;                // seconds, over the whole run while steps are left
    std::optional<double> longestZoneGapFirstHour;      // seconds between two new zones in the first hour
    int zonesInFirstTenMinutes = 0;
    std::optional<double> bookCompleteHours;
    std::optional<double> lastLengthLevelHours;
    std::optional<double> leastOfflineShare, mostOfflineShare;  // an hour away / an hour of play, over the run's hours
    std::optional<double> widestTrackSpread;            // the most levels one track was ahead of another, after 15 min
};

std::vector<ReportMinute> ReportTimeline(const AutoplayRecord& record);
ReportFigures ReportFiguresOf(const AutoplayRecord& record);

std::string ReportText(const AutoplayRecord& record);
// One table: record,name,level,cast,minute,value (docs/balance.md lists the records).
std::string ReportCsv(const AutoplayRecord& record);
// The chart: line depth, coins a minute and levels over the play time, drawn by the game's
// renderer in its fonts. False (and a line on stderr) when the file cannot be written.
bool WriteReportChart(const AutoplayRecord& record, const std::filesystem::path& file);
