#pragma once
// A measured Touchstone file turned into the impedance of the component under
// test, by its measurement set-up: a one-port reflection, a device in series or
// in shunt between two ports, or a choke between four ports (common mode and
// differential mode). The file goes through the program's one Touchstone
// reader; its own reference impedance (the "R" of its option line) is the one
// the formulas use.
#include "passives/model/passive_model.h"

#include <array>
#include <string>
#include <vector>

enum class PassiveMeasSetup : std::uint8_t { OnePort = 0, Series = 1, Shunt = 2, FourPort = 3 };

struct PassiveMeasRequest {
    std::string FileName;
    PassiveMeasSetup Setup = PassiveMeasSetup::OnePort;
    // The transmission term of a two-port set-up: 1 for S12, 2 for S21.
    int TransmissionTerm = 1;
    // The four-port positions: the two "+" terminals (input 1 and 2) and the two
    // output ports, each 1 to 4.
    std::array<int, 4> Ports{1, 2, 3, 4};
};

// What the file held, for the window's read-only fields.
struct PassiveMeasFile {
    std::string HeaderLine;
    int NbFreq = 0;
    int NbPort = 0;
    std::vector<std::string> CommentLines;
};

enum class PassiveMeasResult : std::uint8_t {
    Read,             // the grid and the impedance (for a suitable port count) are in the model
    Missing,          // no such file
    NotTouchstone,    // the kind is not s1p, s2p, s4p (or txt)
    TextTable,        // a ".txt" name: nothing is read
    DuplicatePorts,   // two of the four-port positions are equal; Meas_loaded is cleared
};

// The kind of a measurement name: the last three characters upper-cased ("S2P"),
// empty for a name of four characters or fewer.
std::string PassiveMeasKind(const std::string& fileName);

// What a read of the name would give before any data is read: Read for an
// existing file of a Touchstone kind read here (s1p, s2p, s4p).
PassiveMeasResult CheckPassiveMeasName(const std::string& fileName);

// Reads the file into the model (after the checks of CheckPassiveMeasName): the frequency grid and its angular
// frequencies, Meas_loaded, Zmes (and Zmes_dm for four ports) and their moduli.
// The four-port texts Port1A, Port1B, Port2A, Port2B take the positions first.
PassiveMeasResult ReadPassiveMeasurement(Passive& p, const PassiveMeasRequest& r, PassiveMeasFile& file);
