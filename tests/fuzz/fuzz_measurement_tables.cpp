// .tab, .tran and measurement tables: the tabulated measurement, the measured
// waveform, the emission window's spectrum table and every measurement kind
// of the FFT window (its waveform resampled on 0.1 ns).
#include "fuzz_entries.h"
#include "fuzz_support.h"

#include "simresults/result_readers.h"
#include "spectrum/emission/spectrum_table.h"
#include "spectrum/fft/fft_measurement.h"


int FuzzMeasurementTables(const std::uint8_t* data, std::size_t size) {
    const std::string tab = fuzz::InputFile(data, size, "meas.tab");
    const std::string tran = fuzz::InputFile(data, size, "meas.tran");
    fuzz::Read([&] { ReadTabFile(tab, {5, 200000}); });
    fuzz::Read([&] { ReadTranFile(tran); });
    fuzz::Read([&] { ReadResultFile(tran); });
    fuzz::Read([&] {
        SpectrumTable table;
        ReadSpectrumTabFile(tab, table);
    });
    FftData& d = fuzz::SharedFftData();
    for (int kind = mkTab; kind <= mkAny; ++kind) fuzz::Read([&] { ReadMeasurementFile(d, tran, kind); });
    return 0;
}
