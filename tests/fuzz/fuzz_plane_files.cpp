// .pgconf and port files of the power-ground plane tool: the configuration, the
// placement table and the port list read back.
#include "fuzz_entries.h"
#include "fuzz_support.h"

#include "interconnect/planes/pg_plane_files.h"

int FuzzPlaneFiles(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::Text(data, size);
    // The reader needs the identifying first line to go further: the input is
    // read as it is and after that line.
    for (const std::string& t : {text, std::string(PGConfigFirstLine) + "\n" + text}) {
        PGPlane pg(2);
        fuzz::Read([&] { ImportConfigText(pg, t); });
        fuzz::Read([&] { ImportPortCoordinateText(pg, t); });
        fuzz::Read([&] { ImportPortCoordinate_oldText(pg, t); });
    }
    return 0;
}
