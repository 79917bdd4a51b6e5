// Touchstone and S-parameter files: the Touchstone reader for every port count
// a name may give (and for more ports than a holder takes), its option line,
// the S-parameter holder's reading, and the simulated S-parameter tables.
#include "fuzz_entries.h"
#include "fuzz_support.h"

#include "sparam/data/sparam_matrix.h"
#include "sparam/touchstone/touchstone.h"
#include "sparam/viewer/sparam_data.h"
#include "util/file_io.h"

#include <memory>

int FuzzSParamFiles(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::Text(data, size);
    for (const std::string& line : SplitTextLines(text.substr(0, 4096)))
        fuzz::Read([&] { ReadTouchstoneOptions(line); });
    for (int ports : {1, 2, 3, 4}) {
        const std::string name = "net.s" + std::to_string(ports) + "p";
        const std::string path = fuzz::InputFile(data, size, name);
        fuzz::Read([&] { ReadTouchstoneNetwork(path, ports, 5001); });
        fuzz::Read([&] { ReadTouchstone(path, ports); });
        fuzz::Read([&] { ReadTouchstone(path, ports, 'Z'); });
        fuzz::Read([&] { TouchstonePortCount(path); });
        if (ports <= 2) {
            TouchstoneNetwork t;
            std::string message;
            fuzz::Read([&] { ReadTouchstoneFor(path, 2, 100, t, message); });
            auto m = std::make_unique<SParamMatrix>();
            fuzz::Read([&] { m->ReadTouchstone(path); });
        }
    }
    const std::string many = fuzz::InputFile(data, size, "net.s12p");
    fuzz::Read([&] { ReadTouchstoneNetwork(many, 12, 50); });
    const std::string table = fuzz::InputFile(data, size, "S21_amp.txt");
    fuzz::Read([&] { ReadSimuFileTxt(table); });
    for (int nbS : {1, 4}) {
        SParamSet s;
        fuzz::Read([&] { ReadSimuFileRaw(table, nbS, s); });
    }
    return 0;
}
