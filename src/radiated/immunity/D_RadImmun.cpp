/*
 * Builds and runs the radiated immunity window: line cross-section tabs with material presets,
 * disturbance tabs, coupling model and frequency sweep controls, load entry and a plot. Settings
 * and results live in the shared RadImmun() state, and UpdateOptions must run before any
 * computation, because it resets that state to defaults and creates both the graph and the
 * rlcgLine that sbComputeClick and the save require. A computation reads every field text into
 * RIFields, rejects unusable fields, runs Launch_RI_Computation with status and cancel callbacks,
 * and plots the magnitudes when it finishes. Closing during a run only sets flags, and the pending
 * close is carried out when the run ends; Release frees the graph and line once per opening.
 */
#include "radiated/immunity/D_RadImmun.h"

#include "interconnect/lines/D_LineTool.h"
#include "interconnect/lines/interco_listing.h"
#include "plot/Graph2D.h"
#include "plot/ui/D_Graph2D.h"
#include "radiated/immunity/ri_result_file.h"
#include "radiated/ui/one_wire_loads.h"
#include "radiated/ui/plot_buttons.h"
#include "plot/ui/frequency_plot_kit.h"
#include "platform/form_builder.h"
#include "util/eng_number.h"
#include "util/field_reader.h"
#include "util/ui_port.h"

namespace {

// Exclusive groups of the preset buttons.
enum Group { DielectricGroup = 1, MetalGroup = 2 };

// A preset button: its control name, its caption and the value it applies, either a relative
// permittivity or a resistivity in ohm·m.
struct Preset {
    const char* Name;
    const char* Caption;
    double Value;
};
constexpr Preset kDielectrics[] = {{"sbAir", "Air", 1.0},  {"sbFr4", "FR4", 4.5},   {"sbPtfe", "PTFE", 2.2},
                                   {"sbSi3N4", "Si3N4", 7}, {"sbSiO2", "SiO2", 4.0}};
constexpr Preset kMetals[] = {
    {"sbCu", "Copper", 1.72e-8}, {"sbAl", "Alu", 2.77e-8}, {"sbAu", "Gold", 2.2e-8}, {"sbTu", "Tungst", 5.3e-8}};

// The order of these entries sets the disturbance index 0 to 5 used by ShowDisturbanceKind,
// RIDisturbance and PlotResults, where 3 is the far-field parametric case; 4 and 5 share one tab.
const char* const kDistItems[] = {"Far-field (plane wave)", "Near-field (magnetic)", "Near-field (electric)",
                                  "Far-field parametric",   "NF mag. parametric",    "NF elec. parametric"};
constexpr const char* kSimu = "Simu";

std::string Mm3(double v) { return FixedWD(v, 4, 3); }
std::string Fix2(double v) { return FixedWD(v, 4, 2); }

}  // namespace

// The builders create the controls in a fixed order. The graph itself is not made here;
// UpdateOptions creates it, so side_ starts with nothing attached.
TFormRI::TFormRI() : Form(nullptr, "FormRI") {
    SetCaption("Radiated immunity");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(1200, 764);
    StatusRI = new plat::StatusBar(this, "StatusRI");
    StatusRI->SetAlign(plat::Align::Bottom);
    StatusRI->SetHeight(22);
    StatusRI->AddPanel(1200);
    BuildLine();
    BuildDisturbance();
    BuildModel();
    BuildLoads();

    plat::FormBuilder b(this);
    PaintBoxRI = b.Add<plat::PaintBox>("PaintBoxRI", {490, 206, 702, 460});
    PaintBoxRI->SetColor(plat::clWhite);
    side_ = std::make_unique<D_Graph2D>(*PaintBoxRI);
    sbCompute = b.AddSpeedButton("sbCompute", "Compute", {490, 704, 110, 30}, [this] { sbComputeClick(); });
    sbClose = b.AddSpeedButton("sbClose", "Close", {1082, 704, 110, 30}, [this] { sbCloseClick(); });
    sbSaveResults =
        b.AddSpeedButton("sbSaveResults", "Save Results", {606, 704, 110, 30}, [this] { sbSaveResultsClick(); });
    SaveDialogRI.DefaultExt = "*.txt";
    SaveDialogRI.FileName = "*.txt";
    SaveDialogRI.Filter = "Text File (*.txt)|*.txt";
    BuildPlotControls();
    // Closing while a computation runs stops it first; the window closes after.
    OnCloseQuery = [this](bool& canClose) {
        // With no computation running, canClose is left as it came and the window closes normally.
        if (!running_) return;
        canClose = false;
        // closeAsked_ makes the Finish guard in sbComputeClick call sbCloseClick once the run has
        // stopped.
        stopAsked_ = closeAsked_ = true;
    };
    // Release is guarded by RIClosed, so the call that follows sbCloseClick's own Release returns
    // at once.
    OnClose = [this](plat::CloseAction&) { Release(); };
}

TFormRI::~TFormRI() {
    // The focus leaves the load grid while Qt deletes the controls, after this
    // window is gone: its handlers must not run then.
    StringGridLoad->OnExit = {};
    ComboBoxLoadTwoWires->OnEnter = {};
    // The drawing side drops any graph it still points to before the members are destroyed.
    side_->Attach(nullptr);
}

