/*
 * Builds and drives the cable window. Five grouped speed buttons each select a cable kind, its tab
 * of dimension fields and the line type. The constructor lays out the buttons and wires their
 * clicks from one table of member pointers, so each button stays paired with its tab and kind. A
 * click hides the other tabs and reruns sbApplyClick. UpdateOptions refills every field from the
 * shared CableState before each showing, and ReadGeometry passes only the pressed kind's fields,
 * with their ranges, into the field chain.
 */
#include "interconnect/lines/D_Cable.h"

#include "interconnect/lines/interco_listing.h"
#include "platform/form_builder.h"
#include "util/global_state.h"

namespace {

// The single CableState behind Cable(); the callback given to GlobalStateReset puts the defaults
// back.
CableState cable;
const GlobalStateReset cableReset([] { cable = CableState{}; });

// Shows metres as millimetres with three decimals: 5e-4 becomes "0.500".
std::string Mm3(double metres) { return FixedWD(metres * 1e3, 4, 3); }

}  // namespace

CableState& Cable() { return cable; }

TFormCable::TFormCable() : LineToolForm("FormCable", "PaintBoxCable") {
    plat::FormBuilder b(this);
    // One row per cable kind: its button member, object name, caption, tab member and the LineName
    // it selects. The same table later wires the clicks.
    const struct {
        plat::SpeedButton* TFormCable::*Button;
        const char* Name;
        const char* Caption;
        plat::TabSheet* TFormCable::*Page;
        LineName Kind;
    } buttons[] = {
        {&TFormCable::sbBif, "sbBif", "Bifilar cable", &TFormCable::TabBifilar, Bifilar},
        {&TFormCable::sbWire, "sbWire", "Wire above ground", &TFormCable::TabWireAboveGnd, WireAboveGnd},
        {&TFormCable::sbCoax, "sbCoax", "Coaxial cable", &TFormCable::TabCoax, Coaxial},
        {&TFormCable::sbBifAboveGnd, "sbBifAboveGnd", "Bifilar cable above gnd", &TFormCable::TabBifAboveGnd,
         BifilarGnd},
        {&TFormCable::sbShieldedPair, "sbShieldedPair", "Shielded pair", &TFormCable::TabShieldedPair,
         ShieldedPair},
    };
    for (std::size_t k = 0; k < std::size(buttons); ++k) {
        const auto& c = buttons[k];
        // Three buttons per row, spaced 158 apart: k = 4 lands at x 166, y 36.
        const int x = 8 + static_cast<int>(k % 3) * 158, y = 8 + static_cast<int>(k / 3) * 28;
        this->*c.Button = b.AddSpeedButton(c.Name, c.Caption, {x, y, 154, 26});
        (this->*c.Button)->SetGroupIndex(1);
    }

    PageCable = b.Add<plat::PageControl>("PageCable", {8, 70, 472, 232});
    int row = 0;
    // Creates a tab, points the builder at it so the fields that follow land on it, and restarts
    // the row count. name + 3 drops "Tab", so "TabCoax" gets the picture "ImageCoax".
    const auto page = [&](const char* name, const char* caption, LineName kind) {
        auto* t = new plat::TabSheet(PageCable, name, caption);
        b.On(t);
        b.AddLabel(std::string(name) + "Title", "Cable Dimensions", {6, 6, 200, 18});
        AddCrossSection(t, std::string("Image") + (name + 3), kind, 300, 8, 160, 190);
        row = 0;
        return t;
    };
    // Adds a row 30 units below the previous one, with a caption and a unit label. name.substr(4)
    // drops "Edit", so "EditBifSep" gives "LabelBifSep" and "LabelUnitBifSep".
    const auto field = [&](const std::string& caption, const std::string& name, const char* unit) {
        const int y = 30 + row++ * 30;
        plat::Edit* e = b.AddLabelledEdit("Label" + name.substr(4), caption, 6, name, {180, y, 80, 24});
        b.AddLabel("LabelUnit" + name.substr(4), unit, {266, y + 4, 24, 18});
        return e;
    };
    // Each field call lands on the page created just before it, so these lines cannot move across
    // page calls.
    TabBifilar = page("TabBifilar", "Bifilar Cable", Bifilar);
    EditBifDiam = field("Wire diameter (d)", "EditBifDiam", "mm");
    EditBifSep = field("Separation (s)", "EditBifSep", "mm");
    EditBifLength = field("Length (L)", "EditBifLength", "m");
    EditBifCoating = field("Dielec. coating diameter", "EditBifCoating", "mm");
    TabWireAboveGnd = page("TabWireAboveGnd", "Wire above ground", WireAboveGnd);
    EditWireDiam = field("Wire diameter (d)", "EditWireDiam", "mm");
    EditWireHeight = field("Center height (h)", "EditWireHeight", "mm");
    EditWireLength = field("Length (L)", "EditWireLength", "m");
    TabCoax = page("TabCoax", "Coaxial Cable", Coaxial);
    EditCoaxInDiam = field("Inner diameter (d)", "EditCoaxInDiam", "mm");
    EditCoaxInsulDiam = field("Insulator diameter (D1)", "EditCoaxInsulDiam", "mm");
    EditCoaxOutDiam = field("Outer diameter (D2)", "EditCoaxOutDiam", "mm");
    EditCoaxLength = field("Length (L)", "EditCoaxLength", "m");
    TabBifAboveGnd = page("TabBifAboveGnd", "Bifilar Cable above Ground Plane", BifilarGnd);
    EditBifGndDiam = field("Wire diameter (d)", "EditBifGndDiam", "mm");
    EditBifGndSep = field("Separation (s)", "EditBifGndSep", "mm");
    EditBifGndHeight = field("Height above Gnd (h)", "EditBifGndHeight", "mm");
    EditBifGndLength = field("Length (L)", "EditBifGndLength", "m");
    EditBifGndCoating = field("Dielec. coating diameter", "EditBifGndCoating", "mm");
    TabShieldedPair = page("TabShieldedPair", "Shielded Pair", ShieldedPair);
    EditShieldedWireDiameter = field("Wire diameter (d)", "EditShieldedWireDiameter", "mm");
    EditShieldedInsulDiam = field("Insulator diameter (D1)", "EditShieldedInsulDiam", "mm");
    EditShieldOutDiam = field("Outer diameter (D2)", "EditShieldOutDiam", "mm");
    EditShieldSep = field("Separation (s)", "EditShieldSep", "mm");
    EditShieldLEngth = field("Length (L)", "EditShieldLEngth", "m");
    // The coating diameters are shown but never read.
    EditBifCoating->SetText("4");
    EditBifGndCoating->SetText("4");
    // Each click handler gets copies of the tab member pointer and the kind, and resolves the tab
    // only when clicked.
    for (const auto& c : buttons) {
        plat::TabSheet* TFormCable::*p = c.Page;
        const LineName kind = c.Kind;
        (this->*c.Button)->OnClick = [this, p, kind] { CableClick(this->*p, kind); };
    }

    // Returns the builder to the form itself. The materials section starts at 310, below the tabs,
    // and the model options go 8 units below however tall BuildMaterials made the materials
    // section.
    b.On(this);
    const int y = 310 + BuildMaterials(b, 8, 310) + 8;
    BuildModelOptions(b, 8, y);
}

