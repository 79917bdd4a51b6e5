// IBIS component files: the text decoded into the component tables and laid out,
// as it is and after a family that lays its pins out by grid names.
#include "fuzz_entries.h"
#include "fuzz_support.h"

#include "ibis/reader/ibis_reader.h"
#include "util/file_io.h"

int FuzzIbisFiles(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::Text(data, size);
    for (const std::string& t : {text, "[Package Model] bga\n" + text}) {
        IbisDocument doc;
        fuzz::Read([&] {
            ResetIbisData(doc);
            doc.Lines = SplitTextLines(t);
            LoadIbis(doc);
        });
    }
    return 0;
}