// The four tabs are added in the order Microstrip, Bifilar, WireAboveGnd, BifilarGnd, which
// PageWireChange relies on to map the active page index to a line kind.
void TFormRI::BuildLine() {
    plat::FormBuilder b(this);
    PageWire = b.Add<plat::PageControl>("PageWire", {8, 8, 470, 182});
    PageWire->OnChange = [this] { PageWireChange(); };
    int row = 0;
    // Each tab becomes the builder's target, gets its cross-section image and resets row, so its
    // first field is placed at the top.
    const auto tab = [&](const char* name, const char* caption, LineName kind, const char* image) {
        auto* t = new plat::TabSheet(PageWire, name, caption);
        b.On(t);
        AddCrossSection(t, image, kind, 300, 6, 156, 136);
        row = 0;
        return t;
    };
    const auto field = [&](const std::string& caption, const std::string& name) {
        // The fields are stacked 30 px apart, so the third field of a tab (row 2) lands at y = 68.
        const int y = 8 + row++ * 30;
        // substr(4) drops the "Edit" prefix, so "EditWmicro" gets the label "LabelWmicro" and the
        // unit label "LabelUnitWmicro"; every field on these tabs is in mm.
        plat::Edit* e = b.AddLabelledEdit("Label" + name.substr(4), caption, 6, name, {130, y, 80, 24});
        b.AddLabel("LabelUnit" + name.substr(4), "mm", {216, y + 4, 30, 18});
        return e;
    };
    TabMicrostrip = tab("TabMicrostrip", "Microstrip", Microstrip, "ImageMicrostrip");
    EditWmicro = field("Width (w): ", "EditWmicro");
    EditTmicro = field("Thickness (t): ", "EditTmicro");
    EditHmicro = field("Heigth (h): ", "EditHmicro");
    EditLMicro = field("Length (L):", "EditLMicro");
    b.AddLabel("LabelGndMicro", "Ground plane on z = 0.", {6, 128, 200, 18});
    TabBifilar = tab("TabBifilar", "Bifilar pair", Bifilar, "ImageBifilar");
    EditdBif = field("Diameter (d): ", "EditdBif");
    EditsBif = field("Separation (s): ", "EditsBif");
    EditLbif = field("Length (L):", "EditLbif");
    TabWireAboveGnd = tab("TabWireAboveGnd", "Wire above gnd", WireAboveGnd, "ImageWireAboveGnd");
    EditdWire = field("Diameter (d): ", "EditdWire");
    EdithWire = field("Height (h): ", "EdithWire");
    EditLwire = field("Length (L):", "EditLwire");
    TabBifAboveGnd = tab("TabBifAboveGnd", "Bifilar cable above gnd", BifilarGnd, "ImageBifAboveGnd");
    EditdBifGnd = field("Diameter (d): ", "EditdBifGnd");
    EditHBifGnd = field("Height (h): ", "EditHBifGnd");
    EditSBifGnd = field("Separation (s): ", "EditSBifGnd");
    EditLBifGnd = field("Length (L):", "EditLBifGnd");

    // Later controls go on the form itself rather than on the last tab built.
    b.On(this);
    // Each preset row starts at x = 150 with buttons 64 px apart. The group index makes the
    // buttons of one row exclusive, and click is a member pointer that is called with the button's
    // value.
    const auto presets = [&](const char* caption, const auto& list, Group group, int y, auto click) {
        b.AddLabel(std::string("Label") + caption, caption, {8, y + 4, 140, 18});
        std::vector<plat::SpeedButton*> buttons;
        int x = 150;
        for (const Preset& p : list) {
            const double v = p.Value;
            // v is captured by value, so each button keeps its own preset value after the loop
            // moves on.
            auto* s = b.AddSpeedButton(p.Name, p.Caption, {x, y, 62, 24}, [this, v, click] { (this->*click)(v); });
            s->SetGroupIndex(group);
            buttons.push_back(s);
            x += 64;
        }
        return buttons;
    };
    const auto d = presets("Dielectric Properties:", kDielectrics, DielectricGroup, 198, &TFormRI::SetDielectricPreset);
    // The returned buttons follow the order of kDielectrics, and likewise for kMetals below.
    sbAir = d[0], sbFr4 = d[1], sbPtfe = d[2], sbSi3N4 = d[3], sbSiO2 = d[4];
    const auto m = presets("Metal Properties:", kMetals, MetalGroup, 226, &TFormRI::SetMetalPreset);
    sbCu = m[0], sbAl = m[1], sbAu = m[2], sbTu = m[3];
    EditEpsr = b.AddLabelledEdit("LabelEpsr", "Dielectic perm:", 8, "EditEpsr", {150, 256, 70, 24});
    EditTan = b.AddLabelledEdit("LabelTan", "Loss Tangent:", 250, "EditTan", {360, 256, 70, 24});
    EditCond = b.AddLabelledEdit("LabelCond", "Conductivity (MS/m):", 8, "EditCond", {150, 284, 70, 24});
}

