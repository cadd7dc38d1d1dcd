// Stands in for the desktop's URL opener in tests: writes how many arguments it was given, then
// each argument, NUL-terminated, to the file named by $REELDEEP_OPENER_RECORD, and exits.

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const char* record = std::getenv("REELDEEP_OPENER_RECORD");
    if (!record) return 2;
    std::FILE* out = std::fopen(record, "wb");
    if (!out) return 3;
    std::fprintf(out, "%d", argc - 1);
    std::fputc('\0', out);
    for (int i = 1; i < argc; ++i) std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, out);
    return std::fclose(out) == 0 ? 0 : 4;
}
