#pragma once

struct CommandLine;

// `reeldeep --autoplay N …`: plays the bot as the command line says, prints its report on
// standard output and writes the --report files. Returns the process status: 0, or 1 when the bot
// got stuck or a report file could not be written.
int RunAutoplayCommand(const CommandLine& cli);