void TFormRI::BuildDisturbance() {
    plat::FormBuilder b(this);
    b.AddLabel("LabelSelDist", "Disturbance type", {8, 322, 140, 18});
    ComboBoxSelDist = b.Add<plat::ComboBox>("ComboBoxSelDist", {150, 318, 220, 24});
    ComboBoxSelDist->SetStyle(plat::ComboStyle::DropDownList);
    for (const char* item : kDistItems) ComboBoxSelDist->Items().Add(item);
    ComboBoxSelDist->OnChange = [this] { ComboBoxSelDistChange(); };
    PageDist = b.Add<plat::PageControl>("PageDist", {8, 348, 470, 222});

    // Builds a row of three edits for x, y and z, 76 px apart, under one label whose name comes
    // from the x edit's name.
    const auto pos = [&](const std::string& caption, const char* x, const char* y, const char* z, int top) {
        b.AddLabel(std::string("LabelPos") + x, caption, {6, top + 4, 120, 18});
        plat::Edit* e[3];
        const char* names[3] = {x, y, z};
        for (int k = 0; k < 3; ++k) e[k] = b.AddEdit(names[k], {150 + k * 76, top, 70, 24});
        return std::array<plat::Edit*, 3>{e[0], e[1], e[2]};
    };
    // name + 4 skips the "Edit" prefix, as in BuildLine; a unit label is added only when a unit is
    // given.
    const auto row = [&](const char* caption, const char* name, int y, const char* unit = "") {
        plat::Edit* e = b.AddLabelledEdit(std::string("Label") + (name + 4), caption, 6, name, {200, y, 90, 24});
        if (*unit) b.AddLabel(std::string("LabelUnit") + (name + 4), unit, {296, y + 4, 60, 18});
        return e;
    };

    TabPlaneWave = new plat::TabSheet(PageDist, "TabPlaneWave", "Plane wave");
    b.On(TabPlaneWave);
    EditAmplFF = row("E field amplitude: ", "EditAmplFF", 8, "V/m");
    EditZFF = row("Wave impedance: ", "EditZFF", 36, "ohms");
    EditAzimuth = row("Azimuth (0-360°)", "EditAzimuth", 64);
    EditIncl = row("Inclination (0-90°):", "EditIncl", 92);
    EditPolar = row("Polarization angle (0-360°):", "EditPolar", 120);

    // Fills out[0..5] with the moment, theta, phi, x, y and z edits, in that order, which the
    // assignments below unpack.
    const auto dipoleTab = [&](const char* name, const char* caption, const char* momentCaption,
                               const char* unit, const char* moment, const char* theta, const char* phi,
                               const char* x, const char* y, const char* z, plat::Edit** out) {
        auto* t = new plat::TabSheet(PageDist, name, caption);
        b.On(t);
        out[0] = row(momentCaption, moment, 8, unit);
        out[1] = row("Theta:", theta, 36, "°");
        out[2] = row("Phi:", phi, 64, "°");
        const auto p = pos("Position (mm)", x, y, z, 92);
        out[3] = p[0], out[4] = p[1], out[5] = p[2];
        return t;
    };
    plat::Edit* mag[6];
    TabNFMag = dipoleTab("TabNFMag", "Near-field (magnetic)", "Magnetic moment (I.dS):", "A.m²", "EditMagMoment",
                         "EditMagTheta", "EditMagPhi", "EditMx", "EditMy", "EditMz", mag);
    EditMagMoment = mag[0], EditMagTheta = mag[1], EditMagPhi = mag[2], EditMx = mag[3], EditMy = mag[4],
    EditMz = mag[5];
    plat::Edit* el[6];
    TabNFElec = dipoleTab("TabNFElec", "Near-field (electric)", "Electric moment (I.dl):", "A.m", "EditElecMoment",
                          "EditElecTheta", "EditElecPhi", "EditPx", "EditPy", "EditPz", el);
    EditElecMoment = el[0], EditElecTheta = el[1], EditElecPhi = el[2], EditPx = el[3], EditPy = el[4],
    EditPz = el[5];

    TabFFParam = new plat::TabSheet(PageDist, "TabFFParam", "Plane wave parametric");
    b.On(TabFFParam);
    EditAmplFFParam = b.AddLabelledEdit("LabelAmplFFParam", "E ampl. (V/m)", 6, "EditAmplFFParam", {100, 6, 70, 24});
    EditZFFParam = b.AddLabelledEdit("LabelZFFParam", "Z wave (ohms)", 190, "EditZFFParam", {290, 6, 70, 24});
    const char* heads[3] = {"Start", "Stop", "Step"};
    for (int k = 0; k < 3; ++k) b.AddLabel(std::string("LabelFFParam") + heads[k], heads[k], {150 + k * 76, 40, 70, 18});
    // The edits are named "Edit" + base + the column head, for example "EditAzimuthStart".
    const auto sweep = [&](const char* caption, const char* base, int y) {
        b.AddLabel(std::string("Label") + base, caption, {6, y + 4, 140, 18});
        std::array<plat::Edit*, 3> e{};
        for (int k = 0; k < 3; ++k) e[k] = b.AddEdit(std::string("Edit") + base + heads[k], {150 + k * 76, y, 70, 24});
        return e;
    };
    auto az = sweep("Azimuth (°)", "Azimuth", 60);
    EditAzimuthStart = az[0], EditAzimuthStop = az[1], EditAzimuthStep = az[2];
    auto in = sweep("Inclination (°)", "Incl", 88);
    EditInclStart = in[0], EditInclStop = in[1], EditInclStep = in[2];
    auto po = sweep("Polarization (°)", "Polar", 116);
    EditPolarStart = po[0], EditPolarStop = po[1], EditPolarStep = po[2];
    b.AddLabel("LabelLoadFFParam", "Load", {6, 152, 60, 18});
    ComboBoxLoadFFParam = b.Add<plat::ComboBox>("ComboBoxLoadFFParam", {150, 148, 100, 24});
    ComboBoxLoadFFParam->SetStyle(plat::ComboStyle::DropDownList);

    TabNFParam = new plat::TabSheet(PageDist, "TabNFParam", "NF mag. parametric");
    b.On(TabNFParam);
    LabelMomentParam = b.AddLabel("LabelMomentParam", "Magnetic moment (I.dS):", {6, 10, 170, 18});
    EditMomentParam = b.AddEdit("EditMomentParam", {180, 6, 80, 24});
    LabelUnitMomentParam = b.AddLabel("LabelUnitMomentParam", "A.m²", {266, 10, 50, 18});
    b.AddLabel("LabelNFAnglesParam", "Theta and Phi:", {6, 38, 170, 18});
    EditNFThetaParam = b.AddEdit("EditNFThetaParam", {180, 34, 60, 24});
    EditNFPhiParam = b.AddEdit("EditNFPhiParam", {246, 34, 60, 24});
    RadioGroupSweepNF = b.Add<plat::RadioGroup>("RadioGroupSweepNF", "Sweep type", {6, 62, 110, 120});
    for (const char* item : {"x", "y", "z", "xy"}) RadioGroupSweepNF->Items().Add(item);
    RadioGroupSweepNF->OnClick = [this] { RadioGroupSweepNFClick(); };
    const char* nfHeads[4] = {"Start(mm)", "Stop(mm)", "Step(mm)", "Def. pos.(mm)"};
    for (int k = 0; k < 4; ++k) b.AddLabel(std::string("LabelNFHead") + std::to_string(k), nfHeads[k], {124 + k * 84, 66, 84, 18});
    EditX0NF = b.AddEdit("EditX0NF", {124, 86, 76, 24});
    EditX1NF = b.AddEdit("EditX1NF", {208, 86, 76, 24});
    EditdXNF = b.AddEdit("EditdXNF", {292, 86, 76, 24});
    EditY0NF = b.AddEdit("EditY0NF", {124, 114, 76, 24});
    EditY1NF = b.AddEdit("EditY1NF", {208, 114, 76, 24});
    EditdYNF = b.AddEdit("EditdYNF", {292, 114, 76, 24});
    EditMxDef = b.AddEdit("EditMxDef", {376, 86, 76, 24});
    EditMyDef = b.AddEdit("EditMyDef", {376, 114, 76, 24});
    EditMzDef = b.AddEdit("EditMzDef", {376, 142, 76, 24});
    b.AddLabel("LabelLoadNFParam", "Load", {124, 160, 60, 18});
    ComboBoxLoadNFParam = b.Add<plat::ComboBox>("ComboBoxLoadNFParam", {180, 156, 100, 24});
    ComboBoxLoadNFParam->SetStyle(plat::ComboStyle::DropDownList);
    // Both parametric load lists offer the same two items; index 0 selects Load1.
    for (plat::ComboBox* c : {ComboBoxLoadFFParam, ComboBoxLoadNFParam}) {
        c->Items().Add("Load1");
        c->Items().Add("Load2");
    }
}

