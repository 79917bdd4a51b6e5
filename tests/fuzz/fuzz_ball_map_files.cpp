// BGA ball maps (.XY): the lines into the matrix, and the IBIS pin lines made
// from what was loaded.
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
    return 0;
}
