#pragma once
// Fills a row of the "Parametric analysis" window as a user does: ticks it,
// chooses the entry, the parameter and the sweep type, and types the values.
#include "testkit/testkit.h"

#include "spice/D_Parametric.h"

#include <string>

inline void SetRow(TFormParam& f, int n, const std::string& entry, const std::string& param, int type,
                   const std::string& start, const std::string& stop, const std::string& sweep) {
    testkit::Click(f.CheckBoxEnable[n]);
    f.ComboBoxCompo[n]->UserSelect(f.ComboBoxCompo[n]->Items().IndexOf(entry));
    f.ComboBoxParam[n]->SetItemIndex(f.ComboBoxParam[n]->Items().IndexOf(param));
    f.ComboBoxSweepType[n]->UserSelect(type);
    testkit::ReplaceText(f.EditStart[n], start);
    testkit::ReplaceText(f.EditStop[n], stop);
    testkit::ReplaceText(f.EditSweep[n], sweep);
}
