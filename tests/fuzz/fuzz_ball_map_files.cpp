// BGA ball maps (.XY): the lines into the matrix, and the IBIS pin lines made
// from what was loaded; then, as the window keeps one matrix for every map it
// loads, the two halves of the input loaded again over it.
#include "fuzz_entries.h"
#include "fuzz_support.h"

#include "ibis/views/bga_matrix.h"
#include "util/file_io.h"

#include <memory>

int FuzzBallMapFiles(const std::uint8_t* data, std::size_t size) {
    const auto m = std::make_unique<BgaMatrix>();
    fuzz::Read([&] {
        LoadBallMap(*m, SplitTextLines(fuzz::Text(data, size)));
        BgaIbisPinLines(*m);
    });
    const std::vector<std::string> lines = SplitTextLines(fuzz::Text(data, size));
    const auto middle = lines.begin() + static_cast<std::ptrdiff_t>(lines.size() / 2);
    for (const std::vector<std::string>& part : {std::vector<std::string>(middle, lines.end()),
                                                 std::vector<std::string>(lines.begin(), middle)})
        fuzz::Read([&] {
            LoadBallMap(*m, part);
            BgaIbisPinLines(*m);
        });
    return 0;
}