void TFormRI::BuildModel() {
    plat::FormBuilder b(this);
    b.AddLabel("LabelModel", "Field-to-line coupling model:", {8, 582, 200, 18});
    ComboBoxModel = b.Add<plat::ComboBox>("ComboBoxModel", {210, 578, 160, 24});
    ComboBoxModel->SetStyle(plat::ComboStyle::DropDownList);
    // List order maps to RIModel through ComboBoxModelChange: Low freq. gives 0, Worst-case gives
    // 2 and Exact (HF) gives 1.
    for (const char* item : {"Low freq. ", "Worst-case model", "Exact (HF)"}) ComboBoxModel->Items().Add(item);
    ComboBoxModel->OnChange = [this] { ComboBoxModelChange(); };
    RadioGroupFreqSweep = b.Add<plat::RadioGroup>("RadioGroupFreqSweep", "Frequency sweep", {8, 608, 136, 88});
    // The item order must match the modes table in RadioGroupFreqSweepClick.
    for (const char* item : {"Linear", "Logarithmic", "List"}) RadioGroupFreqSweep->Items().Add(item);
    RadioGroupFreqSweep->OnClick = [this] { RadioGroupFreqSweepClick(); };
    EditFmin = b.AddLabelledEdit("LabelFmin", "Min. freq. (MHz)", 152, "EditFmin", {270, 612, 76, 24});
    EditFmax = b.AddLabelledEdit("LabelFmax", "Max. freq. (MHz)", 152, "EditFmax", {270, 640, 76, 24});
    EditNbF = b.AddLabelledEdit("LabelNbF", "Nb of points", 152, "EditNbF", {270, 668, 76, 24});
    CheckBoxCancelEcoupl = b.AddCheck("CheckBoxCancelEcoupl", "Cancel E coupling", {354, 612, 130, 22});
    CheckBoxCancelHCoupl = b.AddCheck("CheckBoxCancelHCoupl", "Cancel H coupling", {354, 640, 130, 22});
    LabelFreqList = b.AddLabel("LabelFreqList", "List file:", {8, 708, 70, 18});
    auto [edit, button] = b.AddBrowseRow("EditFreqList", {80, 704, 360, 24}, "sbFreqList", {446, 704, 30, 24},
                                         [this] { sbFreqListClick(); });
    EditFreqList = edit;
    sbFreqList = button;
    OpenDialogRI.Filter = "Text File (*.txt)|*.txt";
}

// The single-wire page is built by the loads_ helper. Its Fields are indexed [load][k], with k
// running Rs, Ls, Cs, Rp, Lp, Cp, and the named edit pointers are copied from it.
void TFormRI::BuildLoads() {
    plat::FormBuilder b(this);
    PageControlLoad = b.Add<plat::PageControl>("PageControlLoad", {490, 8, 702, 190});
    TabLoadOneWire = new plat::TabSheet(PageControlLoad, "TabLoadOneWire", "Load");
    b.On(TabLoadOneWire);
    loads_.Build(b, 6, 8);
    ComboBoxLoad1 = loads_.Combo[0], ComboBoxLoad2 = loads_.Combo[1];
    const auto& lf = loads_.Fields;
    EditRs1 = lf[0][0], EditLs1 = lf[0][1], EditCs1 = lf[0][2];
    EditRp1 = lf[0][3], EditLp1 = lf[0][4], EditCp1 = lf[0][5];
    EditRs2 = lf[1][0], EditLs2 = lf[1][1], EditCs2 = lf[1][2];
    EditRp2 = lf[1][3], EditLp2 = lf[1][4], EditCp2 = lf[1][5];

    TabLoadTwoWire = new plat::TabSheet(PageControlLoad, "TabLoadTwoWire", "Load");
    b.On(TabLoadTwoWire);
    b.AddLabel("LabelLoadTwoWires", "Load #:", {6, 8, 60, 18});
    ComboBoxLoadTwoWires = b.Add<plat::ComboBox>("ComboBoxLoadTwoWires", {70, 4, 150, 24});
    ComboBoxLoadTwoWires->SetStyle(plat::ComboStyle::DropDownList);
    ComboBoxLoadTwoWires->Items().Add("Load 1 (x=-L/2)");
    ComboBoxLoadTwoWires->Items().Add("Load 2 (x=+L/2)");
    ComboBoxLoadTwoWires->OnChange = [this] { UpdateStringGridLoad(); };
    // Leaving the list for the grid, or the grid for anything else, stores the grid.
    ComboBoxLoadTwoWires->OnEnter = [this] { UpdateLoadTwoWiresValue(); };
    // Sized to show 8 columns of 78 px and 4 rows of 26 px; row 0 holds the column heads and
    // column 0 holds the element names.
    StringGridLoad = b.Add<plat::StringGrid>("StringGridLoad", {6, 36, 8 * 78 + 4, 4 * 26 + 4});
    StringGridLoad->SetColCount(8);
    StringGridLoad->SetRowCount(4);
    StringGridLoad->SetDefaultColWidth(78);
    StringGridLoad->SetDefaultRowHeight(26);
    StringGridLoad->SetOptions(plat::goEditing);
    StringGridLoad->OnExit = [this] { UpdateLoadTwoWiresValue(); };
    // Selecting a cell in the Type column opens the type menu through StringGridLoadSelectCell.
    StringGridLoad->OnSelectCell = [this](int c, int r, bool&) { StringGridLoadSelectCell(c, r); };
    PopupMenuLoad = new plat::PopupMenu(this, "PopupMenuLoad");
    const std::pair<const char*, ElectricLoadType> items[] = {
        {"R", res},         {"L", induc},       {"C", capa},        {"RCser", RC_ser},   {"RCpar", RC_par},
        {"RLser", RL_ser},  {"RLpar", RL_par},  {"LCser", LC_ser},  {"LCpar", LC_par},   {"RLCser", RLC_ser},
        {"RLCpar", RLC_par}};
    for (const auto& [caption, type] : items) {
        // The type is copied into a plain variable because, in C++17, a lambda cannot capture a
        // structured binding.
        const ElectricLoadType t = type;
        PopupMenuLoad->Add(caption, std::string("sel") + caption, [this, t] { SetSelectedType(t); });
    }
}

void TFormRI::SetDielectricPreset(double epsr) {
    // The preset is kept in the shared state, so UpdateOptions shows it again the next time the
    // window opens.
    RadImmun().PresetEpsr = epsr;
    EditEpsr->SetText(Fix2(epsr));
}

void TFormRI::SetMetalPreset(double resist) {
    RadImmun().PresetResist = resist;
    // The resistivity in ohm·m becomes a conductivity in MS/m: copper at 1.72e-8 gives 1e-6 /
    // 1.72e-8 ≈ 58.14.
    EditCond->SetText(Fix2(1e-6 / resist));
}

