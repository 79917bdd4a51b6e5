// .spc files: the description of a simulated S-parameter run and its first line.
#include "fuzz_entries.h"
#include "fuzz_support.h"

#include "sparam/viewer/sparam_data.h"
#include "util/file_io.h"

int FuzzSpcFiles(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::Text(data, size);
    const std::string spc = fuzz::InputFile(data, size, "amp.spc");
    fuzz::Read([&] { ReadSpcDescription(spc); });
    const std::vector<std::string> lines = SplitTextLines(text.substr(0, 4096));
    if (!lines.empty()) fuzz::Read([&] { SpcPortCount(lines[0]); });
    return 0;
}