void TFormCable::StoreEpsr(double epsr) { cable.Epsr = epsr; }
// The window keeps conductivity, so a resistivity of 1.72e-8 ohm m is stored as about 5.81e7 S/m.
void TFormCable::StoreResist(double resist) { cable.Cond = 1 / resist; }

void TFormCable::CableClick(plat::TabSheet* page, LineName kind) {
    // Only the chosen tab stays visible and becomes active. The line type changes only when a line
    // exists, and then sbApplyClick runs.
    for (plat::TabSheet* t : {TabBifilar, TabWireAboveGnd, TabCoax, TabBifAboveGnd, TabShieldedPair})
        t->SetTabVisible(t == page);
    PageCable->SetActivePage(page);
    if (line_) line_->LineType = kind;
    sbApplyClick();
}

// The window always reopens on the bifilar cable, whatever kind was chosen last.
void TFormCable::UpdateOptions() {
    ResetShared(Bifilar);
    sbBif->SetDown(true);
    for (plat::TabSheet* t : {TabBifilar, TabWireAboveGnd, TabCoax, TabBifAboveGnd, TabShieldedPair})
        t->SetTabVisible(t == TabBifilar);
    PageCable->SetActivePage(TabBifilar);
    const CableState& d = cable;
    // A single CableState value fills the matching field of every kind: the wire diameter appears
    // on four tabs, and the spacing and height on two tabs each.
    for (plat::Edit* e : {EditBifDiam, EditWireDiam, EditCoaxInDiam, EditBifGndDiam}) e->SetText(Mm3(d.WireDiam));
    for (plat::Edit* e : {EditBifSep, EditBifGndSep}) e->SetText(Mm3(d.Spacing));
    for (plat::Edit* e : {EditWireHeight, EditBifGndHeight}) e->SetText(Mm3(d.Height));
    EditCoaxInsulDiam->SetText(Mm3(d.CoaxInsulDiam));
    EditCoaxOutDiam->SetText(Mm3(d.CoaxOuterDiam));
    for (plat::Edit* e : {EditBifLength, EditWireLength, EditCoaxLength, EditBifGndLength})
        e->SetText(FixedWD(d.Length, 4, 3));
    // The shielded pair's defaults are fixed here, in the fields' units, and are not taken from
    // CableState.
    const std::pair<plat::Edit*, double> shielded[] = {{EditShieldedWireDiameter, 0.5},
                                                       {EditShieldedInsulDiam, 2.7},
                                                       {EditShieldOutDiam, 3.0},
                                                       {EditShieldSep, 1.0},
                                                       {EditShieldLEngth, 1.0}};
    for (const auto& [e, v] : shielded) e->SetText(FixedWD(v, 4, 3));
    ShowEpsr(d.Epsr);
    EditTan->SetText(FixedWD(d.LossTan, 4, 3));
    // Conductivity is shown in MS/m and frequency in GHz: 5.8e7 S/m shows as 58.00 and 1e8 Hz as
    // 0.10.
    EditCond->SetText(FixedWD(d.Cond * 1e-6, 4, 2));
    EditFreq->SetText(FixedWD(d.Freq * 1e-9, 4, 2));
    FinishRefresh();
}