// Resets every control and the shared state to defaults and creates the graph and the line.
// sbComputeClick and sbSaveResultsClick do nothing until this has run.
void TFormRI::UpdateOptions() {
    RIState& s = RadImmun();
    s.RIClosed = false;
    s.RIResultValid = false;
    PageWire->SetActivePage(TabMicrostrip);
    s.RILineType = Microstrip;
    s.RINbWire = 1;
    for (plat::Edit* e : {EditWmicro}) e->SetText(Mm3(1));
    for (plat::Edit* e : {EditHmicro, EdithWire, EditHBifGnd}) e->SetText(Mm3(1.5));
    EditTmicro->SetText(Mm3(0.035));
    for (plat::Edit* e : {EditLMicro, EditLbif, EditLwire, EditLBifGnd}) e->SetText(Mm3(100));
    for (plat::Edit* e : {EditdBif, EditdWire, EditdBifGnd}) e->SetText(Mm3(2));
    for (plat::Edit* e : {EditsBif, EditSBifGnd}) e->SetText(Mm3(1));
    sbAir->SetDown(true);
    sbCu->SetDown(true);
    EditEpsr->SetText(Fix2(s.PresetEpsr));
    EditCond->SetText(Fix2(1e-6 / s.PresetResist));
    EditTan->SetText("0.01");

    ComboBoxSelDist->SetItemIndex(0);
    // The first disturbance is selected and its tab is shown, keeping the list and the pages
    // consistent.
    ShowDisturbanceKind(0);
    for (plat::Edit* e : {EditAmplFF, EditAmplFFParam}) e->SetText(Fix2(100));
    for (plat::Edit* e : {EditZFF, EditZFFParam}) e->SetText(Fix2(s.RIZWave));
    EditAzimuth->SetText(Fix2(s.RIAzimuth));
    EditIncl->SetText(Fix2(s.RIInclination));
    EditPolar->SetText(Fix2(s.RIPolarisation));
    const std::pair<plat::Edit*, const char*> sweeps[] = {
        {EditAzimuthStart, "0.0"}, {EditAzimuthStop, "180.0"}, {EditAzimuthStep, "30.0"},
        {EditInclStart, "90"},     {EditInclStop, "90"},       {EditInclStep, "0"},
        {EditPolarStart, "0"},     {EditPolarStop, "0"},       {EditPolarStep, "0"}};
    for (const auto& [e, t] : sweeps) e->SetText(t);
    for (plat::Edit* e : {EditMagMoment, EditElecMoment, EditMomentParam}) e->SetText(FormatEngValue(1e-6, 2));
    for (plat::Edit* e : {EditMagTheta, EditElecTheta, EditNFThetaParam}) e->SetText(Fix2(s.RIProbeTheta));
    for (plat::Edit* e : {EditMagPhi, EditElecPhi, EditNFPhiParam}) e->SetText(Fix2(s.RIProbePhi));
    for (plat::Edit* e : {EditMx, EditPx, EditMxDef, EditMy, EditPy, EditMyDef, EditX0NF, EditX1NF, EditY0NF, EditY1NF})
        e->SetText(Fix2(0));
    for (plat::Edit* e : {EditMz, EditPz, EditMzDef}) e->SetText(Fix2(2.5));
    for (plat::Edit* e : {EditdXNF, EditdYNF}) e->SetText("0");
    RadioGroupSweepNF->SetItemIndex(0);
    // Called by hand so the Y sweep fields are hidden to match sweep type x (index 0).
    RadioGroupSweepNFClick();
    ComboBoxLoadNFParam->SetItemIndex(0);
    ComboBoxLoadFFParam->SetItemIndex(0);

    // Loads: single-wire page, default values, the two-wire tables reset.
    loads_.SetDefaults();
    // Both two-wire tables return to their defaults, whichever one was shown.
    s.RILoadMTL1 = s.RILoadMTL2 = DefaultRILoadTable();
    ComboBoxLoadTwoWires->SetItemIndex(0);
    // The grid then shows table 1, because the load list was just set to index 0.
    UpdateStringGridLoad();
    TabLoadOneWire->SetTabVisible(true);
    TabLoadTwoWire->SetTabVisible(false);
    PageControlLoad->SetActivePage(TabLoadOneWire);

    s.RIModel = 1;
    // RIModel 1 matches list index 2 (Exact (HF)) under the mapping in ComboBoxModelChange.
    ComboBoxModel->SetItemIndex(2);
    RadioGroupFreqSweep->SetItemIndex(0);
    s.RIFreqMode = "Lin";
    EditFmin->SetText(Fix2(s.RIFmin / 1e6));
    EditFmax->SetText(Fix2(s.RIFmax / 1e6));
    EditNbF->SetText(std::to_string(s.RINbFreq));
    EditFreqList->SetText("");
    // Hides the list-file row, since the sweep mode is now Lin.
    RadioGroupFreqSweepClick();
    CheckBoxCancelEcoupl->SetChecked(false);
    CheckBoxCancelHCoupl->SetChecked(false);

    // The side is detached before graph_ is replaced, so it never points to the old Graph2D while
    // that object is destroyed.
    side_->Attach(nullptr);
    graph_ = std::make_unique<Graph2D>(side_.get(), 2);
    side_->Attach(graph_.get());
    SetDefaultPlot();
    graph_->inhib_zoom_action();
    graph_->UpdateGraph();
    // Mouse moves over the plot copy the cursor position texts into the two cursor edits.
    ConnectPlotMouse(PaintBoxRI, *graph_, [] {}, [this] {
        EditCursorX->SetText(graph_->Curseur.PositionTextX);
        EditCursorY->SetText(graph_->Curseur.PositionTextY);
    });
    plotButtons_.Reset();
    // A new line is created on each opening; Release frees it.
    s.RILine = std::make_unique<rlcgLine>();
    StatusRI->SetPanelText(0, "");
}

