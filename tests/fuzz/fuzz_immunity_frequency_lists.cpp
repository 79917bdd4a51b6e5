// Frequency lists of the radiated-immunity tool: the input as a list file, and
// its first lines as the fields of a logarithmic plan.
#include "fuzz_entries.h"
#include "fuzz_support.h"

#include "radiated/immunity/ri_freq_plan.h"
#include "util/file_io.h"

#include <memory>

int FuzzImmunityFrequencyLists(const std::uint8_t* data, std::size_t size) {
    const auto s = std::make_unique<RIState>();
    const RIOutput out;
    RIPlanFields fields;
    fields.ListFile = fuzz::InputFile(data, size, "list.txt");
    fuzz::Read([&] { readFreqList(*s, fields.ListFile, out); });
    const std::vector<std::string> lines = SplitTextLines(fuzz::Text(data, size));
    const auto field = [&lines](std::size_t i) { return i < lines.size() ? lines[i] : std::string(); };
    fields.Fmin = field(0);
    fields.Fmax = field(1);
    fields.NbF = field(2);
    s->RIFreqMode = "Log";
    fuzz::Read([&] { SetCalculFreq(*s, fields, out); });
    return 0;
}
