// Result tables and raw files: the print tables (transient, AC, parametric
// sweep), the LTspice raw files, the run's judgement of its log and tables,
// the FFT window's loading in each mode and the viewers' own readings.
#include "fuzz_entries.h"
#include "fuzz_support.h"

#include "simresults/ac_file.h"
#include "simresults/printed_columns.h"
#include "simresults/result_readers.h"
#include "spectrum/fft/fft_loading.h"
#include "spice/run/simulation_outcome.h"
#include "util/file_io.h"
#include "viewers/eye_model.h"
#include "viewers/ivt_model.h"


int FuzzResultFiles(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::Text(data, size);
    const std::string txt = fuzz::InputFile(data, size, "run.txt");
    const std::string raw = fuzz::InputFile(data, size, "run.raw");
    fuzz::Read([&] { ReadTranTxtSimuFile(txt); });
    fuzz::Read([&] { ReadTranTxtSimuFile(txt, SpectrumToolOptions()); });
    fuzz::Read([&] { ReadTranRawSimuFile(raw); });
    fuzz::Read([&] { ReadResultFile(raw); });
    fuzz::Read([&] { ReadSweepTxtSimuFile(txt, {16, 1000}); });
    fuzz::Read([&] { ReadACTxtSimuFile(txt); });
    fuzz::Read([&] { ReadACTxtSimuFile(txt, {2, 1 << 30, true}); });
    fuzz::Read([&] { ReadACRawSimuFile(raw); });
    fuzz::Read([&] { ParsePrintedTable(text); });
    fuzz::Read([&] { RawFileRows(text); });
    fuzz::Read([&] { LogErrorLines(text); });
    fuzz::Read([&] { NetlistPrintCommands(SplitTextLines(text)); });
    fuzz::Read([&] { ReadIVtFile(txt); });
    fuzz::Read([&] { ReadEyeSamples(txt, {"1", "2", "0"}); });
    fuzz::Read([&] { ReadFileTimeStep(txt); });
    FftData& d = fuzz::SharedFftData();
    for (const FFTdisplayType mode : {modeFFT, modeVofT, modeZ, modedBmAC}) {
        d.displayMode = mode;
        fuzz::Read([&] { LoadDataFromFile(d, {txt, "0", 2, true}); });
    }
    return 0;
}