void TFormRI::SetDefaultPlot() {
    Graph2D& g = *graph_;
    const RIState& s = RadImmun();
    // Two decimals on the voltage axis: with one, neighbouring ticks a half
    // step apart (0.45 and 0.4) read the same.
    SetFrequencyPlotDefaults(g, "Voltage (V)", "suffix_2");
    g.X_axis_Lin = true;
    g.PoliceXAxis.FormatNb = "suffix_1";
    g.PoliceLegend.Visible = false;
    g.PositionCurveLegend = HautGauche;
    g.Curseur.PoliceCurseurY.FormatNb = "suffix_3";
    SetEllipseCursor(g.Curseur);
    g.Curseur.ZoomModeMem = g.Curseur.ZoomMode = "DisplayPoint";
    // Curves 1 to 5 of both the simulation and measurement sets lose their names and get width 2;
    // only the simulation curves show their points.
    for (int k = 1; k <= 5; ++k) {
        for (CourbeProperties* c : {&g.CourbesSimuProperties(k), &g.CourbesMeasProperties(k)}) {
            c->Name.clear();
            c->CurveWidth = 2;
            c->RayonPoint = 2;
        }
        g.CourbesSimuProperties(k).PointVisible = true;
    }
    for (int k = 1; k <= 3; ++k) {
        g.CourbesGabaritProperties(k).CurveWidth = 1;
        g.CourbesGabaritProperties(k).RayonPoint = 2;
    }
    // The default linear frequency window runs from 0 to RIFmax in five steps, so RIFmax = 1e9
    // gives a tick every 2e8 Hz; the log window runs from RIFmin to RIFmax.
    g.Window_min_default_Lin_Freq.x = 0;
    g.Window_max_default_Lin_Freq.x = s.RIFmax;
    g.delta_X_default_Freq = s.RIFmax / 5;
    g.Window_min_default_Log_Freq.x = s.RIFmin;
    g.Window_max_default_Log_Freq.x = s.RIFmax;
}

void TFormRI::PageWireChange() {
    static const LineName kinds[4] = {Microstrip, Bifilar, WireAboveGnd, BifilarGnd};
    const int i = PageWire->ActivePageIndex();
    // An index outside the four tabs, such as -1 with no active page, changes nothing.
    if (i < 0 || i > 3) return;
    RIState& s = RadImmun();
    s.RILineType = kinds[i];
    s.RINbWire = 1;
    // Only the bifilar cable above ground uses the three-element grid; the other lines use the
    // single-wire load page.
    const bool pair = kinds[i] == BifilarGnd;
    TabLoadOneWire->SetTabVisible(!pair);
    TabLoadTwoWire->SetTabVisible(pair);
    PageControlLoad->SetActivePage(pair ? TabLoadTwoWire : TabLoadOneWire);
}

// kind must be 0 to 5, because it indexes tabs; ComboBoxSelDistChange checks this before calling.
void TFormRI::ShowDisturbanceKind(int kind) {
    RadImmun().RIDisturbance = kind;
    plat::TabSheet* tabs[6] = {TabPlaneWave, TabNFMag, TabNFElec, TabFFParam, TabNFParam, TabNFParam};
    // TabNFParam is listed once here, so only the tab for kind stays visible; kinds 4 and 5 both
    // show it.
    for (plat::TabSheet* t : {TabPlaneWave, TabNFMag, TabNFElec, TabFFParam, TabNFParam}) t->SetTabVisible(t == tabs[kind]);
    PageDist->SetActivePage(tabs[kind]);
    // The shared parametric tab is relabelled for a magnetic moment (4) or an electric one (5).
    if (kind == 4 || kind == 5) {
        const bool mag = kind == 4;
        TabNFParam->SetCaption(mag ? "NF mag. parametric" : "NF elec. parametric");
        LabelMomentParam->SetCaption(mag ? "Magnetic moment (I.dS):" : "Electric moment (I.dl):");
        LabelUnitMomentParam->SetCaption(mag ? "A.m²" : "A.m");
    }
}

void TFormRI::ComboBoxSelDistChange() {
    const int i = ComboBoxSelDist->ItemIndex();
    if (i >= 0 && i <= 5) ShowDisturbanceKind(i);
}

void TFormRI::ComboBoxModelChange() {
    static const int models[3] = {0, 2, 1};
    const int i = ComboBoxModel->ItemIndex();
    if (i >= 0 && i <= 2) RadImmun().RIModel = models[i];
}

void TFormRI::RadioGroupFreqSweepClick() {
    static const char* const modes[3] = {"Lin", "Log", "List"};
    const int i = RadioGroupFreqSweep->ItemIndex();
    if (i >= 0 && i <= 2) RadImmun().RIFreqMode = modes[i];
    // The list-file row is shown only in List mode; an index of -1 also hides it.
    for (QWidget* w : std::initializer_list<QWidget*>{LabelFreqList, EditFreqList, sbFreqList}) w->setVisible(i == 2);
}

void TFormRI::RadioGroupSweepNFClick() {
    // Items 0 to 2 sweep a single axis; only "xy" (3) needs the Y bounds.
    const bool xy = RadioGroupSweepNF->ItemIndex() > 2;
    for (plat::Edit* e : {EditY0NF, EditY1NF, EditdYNF}) e->setVisible(xy);
}

void TFormRI::sbFreqListClick() {
    if (OpenDialogRI.Execute()) EditFreqList->SetText(OpenDialogRI.FileName);
}

void TFormRI::UpdateLoadDisplay(int NumLoad) {
    loads_.UpdateLoadDisplay(NumLoad);
}

RILoadTable& TFormRI::ShownTable() {
    RIState& s = RadImmun();
    // Index 1 shows table 2; anything else, including -1, shows table 1.
    return ComboBoxLoadTwoWires->ItemIndex() == 1 ? s.RILoadMTL2 : s.RILoadMTL1;
}

namespace {
// Grid rows 1, 2, 3: the elements (1,1), (2,2) and (1,2).
constexpr int kRowR[4] = {0, 1, 2, 1}, kRowC[4] = {0, 1, 2, 2};
}  // namespace

// Inductances are shown in nH and capacitances in pF: Ls = 1e-8 H appears as 10.
void TFormRI::UpdateStringGridLoad() {
    plat::StringGrid& g = *StringGridLoad;
    const char* heads[8] = {"", "Type", "Rs", "Ls(nH)", "Cs(pF)", "Rp", "Lp(nH)", "Cp(pF)"};
    for (int c = 0; c < 8; ++c) g.SetCells(c, 0, heads[c]);
    const char* rows[4] = {"", "Z1", "Z2", "Z12"};
    const RILoadTable& t = ShownTable();
    for (int r = 1; r <= 3; ++r) {
        const int i = kRowR[r], j = kRowC[r];
        g.SetCells(0, r, rows[r]);
        g.SetCells(1, r, rlcgLine::ReturnNameLoad(t.LoadType[i][j]));
        const double v[6] = {t.Rs[i][j], t.Ls[i][j] * 1e9, t.Cs[i][j] * 1e12,
                             t.Rp[i][j], t.Lp[i][j] * 1e9, t.Cp[i][j] * 1e12};
        for (int k = 0; k < 6; ++k) g.SetCells(k + 2, r, FloatToStrDot(v[k]));
    }
}

