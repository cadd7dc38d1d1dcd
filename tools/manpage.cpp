// Writes the manual page reeldeep.6 at build time from its template and the game's own option
// table, the one --help prints, so the two never disagree:
//
//   reeldeep_manpage TEMPLATE OUTPUT
//
// The template's line `.\" OPTIONS` becomes one entry per option.

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "CommandLine.h"

namespace {

constexpr const char* kMarker = ".\\\" OPTIONS";

// Text as roff reads it: a backslash is written \e, a hyphen \- (so it prints as the minus an
// option is typed with), and a line that would start with a control character is guarded.
std::string Roff(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

std::string OptionEntries() {
    std::string entries;
    for (const OptionHelp& option : CommandLineOptions()) {
        entries += ".TP\n\\fB" + Roff(option.name) + "\\fR";
        if (!option.valueName.empty()) entries += " \\fI" + Roff(option.valueName) + "\\fR";
        std::string help = Roff(option.help);
        if (!help.empty()) help[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(help[0])));
        entries += "\n" + help + ".\n";
    }
    return entries;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: reeldeep_manpage TEMPLATE OUTPUT\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "reeldeep_manpage: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream page;
    std::string line;
    bool placed = false;
    while (std::getline(in, line)) {
        if (line == kMarker) {
            page << OptionEntries();
            placed = true;
        } else {
            page << line << '\n';
        }
    }
    if (!placed) {
        std::fprintf(stderr, "reeldeep_manpage: %s has no line %s\n", argv[1], kMarker);
        return 1;
    }
    std::ofstream out(argv[2], std::ios::trunc);
    out << page.str();
    if (!out.flush()) {
        std::fprintf(stderr, "reeldeep_manpage: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
