// Measurement series of the ageing expert: the input as the first file of a
// before-ageing and of an after-ageing series, read with the header length
// its first lines give, then both merged into a third series.
#include "fuzz_entries.h"
#include "fuzz_support.h"

#include "ageing/ageing_import.h"
#include "util/file_io.h"

#include <algorithm>

int FuzzAgeingSeries(const std::uint8_t* data, std::size_t size) {
    const std::string before = fuzz::InputFile(data, size, "before1.txt");
    const std::string after = fuzz::InputFile(data, size, "after1.txt");
    const std::string text = fuzz::Text(data, size);
    int header = 1;
    fuzz::Read([&] { header = std::max(1, DetectHeaderLength(TextLines(text).Views())); });
    AgeingSets sets;
    sets.BeforeFile = before;
    sets.AfterFile = after;
    fuzz::Read([&] {
        ImportBeforeSeries(sets, std::to_string(header));
        ImportAfterSeries(sets);
        sets.PointCount();
        RawCurvesText(sets);
    });
    fuzz::Read([&] { MergeSeries(before, after, SeriesDirectory(before), "merged"); });
    return 0;
}
