// The --input script parser.
#include <string>

#include "FuzzTarget.h"
#include "InputScript.h"

// The result is dropped; the run only shows whether parsing gets through.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ParseInputScript(Fuzz::Text(data, size), 540, 960);
    return 0;
}