// All 18 value cells are parsed before anything is stored. The Type column is not read here,
// because types change only through the popup menu.
bool TFormRI::UpdateLoadTwoWiresValue() {
    RILoadTable& t = ShownTable();
    const plat::StringGrid& g = *StringGridLoad;
    // Every cell or none: a cell that is no number is named ("Z12 Cs(pF)") and
    // the table keeps its values.
    FieldReader cells;
    // Row 0 of v stays unused, so v is indexed by grid row.
    double v[4][6];
    for (int r = 1; r <= 3; ++r)
        for (int k = 0; k < 6; ++k) v[r][k] = cells.Number(g.Cells(k + 2, r), g.Cells(0, r) + " " + g.Cells(k + 2, 0));
    if (!cells.Ok()) {
        RIMessage(cells.Error(), "Error");
        StatusRI->SetPanelText(0, cells.Error());
        return false;
    }
    for (int r = 1; r <= 3; ++r) {
        const int i = kRowR[r], j = kRowC[r];
        double* fields[6] = {&t.Rs[i][j], &t.Ls[i][j], &t.Cs[i][j], &t.Rp[i][j], &t.Lp[i][j], &t.Cp[i][j]};
        const double scale[6] = {1, 1e-9, 1e-12, 1, 1e-9, 1e-12};
        // Scales the grid units back to SI: 4.7 in Cs(pF) is stored as 4.7e-12 F.
        for (int k = 0; k < 6; ++k) *fields[k] = v[r][k] * scale[k];
    }
    return true;
}

void TFormRI::StringGridLoadSelectCell(int ACol, int ARow) {
    // Only the Type column of rows 1 to 3 opens the menu; the element it names is kept in RISelRow
    // and RISelCol for SetSelectedType.
    if (ACol != 1 || ARow <= 0 || ARow > 3) return;
    RadImmun().RISelRow = kRowR[ARow];
    RadImmun().RISelCol = kRowC[ARow];
    PopupMenuLoad->PopupAtMouse();
}

void TFormRI::SetSelectedType(ElectricLoadType t) {
    const RIState& s = RadImmun();
    // Writes to the table the load list shows now, at the element remembered by the last grid
    // selection.
    ShownTable().LoadType[s.RISelRow][s.RISelCol] = t;
    UpdateStringGridLoad();
}

// Copies the texts and indexes as typed, without parsing them; RIFieldsRefusal and the computation
// check them.
RIFields TFormRI::ReadFields() const {
    RIFields f;
    f.Wmicro = EditWmicro->Text(), f.Tmicro = EditTmicro->Text(), f.Hmicro = EditHmicro->Text();
    f.LMicro = EditLMicro->Text();
    f.dBif = EditdBif->Text(), f.sBif = EditsBif->Text(), f.Lbif = EditLbif->Text();
    f.dWire = EditdWire->Text(), f.hWire = EdithWire->Text(), f.Lwire = EditLwire->Text();
    f.dBifGnd = EditdBifGnd->Text(), f.HBifGnd = EditHBifGnd->Text(), f.SBifGnd = EditSBifGnd->Text();
    f.LBifGnd = EditLBifGnd->Text();
    f.Epsr = EditEpsr->Text(), f.Tan = EditTan->Text(), f.Cond = EditCond->Text();
    f.Plan = {EditFmin->Text(), EditFmax->Text(), EditNbF->Text(), EditFreqList->Text()};
    f.AmplFF = EditAmplFF->Text(), f.ZFF = EditZFF->Text(), f.Azimuth = EditAzimuth->Text();
    f.Incl = EditIncl->Text(), f.Polar = EditPolar->Text();
    f.Mag = {EditMagMoment->Text(), EditMagTheta->Text(), EditMagPhi->Text(),
             EditMx->Text(),        EditMy->Text(),       EditMz->Text()};
    f.Elec = {EditElecMoment->Text(), EditElecTheta->Text(), EditElecPhi->Text(),
              EditPx->Text(),         EditPy->Text(),        EditPz->Text()};
    f.Param = {EditMomentParam->Text(), EditNFThetaParam->Text(), EditNFPhiParam->Text(),
               EditMxDef->Text(),       EditMyDef->Text(),        EditMzDef->Text()};
    f.AmplFFParam = EditAmplFFParam->Text(), f.ZFFParam = EditZFFParam->Text();
    f.AzSweep = {EditAzimuthStart->Text(), EditAzimuthStop->Text(), EditAzimuthStep->Text()};
    f.InclSweep = {EditInclStart->Text(), EditInclStop->Text(), EditInclStep->Text()};
    f.PolarSweep = {EditPolarStart->Text(), EditPolarStop->Text(), EditPolarStep->Text()};
    f.LoadFFParam = ComboBoxLoadFFParam->ItemIndex();
    f.SweepNF = RadioGroupSweepNF->ItemIndex();
    f.XSweepNF = {EditX0NF->Text(), EditX1NF->Text(), EditdXNF->Text()};
    f.YSweepNF = {EditY0NF->Text(), EditY1NF->Text(), EditdYNF->Text()};
    f.LoadNFParam = ComboBoxLoadNFParam->ItemIndex();
    f.DisturbanceText = ComboBoxSelDist->Text(), f.ModelText = ComboBoxModel->Text();
    loads_.Read(f.LoadIndex, f.LoadValues);
    return f;
}

