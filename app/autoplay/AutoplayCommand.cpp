/*
 * Copies the command line's choices into the bot's options, plays one run, prints the text report,
 * then writes each report file from that same record. A failed file sets the status to 1 but does
 * not stop the files after it.
 */
#include "autoplay/AutoplayCommand.h"

#include <cstdio>
#include <fstream>

#include "CommandLine.h"
#include "autoplay/Autoplay.h"
#include "autoplay/AutoplayReport.h"

int RunAutoplayCommand(const CommandLine& cli) {
    AutoplayOptions options;
    options.casts = *cli.autoplay;
    ParseCastTiming(cli.castTiming, options.timing);
    ParseSpending(cli.spending, options.spending);
    ParsePayouts(cli.payouts, options.payouts);
    options.steer = !cli.noSteering;
    options.seed = cli.seedGiven ? cli.seed : 1;
    options.sessions = cli.sessions;
    options.sessionSeconds = cli.sessionSeconds;
    options.awaySeconds = cli.awaySeconds;
    options.adsFillRate = cli.adsFillRate;
    if (cli.consent) options.consent = *cli.consent;
    if (!cli.dataDir.empty()) options.saveFolder = cli.dataDir;

    const AutoplayRecord record = RunAutoplay(options);
    std::fputs(ReportText(record).c_str(), stdout);
    int status = record.stuck ? 1 : 0;
    for (const std::string& file : cli.reports) {
        // The match is case-sensitive and needs a name before the ending, so "run.PNG" and a bare
        // ".png" both get the CSV table.
        if (file.size() > 4 && file.compare(file.size() - 4, 4, ".png") == 0) {
            if (!WriteReportChart(record, file)) status = 1;
            continue;
        }
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << ReportCsv(record);
        // A stream that failed to open ignores the write and still fails here, so one test covers
        // opening, writing and flushing.
        if (!out.flush()) {
            std::fprintf(stderr, "reeldeep: cannot write the report %s\n", file.c_str());
            status = 1;
        }
    }
    return status;
}
