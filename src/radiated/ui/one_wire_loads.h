#pragma once
// The load editor of a single-wire line, shared by the radiated-immunity and
// the radiated-emission windows: for each end a list of the thirteen load
// kinds and the six values Rs, Ls, Cs, Rp, Lp, Cp, the values a kind does not
// use disabled.
#include "platform/controls.h"
#include "platform/form_builder.h"

#include <string>

class OneWireLoadEditor {
public:
    // Builds both ends on the builder's current parent, end 1 at (x, y) and
    // end 2 346 pixels to its right.
    void Build(plat::FormBuilder& b, int x, int y);
    // Enables the fields the kind chosen for end NumLoad (1 or 2) uses.
    void UpdateLoadDisplay(int NumLoad);
    // Both ends on "R" with Rs 50, Rp 1000 and 10 for the others.
    void SetDefaults();
    // The chosen kinds and the texts of the values, as the line transfer reads them.
    void Read(int index[2], std::string values[2][6]) const;

    plat::ComboBox* Combo[2]{};
    plat::Edit* Fields[2][6]{};
};