void TFormRI::sbComputeClick() {
    RIState& s = RadImmun();
    // running_ blocks re-entry, since Status below processes events and the Compute button stays
    // clickable. The null checks cover the time before UpdateOptions and after Release.
    if (running_ || !graph_ || !s.RILine) return;
    // A grid value still being typed counts, as if the grid had been left.
    if (TabLoadTwoWire->TabVisible()) {
        StringGridLoad->CommitEdit();
        // A grid cell that is no number stops here; UpdateLoadTwoWiresValue has already reported
        // it.
        if (!UpdateLoadTwoWiresValue()) return;
    }
    s.CancelE = CheckBoxCancelEcoupl->Checked();
    s.CancelH = CheckBoxCancelHCoupl->Checked();
    RIOutput out;
    out.Status = [this](const std::string& t) {
        StatusRI->SetPanelText(0, t);
        // Processing events here keeps the window responsive and lets Close or another click
        // register while the computation runs.
        Ui().ProcessMessages();
    };
    // The computation polls this; stopAsked_ is set only by a close request.
    out.Cancelled = [this] { return stopAsked_; };
    running_ = true;
    stopAsked_ = false;
    // The guard's destructor runs on every return below, including the refusal, so running_ is
    // always cleared and a close requested during the run is carried out.
    struct Finish {
        TFormRI* f;
        ~Finish() {
            f->running_ = false;
            if (f->closeAsked_) {
                f->closeAsked_ = false;
                f->sbCloseClick();
            }
        }
    } finish{this};
    // The fields are read after the guard exists, so every later exit passes through it.
    RIFields fields = ReadFields();
    // A field that cannot be used stops here: the plot keeps its curves and
    // "Save Results" the results they show.
    if (const std::string refused = RIFieldsRefusal(s, fields); !refused.empty()) {
        RIMessage(refused, "Error");
        StatusRI->SetPanelText(0, refused);
        return;
    }
    // The sweep's table file: a new name is welcome, Fichier asks before
    // overwriting an existing one.
    fields.ChooseResultFile = [this]() { return OpenDialogRI.Execute() ? OpenDialogRI.FileName : std::string(); };
    const RIRunResult r = Launch_RI_Computation(s, fields, out);
    // The list file may have chosen another disturbance.
    if (ComboBoxSelDist->ItemIndex() != s.RIDisturbance) {
        ComboBoxSelDist->SetItemIndex(s.RIDisturbance);
        ShowDisturbanceKind(s.RIDisturbance);
    }
    // A run that did not finish leaves RIResultValid false, so the save is refused even though the
    // plot keeps its earlier curves.
    s.RIResultValid = r == RIRunResult::Done;
    if (s.RIResultValid) PlotResults();
}

// One wire gives two curves and two wires give four. Curve k has one point per frequency i from 1
// to RINbFreq, at (RIFreq[i], magnitude[i][wire]), and disturbance 3 uses the coupling names
// instead of the load names.
void TFormRI::PlotResults() {
    RIState& s = RadImmun();
    Graph2D& g = *graph_;
    // Earlier simulation curves are removed, so curve numbers start again at 1.
    g.RemoveAllCourbe(kSimu);
    struct Curve {
        const char* param;
        const char* name;
        const RIWireMagnitudes* values;
        int wire;
    };
    const Curve one[] = {{"Avg. coupling", "Load1", &s.RIVLoad1Mag, 1}, {"Max. coupling", "Load2", &s.RIVLoad2Mag, 1}};
    const Curve two[] = {{"MinCoupling-wire1", "Load1-wire1", &s.RIVLoad1Mag, 1},
                         {"MinCoupling-wire2", "Load1-wire2", &s.RIVLoad1Mag, 2},
                         {"MaxCoupling-wire1", "Load2-wire1", &s.RIVLoad2Mag, 1},
                         {"MaxCoupling-wire2", "Load2-wire2", &s.RIVLoad2Mag, 2}};
    const Curve* curves = s.RINbWire == 1 ? one : two;
    const int count = s.RINbWire == 1 ? 2 : 4;
    for (int k = 1; k <= count; ++k) {
        const Curve& c = curves[k - 1];
        g.CreateCourbe(kSimu);
        g.CourbesSimuProperties(k).Name = s.RIDisturbance == 3 ? c.param : c.name;
        for (int i = 1; i <= s.RINbFreq; ++i) g.AddPointSource({s.RIFreq[i], (*c.values)[i][c.wire]}, kSimu, k);
    }
    g.ReInit_Axis_Bound();
    g.SetWindowBornes();
    for (int k = 1; k <= 4; ++k) g.FillGraphVTSimu(k);
    g.UpdateGraph();
    PaintBoxRI->Invalidate();
    StatusRI->SetPanelText(0, "Simulation finished correctly.");
}

// The buttons get the graph through a getter, because UpdateOptions replaces graph_ and Release
// resets it; a stored pointer would go stale.
void TFormRI::BuildPlotControls() {
    plat::FormBuilder b(this);
    const int y = 672;
    plotButtons_.Build(b, 490, y, [this] { return graph_.get(); });
    sbLinX = plotButtons_.sbLinX, sbLogX = plotButtons_.sbLogX;
    sbLinY = plotButtons_.sbLinY, sbLogY = plotButtons_.sbLogY;
    sbRedrawS = plotButtons_.sbRedrawS, sbzoomin = plotButtons_.sbzoomin;
    sbzoomout = plotButtons_.sbzoomout, sbZoomCustom = plotButtons_.sbZoomCustom;
    b.AddLabel("LabelCursorX", "Freq (Hz):", {884, y + 5, 62, 18});
    EditCursorX = b.AddEdit("EditCursorX", {946, y + 2, 80, 22});
    b.AddLabel("LabelCursorY", "Ampl (V):", {1032, y + 5, 56, 18});
    EditCursorY = b.AddEdit("EditCursorY", {1088, y + 2, 104, 22});
}

void TFormRI::sbSaveResultsClick() {
    RIState& s = RadImmun();
    if (!s.RIResultValid || !s.RILine) {
        StatusRI->SetPanelText(0, "No valid simulation data available !");
        return;
    }
    if (!SaveDialogRI.Execute()) return;
    // The file records the field texts and list captions as they stand now.
    RIResultTexts t{ReadFields(), ComboBoxSelDist->Text(), ComboBoxModel->Text()};
    std::string error;
    if (!WriteRIResultFile(s, t, SaveDialogRI.FileName, error)) {
        RIMessage("Problem with the simulation result export !", "Error");
        StatusRI->SetPanelText(0, error);
        return;
    }
    StatusRI->SetPanelText(0, "Simulation data has been saved in " + SaveDialogRI.FileName + ".");
}

// Runs at most once per opening: RIClosed is set at the end and cleared again by UpdateOptions.
void TFormRI::Release() {
    RIState& s = RadImmun();
    if (s.RIClosed) return;
    if (graph_) {
        graph_->RemoveAllCourbe("Simu");
        graph_->RemoveAllCourbe("Meas");
        graph_->inhib_zoom_action();
    }
    side_->Attach(nullptr);
    // The mouse handlers are cleared before graph_ is reset, because the handler installed by
    // UpdateOptions uses graph_.
    PaintBoxRI->OnMouseMove = nullptr;
    PaintBoxRI->OnMouseDown = nullptr;
    PaintBoxRI->OnMouseUp = nullptr;
    graph_.reset();
    s.RILine.reset();
    s.RIClosed = true;
}

void TFormRI::sbCloseClick() {
    // A running computation stops first; the window closes when it has.
    if (running_) {
        stopAsked_ = closeAsked_ = true;
        return;
    }
    // Release runs before Close, so the Release triggered by OnClose finds RIClosed set and
    // returns.
    Release();
    Close();
}
