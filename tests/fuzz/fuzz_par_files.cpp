// .par files: the parametric sweep's profile as the sweep window and the
// parametric results window read it, the rows computed as the window would.
#include "fuzz_entries.h"
#include "fuzz_support.h"

#include "spice/parametric/parametric_values.h"
#include "util/eng_number.h"
#include "viewers/parametric_model.h"

int FuzzParFiles(const std::uint8_t* data, std::size_t size) {
    const std::string par = fuzz::InputFile(data, size, "run.par");
    ParReader reader;
    reader.onRow = [](int k, const ParRow& row) {
        fuzz::Read([&] {
            const double start = ParseEngValue(row.start), stop = ParseEngValue(row.stop);
            const double sweep = ParseEngValue(row.sweep);
            if (SweepRowFault(k, row.sweepType, start, stop, sweep).empty()) {
                ParamType p;
                p.sweep_type = row.sweepType;
                p.start = start;
                p.stop = stop;
                p.sweep = sweep;
                ComputeSweepValues(p);
            }
        });
    };
    fuzz::Read([&] { ReadParFile(par, reader); });
    fuzz::Read([&] {
        // The results window then looks up the combination of each parameter's first value.
        const ParSweepFile f = ReadViewerParFile(par);
        std::vector<std::string> chosen;
        for (const ViewerParam& p : f.Params) chosen.push_back(p.Values.empty() ? std::string() : p.Values.front());
        FindCombination(f, chosen);
        CurveLegend("v(1)", f, chosen);
    });
    fuzz::ResetState();
    return 0;
}
