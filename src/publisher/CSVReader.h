#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Oru::Localization {

// Splits a language file into cells. A line holds at most two cells, a key and a text:
//
//   KEY,Text that may hold commas, spaces and "quotes"
//
// The key runs from the first character that is neither a comma nor a space to the next comma or
// space; the text is everything after the run of commas and spaces that follows the key. There
// are no quoted cells and no cells spanning lines; "" stands for " in both cells.
class CSVReader {
public:
    // Cells by [column][row]. One row per LF-separated line (a trailing LF gives a last, empty
    // line) plus one more row that is always empty; as many columns as the widest line has
    // fields (0 to 2). Cells a line does not fill are empty. A CR before the LF stays in the text.
    using Grid = std::vector<std::vector<std::string>>;

    static Grid SplitCsvGrid(std::string_view csvText);

    // The key and the text of one line, unchanged: no field for an empty line or one of commas
    // and spaces only, one for a line without any comma or space.
    static std::vector<std::string> SplitCsvLine(std::string_view line);
};

}  // namespace Oru::Localization
