/*
 * Turns language text into a grid in two passes: the first cuts each line into raw fields, the
 * second, once the widest line is known, copies them into columns and halves doubled quotes.
 */
#include "publisher/CSVReader.h"

#include <algorithm>

namespace Oru::Localization {
namespace {

constexpr std::string_view kSeparators = ", ";

std::string Unquote(std::string_view cell) {
    std::string out;
    out.reserve(cell.size());
    for (size_t i = 0; i < cell.size(); ++i) {
        out += cell[i];
        // Skips the second quote of a pair, so three quotes in a row give two.
        if (cell[i] == '"' && i + 1 < cell.size() && cell[i + 1] == '"') ++i;
    }
    return out;
}

}  // namespace

std::vector<std::string> CSVReader::SplitCsvLine(std::string_view line) {
    std::vector<std::string> fields;
    const size_t keyBegin = line.find_first_not_of(kSeparators);
    if (keyBegin == std::string_view::npos) return fields;
    const size_t keyEnd = line.find_first_of(kSeparators, keyBegin);
    // Without a separator after the key, the count is still larger than what is left, and substr
    // stops at the line's end.
    fields.emplace_back(line.substr(keyBegin, keyEnd - keyBegin));
    if (keyEnd == std::string_view::npos) return fields;
    const size_t textBegin = line.find_first_not_of(kSeparators, keyEnd);
    if (textBegin != std::string_view::npos) fields.emplace_back(line.substr(textBegin));
    return fields;
}

CSVReader::Grid CSVReader::SplitCsvGrid(std::string_view csvText) {
    std::vector<std::vector<std::string>> lines;
    for (size_t begin = 0;;) {
        const size_t end = csvText.find('\n', begin);
        lines.push_back(SplitCsvLine(csvText.substr(begin, end == std::string_view::npos ? end : end - begin)));
        if (end == std::string_view::npos) break;
        begin = end + 1;
    }
    size_t width = 0;
    for (const auto& fields : lines) width = std::max(width, fields.size());

    // "A,b\nC" gives two columns of three rows: grid[0][1] is "C", grid[1][1] stays empty.
    Grid grid(width, std::vector<std::string>(lines.size() + 1));
    for (size_t y = 0; y < lines.size(); ++y)
        for (size_t x = 0; x < lines[y].size(); ++x) grid[x][y] = Unquote(lines[y][x]);
    return grid;
}

}  // namespace Oru::Localization