// The pressed button decides which tab is read. The final else branch takes the shielded pair, and
// also any state in which none of the first four buttons is down.
void TFormCable::ReadGeometry(FieldChain& c) {
    // Passed as the last argument to Dim only for the length fields, whose unit label is "m"; the
    // other fields carry "mm" labels.
    constexpr double metres = 1.0;
    if (sbBif->Down()) {
        // N carries the conductor count: 1 here and for the wire and coax, 2 for the bifilar cable
        // above ground and the shielded pair.
        c.Pass("N", 1);
        Dim(c, EditBifDiam, "Diam", 1e-6, 1e9);
        Dim(c, EditBifSep, "S", 1e-6, 1e9);
        Dim(c, EditBifLength, "Leng", 1e-6, 1e9, metres);
    } else if (sbWire->Down()) {
        c.Pass("N", 1);
        // The wire above ground reads its length first and uses lower bounds of 1e-4, where the
        // other kinds use 1e-6.
        Dim(c, EditWireLength, "Leng", 1e-4, 1e9, metres);
        Dim(c, EditWireDiam, "Diam", 1e-4, 1e9);
        Dim(c, EditWireHeight, "H", 1e-4, 1e9);
    } else if (sbCoax->Down()) {
        c.Pass("N", 1);
        Dim(c, EditCoaxInDiam, "InDiam", 1e-6, 1e9);
        Dim(c, EditCoaxInsulDiam, "InsuDiam", 1e-6, 1e9);
        Dim(c, EditCoaxOutDiam, "OutDiam", 1e-6, 1e9);
        Dim(c, EditCoaxLength, "Leng", 1e-6, 1e9, metres);
    } else if (sbBifAboveGnd->Down()) {
        c.Pass("N", 2);
        Dim(c, EditBifGndDiam, "Diam", 1e-6, 1e9);
        Dim(c, EditBifGndSep, "S", 1e-6, 1e9);
        Dim(c, EditBifGndHeight, "H", 1e-6, 1e9);
        Dim(c, EditBifGndLength, "Leng", 1e-6, 1e9, metres);
    } else {
        c.Pass("N", 2);
        Dim(c, EditShieldedWireDiameter, "Diam", 1e-6, 1e9);
        Dim(c, EditShieldedInsulDiam, "InsuDiam", 1e-6, 1e9);
        Dim(c, EditShieldOutDiam, "OutDiam", 1e-6, 1e9);
        Dim(c, EditShieldSep, "S", 1e-6, 1e9);
        Dim(c, EditShieldLEngth, "Leng", 1e-6, 1e9, metres);
    }
}

void TFormCable::WriteListing() {
    const LineName kind = line_->LineType;
    // Passing true adds the cable loss section to the listing of the current line type.
    ShowResultLines(LineListing(*line_, kind, CableListingForm(kind), true));
}
