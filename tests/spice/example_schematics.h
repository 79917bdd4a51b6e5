#pragma once
// The example schematics shipped in data/ (laid into the working folder by the
// run command) so that a new user's first simulation is one Open away. Each is
// drawn by the program's own editing logic and saved by its schematic writer.
#include "rc_schematic.h"

#include <vector>

namespace examples {

struct Example {
    const char* File;   // the name in data/
    void (*Draw)();     // draws it into the empty schematic
};

// An RC low-pass with a voltage probe on its output and a transient line: a 1 V
// step at 10 ns into a 10 ns time constant. The source's AC amplitude is 1 V, so
// that an AC line added to the drawing gives the frequency response at once.
inline void RcLowPass() {
    rc::DrawRcLowPass("1k", "10p", ".tran 0.1n 60n");
    rc::MakeStepSource(1);
    Sch().Symbols[1].Props[2] = "1";
    std::int32_t err = 0;
    AddText(0, -40, "RC low-pass: 1 V step at 10 ns, R1 1k, C1 10p", err);
}

inline const std::vector<Example>& All() {
    static const std::vector<Example> all = {{"rc_lowpass.sch", RcLowPass}};
    return all;
}

}  // namespace examples
