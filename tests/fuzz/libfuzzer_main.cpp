// The libFuzzer program of one family: RUDEVI_FUZZ_FAMILY names it, as in
// FuzzFamilies.
#include "fuzz_entries.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto entry = [] {
        for (const FuzzFamily& f : FuzzFamilies)
            if (std::string_view(f.Name) == RUDEVI_FUZZ_FAMILY) return f.Entry;
        std::abort();  // a program built for no family
    }();
    return entry(data, size);
}
