#include "passives/windows/D_Passive.h"

#include "passives/model/passive_export.h"
#include "passives/model/passive_meas_export.h"
#include "passives/model/passive_measurement.h"
#include "passives/windows/passive_test_actions.h"
#include "passives/model/passive_testbench.h"
#include "platform/form_builder.h"
#include "plot/Graph2D.h"
#include "plot/ui/D_Graph2D.h"
#include "plot/ui/frequency_plot_kit.h"
#include "util/eng_number.h"
#include "util/errors.h"
#include "util/file_io.h"
#include "util/scalar_math.h"
#include "util/text_words.h"

#include <algorithm>
#include <functional>

namespace {

using M = ModeleComposantType;
using K = ComposantType;

// ---- the component sheets -----------------------------------------------------

constexpr int FilmSheet = 3, ChokeSheet = 6;
const std::vector<std::string> ComponentItems = {"Resistor", "Ceramic capacitor", "Alu/tantalum capacitor",
                                                 "Film capacitor", "Inductor", "Ferrite bead", "Common-mode choke"};
const char* const SheetCaptions[] = {"Resistor", "Ceramic Capa (MLCC)", "Alu. Capa", "Film Capa",
                                     "Inductor", "Ferrite bead", "CM choke"};
const char* const SheetNames[] = {"TabResistor", "TabCeramic", "TabAlu", "TabFilm",
                                  "TabInductor", "TabFerrite", "TabCMC"};
const K SheetKinds[] = {K::Resistor, K::CeramicCapa, K::AluCapa, K::FilmCapa, K::Inductor, K::FerriteBead, K::CMC};

struct ModelList {
    const char* name;
    std::vector<std::string> items;
    std::vector<M> models;
};
const ModelList ModelListDefs[] = {
    {"ComboBoxResistorModel", {"Simple HF model", "Multiresonant model"}, {M::SimpleHF, M::MultiResonant}},
    {"ComboBoxCeramicModel",
     {"Simple HF model", "Multiresonant model", "Complex ESR+HF model"},
     {M::SimpleHF, M::MultiResonant, M::SimpleHF_ESR}},
    {"ComboBoxAluModel",
     {"Simple HF model", "Complex ESR+HF model", "Multiresonant model"},
     {M::SimpleHF, M::SimpleHF_ESR, M::MultiResonant}},
    {nullptr, {}, {}},
    {"ComboBoxInductorModel", {"Simple HF model", "Multiresonant model"}, {M::SimpleHF, M::MultiResonant}},
    {"ComboBoxFerriteModel",
     {"Simple HF model", "Dispersion model", "Multiresonant model"},
     {M::SimpleHF, M::SimpleHF_ur_disp, M::MultiResonant}},
    {"ComboBoxCMCModel",
     {"Simple HF model", "Dispersion model", "Multiresonant model"},
     {M::SimpleHF, M::SimpleHF_ur_disp, M::MultiResonant}},
};

// Where a field or grid sits: a sheet, and on the choke sheet its common-mode
// (1) or differential-mode (2) tab.
struct Place {
    int sheet;
    int side;
};

// A primary element field: caption, control, initial text, unit factor, the
// model's field and its force flag.
struct FieldDef {
    Place at;
    const char* caption;
    const char* name;
    const char* init;
    double factor;
    double Passive::*field;
    const char* force;
    bool Passive::*flag;
};
const FieldDef FieldDefs[] = {
    {{0, 0}, "R0 (ohms)", "EditResistorR0", "100", 1, &Passive::R0, "ForceR0", &Passive::ForceR0},
    {{0, 0}, "L0 (nH)", "EditResistorL0", "1", 1e-9, &Passive::L0, "ForceL0", &Passive::ForceL0},
    {{0, 0}, "C0 (pF)", "EditResistorC0", "1", 1e-12, &Passive::C0, "ForceC0", &Passive::ForceC0},
    {{1, 0}, "C0 (nF)", "EditCeramicC0", "100", 1e-9, &Passive::C0, "ForceC0", &Passive::ForceC0},
    {{1, 0}, "L0 (nH)", "EditCeramicL0", "1", 1e-9, &Passive::L0, "ForceL0", &Passive::ForceL0},
    {{1, 0}, "R0 (ohms)", "EditCeramicR0", "0.01", 1, &Passive::R0, "ForceR0", &Passive::ForceR0},
    {{2, 0}, "C0 (µF)", "EditAluC0", "100", 1e-6, &Passive::C0, "ForceC0", &Passive::ForceC0},
    {{2, 0}, "L0 (nH)", "EditAluL0", "100", 1e-9, &Passive::L0, "ForceL0", &Passive::ForceL0},
    {{2, 0}, "R0 (ohms)", "EditAluR0", "100", 1, &Passive::R0, "ForceR0", &Passive::ForceR0},
    {{4, 0}, "L0 (µH)", "EditInductorL0", "100", 1e-6, &Passive::L0, "ForceL0", &Passive::ForceL0},
    {{4, 0}, "Rs (mΩ)", "EditInductorRs", "10", 1e-3, &Passive::R0, "ForceRs", &Passive::ForceR0},
    {{4, 0}, "Cp (pF)", "EditInductorCp", "10", 1e-12, &Passive::C0, "ForceCp", &Passive::ForceC0},
    {{4, 0}, "Rp (Ω)", "EditInductorRp", "1k", 1, &Passive::Rp0, "ForceRp", &Passive::ForceRp0},
    {{5, 0}, "L0 (µH)", "EditFerriteL0", "100", 1e-6, &Passive::L0, "ForceL0", &Passive::ForceL0},
    {{5, 0}, "Rs (mΩ)", "EditFerriteRs", "10", 1e-3, &Passive::R0, "ForceRs", &Passive::ForceR0},
    {{5, 0}, "Cp (pF)", "EditFerriteCp", "10", 1e-12, &Passive::C0, "ForceCp", &Passive::ForceC0},
    {{5, 0}, "Rp (Ω)", "EditFerriteRp", "1k", 1, &Passive::Rp0, "ForceRp", &Passive::ForceRp0},
    {{6, 1}, "L0 (µH)", "EditCMC_L0CM", "1000", 1e-6, &Passive::L0, "ForceL0", &Passive::ForceL0},
    {{6, 1}, "Rs (mΩ)", "EditCMC_R0CM", "10", 1e-3, &Passive::R0, "ForceR0", &Passive::ForceR0},
    {{6, 1}, "Cp (pF)", "EditCMC_CpCM", "10", 1e-12, &Passive::C0, "ForceCp", &Passive::ForceC0},
    {{6, 1}, "Rp (Ω)", "EditCMC_RPCM", "1k", 1, &Passive::Rp0, "ForceRp", &Passive::ForceRp0},
    {{6, 2}, "L0 (µH)", "EditCMC_L0DM", "1000", 1e-6, &Passive::L0DM, "ForceL0", &Passive::ForceL0DM},
    {{6, 2}, "Rs (mΩ)", "EditCMC_R0DM", "10", 1e-3, &Passive::R0Dm, "ForceR0", &Passive::ForceR0DM},
    {{6, 2}, "Cp (pF)", "EditCMC_CpDM", "10", 1e-12, &Passive::C0DM, "ForceCp", &Passive::ForceC0DM},
    {{6, 2}, "Rp (Ω)", "EditCMC_RpDM", "1k", 1, &Passive::Rp0DM, "ForceRp", &Passive::ForceRp0DM},
};

// A cell grid: its counter, the model that shows it, its rows and the model's cells.
enum class GridKind { Secondary, Esr, Dispersion };
struct GridDef {
    Place at;
    M model;
    GridKind kind;
    const char* name;
    const char* title;
    const char* counterCaption;
    const char* counter;
    std::vector<const char*> rows;
    std::vector<double> factors;
    std::vector<const char*> params;
    std::vector<CellArray Passive::*> cells;
};
const GridDef GridDefs[] = {
    {{1, 0}, M::MultiResonant, GridKind::Secondary, "StringGridMLCCSecondResoParam", "Secondary resonance parameters",
     "Nb Second. reso.", "UpDownMLCCNbSecondReso", {"R(ohms)", "L(nH)", "C(pF)"}, {1, 1e-9, 1e-12},
     {"R", "L", "C"}, {&Passive::R_n, &Passive::L_n, &Passive::C_n}},
    {{2, 0}, M::MultiResonant, GridKind::Secondary, "StringGridAluSecondResoParam", "Secondary reso.",
     "Nb Second. reso.", "UpDownAluNbSecondReso", {"R(ohms)", "L(nH)", "C(pF)"}, {1, 1e-9, 1e-12},
     {"R", "L", "C"}, {&Passive::R_n, &Passive::L_n, &Passive::C_n}},
    {{2, 0}, M::SimpleHF_ESR, GridKind::Esr, "StringGridAluNbRCCells", "ESR vs. f parameters", "Nb R//C cells",
     "UpDownAluNbRCCells", {"R(ohms)", "C(nF)"}, {1, 1e-9}, {"ESR_RC_R", "ESR_RC_C"},
     {&Passive::RCesr_n, &Passive::Cesr_n}},
    {{4, 0}, M::MultiResonant, GridKind::Secondary, "StringGridInductorSecondResoParam",
     "Secondary resonance parameters", "Nb Second. reso.", "UpDownInductorNbSecondReso",
     {"Rp(ohms)", "L0(µH)", "Cp(pF)"}, {1, 1e-6, 1e-12}, {"Rp", "L", "C"},
     {&Passive::Rp_n, &Passive::L_n, &Passive::C_n}},
    {{5, 0}, M::MultiResonant, GridKind::Secondary, "StringGridFerriteSecondResoParam", "Secondary reso.",
     "Nb Second. reso.", "UpDownFerriteNbSecondReso", {"Rp(ohms)", "L0(µH)", "Cp(pF)"}, {1, 1e-6, 1e-12},
     {"Rp", "L", "C"}, {&Passive::Rp_n, &Passive::L_n, &Passive::C_n}},
    {{5, 0}, M::SimpleHF_ur_disp, GridKind::Dispersion, "StringGridFerriteRLCells", "Dispersion model parameters",
     "Nb R//L cells", "UpDownFerriteNbRLCells", {"R(ohms)", "L(nH)", "C(pF)"}, {1, 1e-6, 1e-12}, {}, {}},
    {{6, 1}, M::MultiResonant, GridKind::Secondary, "StringGridCMC_CM_SecondResoParam", "Secondary reso.",
     "Nb Second. reso.", "UpDownCMC_CM_NbSecondReso", {"Rp(ohms)", "L0(µH)", "Cp(pF)"}, {1, 1e-6, 1e-12},
     {"Rp", "L", "C"}, {&Passive::Rp_n, &Passive::L_n, &Passive::C_n}},
    {{6, 1}, M::SimpleHF_ur_disp, GridKind::Dispersion, "StringGridCMCRLCells", "Dispersion model parameters",
     "Nb R//L cells", "UpDownCMCNbRLCells", {"R(ohms)", "L(nH)", "C(pF)"}, {1, 1e-6, 1e-12}, {}, {}},
    {{6, 2}, M::MultiResonant, GridKind::Secondary, "StringGridCMC_DM_SecondResoParam", "Secondary reso.",
     "Nb Second. reso.", "UpDownCMC_DM_NbSecondReso", {"Rp(ohms)", "L0(µH)", "Cp(pF)"}, {1, 1e-6, 1e-12},
     {"RpDM", "LDM", "CDM"}, {&Passive::Rp_n_DM, &Passive::L_n_DM, &Passive::C_n_DM}},
};

// ---- the plot -------------------------------------------------------------------

const char* const MeasNames2[] = {"|Zmeas|", "Arg(Zmeas)", "Re_Zmeas", "Im_Zmeas"};
const char* const MeasNames4[] = {"|Zcm_meas|", "Arg(Zcm_meas)", "Re_Zcm_meas", "Im_Zcm_meas"};
const char* const MeasNamesDM[] = {"|Zdm_meas|", "Arg(Zdm_meas)", "Re_Zdm_meas", "Im_Zdm_meas"};
const char* const SimuNames[] = {"|Zsimu|", "Arg(Zsimu)", "Re_Zsimu", "Im_Zsimu"};
const char* const SimuNamesDM[] = {"|Zdm_simu|", "Arg(Zdm_simu)", "Re_Zdm_simu", "Im_Zdm_simu"};

const TColor MeasColors[] = {plat::RGBColor(0, 0, 255), plat::RGBColor(0, 0, 0), plat::RGBColor(255, 125, 125),
                             plat::RGBColor(96, 199, 61), plat::RGBColor(176, 57, 0)};
const TColor SimuColors[] = {plat::RGBColor(255, 0, 0), plat::RGBColor(0, 128, 0), plat::RGBColor(193, 66, 168),
                             plat::RGBColor(255, 96, 0), plat::RGBColor(255, 0, 255)};
const char* const LineForms[] = {"psDot", "psDot", "psDash", "psSolid", "psSolid"};

// The four curves of an impedance: modulus, phase, real and imaginary part.
struct FourCurves {
    std::array<std::vector<double>, 4> y;
};
FourCurves FromComplex(const CourbeZ& mag, const CourbeZComplex& z, int n) {
    FourCurves c;
    for (int i = 1; i <= n; ++i) {
        c.y[0].push_back(mag[i]);
        c.y[1].push_back(ComplexArg(z[i]));
        c.y[2].push_back(z[i].Re);
        c.y[3].push_back(z[i].Im);
    }
    return c;
}
FourCurves FromParts(const CourbeZ& mag, const CourbeZ& ph, const CourbeZ& re, const CourbeZ& im, int n) {
    FourCurves c;
    for (int i = 1; i <= n; ++i) {
        c.y[0].push_back(mag[i]);
        c.y[1].push_back(ph[i]);
        c.y[2].push_back(re[i]);
        c.y[3].push_back(im[i]);
    }
    return c;
}

constexpr const char* OverwriteQuestion = "This file already exist. Will you overwrite it?";

bool OverwriteAccepted(const std::string& target) {
    // The question names the file that will be written.
    return plat::MessageBox(target + "\n" + OverwriteQuestion, "Warning", MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

}  // namespace

// ---- construction ------------------------------------------------------------------

TFormPassiveModel::TFormPassiveModel() : Form(nullptr, "FormPassiveModel") {
    SetCaption("Passive component modeling");
    // Placed at the top of the screen.
    SetPosition(plat::FormPosition::Designed);
    SetClientSize(1084, 661);
    SetTop(0);
    SetFontName("Segoe UI");

    plat::FormBuilder b(this);
    StatusPassiveModeling = b.AddAligned<plat::StatusBar>("StatusPassiveModeling", plat::Align::Bottom, 22);
    StatusPassiveModeling->AddPanel(750);
    StatusPassiveModeling->AddPanel(100);

    PageControlModel = b.Add<plat::PageControl>("PageControlModel", {2, 2, 250, 600});
    PageControlModel->SetTabPosition(plat::TabPosition::Right);
    TabInput = new plat::TabSheet(PageControlModel, "TabInput", "Input Data");
    TabModel = new plat::TabSheet(PageControlModel, "TabModel", "Model");
    TabExport = new plat::TabSheet(PageControlModel, "TabExport", "Export");
    sbClose = b.AddSpeedButton("sbClose", "Close", {60, 608, 130, 26}, [this] { sbCloseClick(); });
    BuildInputPage();
    BuildModelPage();
    BuildExportPage();
    BuildDisplayPanel();
    BuildAxisPanel();
    PageControlModel->OnChange = [this] { PageControlModelChange(); };

    OpenDialogInputData2term.Filter = ".s1p|*.s1p|.s2p|*.s2p|.snp (n=1,2)|*.s*p";
    OpenDialogInputData4term.Filter = ".s4p|*.s4p|.txt (Zcm,Zdm)|*.txt";
    SaveDialogModel.Filter = "Symbol file (.sym)|*.sym|Lib file (.lib)|*.lib";
    SaveDialogMeas.Filter = "Touchstone (.s1p)|*.s1p|Text (.txt)|*.txt";
    SaveDialogMeas.Title = "Save Z(f) profile in .s1p/.txt file";

    OnClose = [this](plat::CloseAction&) { ClosePassiveModel(); };
}

TFormPassiveModel::~TFormPassiveModel() {
    if (side_) side_->Attach(nullptr);
}

void TFormPassiveModel::BuildInputPage() {
    plat::FormBuilder b(TabInput);
    b.AddLabel("LabelDeviceType", "Device type", {6, 6});
    ComboBoxDeviceTerminal = b.Add<plat::ComboBox>("ComboBoxDeviceTerminal", {6, 24, 200, 24});
    ComboBoxDeviceTerminal->SetStyle(plat::ComboStyle::DropDownList);
    ComboBoxDeviceTerminal->Items().Assign(std::vector<std::string>{"2-terminals", "4-terminals"});
    b.AddLabel("LabelMeasConfig", "Meas. config.", {6, 54});
    ComboBoxMeasType = b.Add<plat::ComboBox>("ComboBoxMeasType", {6, 72, 200, 24});
    ComboBoxMeasType->SetStyle(plat::ComboStyle::DropDownList);
    ComboBoxMeasType->Items().Assign(std::vector<std::string>{"1 port", "2 ports-series", "2 ports-parallel"});
    LabelSelectMeas = b.AddLabel("LabelSelectMeas", "Select meas.", {6, 102});
    ComboBoxSelectMeas = b.Add<plat::ComboBox>("ComboBoxSelectMeas", {100, 98, 106, 24});
    ComboBoxSelectMeas->SetStyle(plat::ComboStyle::DropDownList);
    ComboBoxSelectMeas->Items().Assign(std::vector<std::string>{"S12", "S21"});

    PanelFourPortDef = b.Add<plat::Panel>("PanelFourPortDef", {4, 126, 206, 82});
    {
        plat::FormBuilder f(PanelFourPortDef);
        f.AddLabel("LabelFourPort", "Four-port position", {4, 2});
        f.AddLabel("LabelTermPlus", "Term. +", {4, 22});
        f.AddLabel("LabelOutPorts", "Out ports (1 and 2)", {90, 22});
        const auto list = [&](plat::ComboBox*& c, const char* name, int x, int y, int preset) {
            c = f.Add<plat::ComboBox>(name, {x, y, 44, 24});
            c->SetStyle(plat::ComboStyle::DropDownList);
            c->Items().Assign(std::vector<std::string>{"1", "2", "3", "4"});
            c->SetItemIndex(preset);
        };
        list(ComboBoxIn1, "ComboBoxIn1", 4, 40, 0);
        list(ComboBoxIn2, "ComboBoxIn2", 50, 40, 1);
        list(ComboBoxOut1, "ComboBoxOut1", 100, 40, 2);
        list(ComboBoxOut2, "ComboBoxOut2", 150, 40, 3);
    }

    b.AddLabel("LabelInputData", "Input data file (Touchstone file)", {6, 214});
    EditInputData = b.AddEdit("EditInputData", {6, 232, 170, 22});
    sbInputData = b.AddSpeedButton("sbInputData", "...", {180, 232, 26, 22}, [this] { sbInputDataClick(); });
    sbImportMeas =
        b.AddSpeedButton("sbImportMeas", "Import Meas.", {6, 260, 200, 26}, [this] { sbImportMeasClick(); });
    sbImportMeas->SetHint("Import meas. in Touchstone .snp file");
    b.AddLabel("LabelHeader", "Header Touchstone", {6, 294});
    EditHeader = b.AddEdit("EditHeader", {6, 312, 200, 22});
    b.AddLabel("LabelNbFreq", "Nb of freq", {6, 342});
    EditNbFreq = b.AddEdit("EditNbFreq", {6, 360, 90, 22});
    b.AddLabel("LabelNbPorts", "Nb of ports", {110, 342});
    EditNbPorts = b.AddEdit("EditNbPorts", {110, 360, 96, 22});
    for (plat::Edit* e : {EditHeader, EditNbFreq, EditNbPorts}) e->SetReadOnly(true);
    b.AddLabel("LabelComments", "Comments Touchstone", {6, 390});
    RichEditTouchstone = b.Add<plat::RichEdit>("RichEditTouchstone", {6, 408, 200, 150});
    RichEditTouchstone->SetReadOnly(true);
    CheckBoxSmoothMeas = b.AddCheck("CheckBoxSmoothMeas", "Smooth meas.", {6, 566, 200, 22});

    ComboBoxDeviceTerminal->OnChange = [this] { ComboBoxDeviceTerminalChange(); };
    ComboBoxMeasType->OnChange = [this] { ComboBoxMeasTypeChange(); };
    CheckBoxSmoothMeas->OnClick = [this] { CheckBoxSmoothMeasClick(); };
}

void TFormPassiveModel::BuildModelPage() {
    plat::FormBuilder b(TabModel);
    b.AddLabel("LabelSelectComponent", "Select component type:", {6, 6});
    ComboBoxSelectComponent = b.Add<plat::ComboBox>("ComboBoxSelectComponent", {6, 24, 200, 24});
    ComboBoxSelectComponent->SetStyle(plat::ComboStyle::DropDownList);
    ComboBoxSelectComponent->Items().Assign(ComponentItems);
    ComboBoxSelectComponent->SetItemIndex(1);
    PageControlComponent = b.Add<plat::PageControl>("PageControlComponent", {2, 54, 212, 452});
    for (int s = 0; s < 7; ++s) {
        ComponentSheets[static_cast<std::size_t>(s)] = new plat::TabSheet(PageControlComponent, SheetNames[s],
                                                                          SheetCaptions[s]);
        BuildComponentSheet(s);
    }
    sbFitModel = b.AddSpeedButton("sbFitModel", "Fit Model", {6, 512, 200, 28}, [this] { sbFitModelClick(); });
    sbFitModel->SetFontStyle(true);
    LabelStatusFit = b.AddLabel("LabelStatusFit", "", {6, 546});
    LabelStatusFit->Hide();
    LabelErrorRMS = b.AddLabel("LabelErrorRMS", "RMS error =", {6, 566});
    ComboBoxSelectComponent->OnChange = [this] { UpdateOngletModele(); };
}

void TFormPassiveModel::BuildComponentSheet(int sheet) {
    plat::TabSheet* tab = ComponentSheets[static_cast<std::size_t>(sheet)];
    if (sheet == FilmSheet) return;
    plat::FormBuilder b(tab);
    b.AddLabel(std::string("LabelModelType") + Str(sheet), "Model type", {4, 4});
    const ModelList& ml = ModelListDefs[sheet];
    plat::ComboBox* list = b.Add<plat::ComboBox>(ml.name, {4, 22, 196, 24});
    list->SetStyle(plat::ComboStyle::DropDownList);
    list->Items().Assign(ml.items);
    list->SetItemIndex(0);
    list->OnChange = [this] { ParameterChanged(true); };
    ModelLists[static_cast<std::size_t>(sheet)] = list;

    // The parents of the fields and grids: the sheet, or the choke's two tabs.
    std::array<QWidget*, 3> parents{tab, nullptr, nullptr};
    int y0 = 52;
    if (sheet == ChokeSheet) {
        PageControlCMC_DMCM = b.Add<plat::PageControl>("PageControlCMC_DMCM", {0, 50, 206, 370});
        parents[1] = new plat::TabSheet(PageControlCMC_DMCM, "TabCMC_CM", "Common-mode");
        parents[2] = new plat::TabSheet(PageControlCMC_DMCM, "TabCMC_DM", "Diff.-mode");
        y0 = 4;
    }
    std::array<int, 3> y{y0, y0, y0};
    for (int side = 0; side < 3; ++side) {
        if (!parents[static_cast<std::size_t>(side)]) continue;
        plat::FormBuilder f(parents[static_cast<std::size_t>(side)]);
        int& yy = y[static_cast<std::size_t>(side)];
        bool headed = false;
        for (const FieldDef& d : FieldDefs) {
            if (d.at.sheet != sheet || d.at.side != side) continue;
            if (!headed) {
                const char* head = sheet == 5 || sheet == ChokeSheet ? "Simple HF model parameters"
                                                                     : "Main resonance parameters";
                f.AddLabel(std::string("LabelHead") + Str(sheet) + Str(side), head, {4, yy});
                yy += 20;
                headed = true;
            }
            f.AddLabel(std::string("Label") + d.name, d.caption, {4, yy + 3});
            plat::Edit* e = f.AddEdit(d.name, {66, yy, 56, 22}, d.init);
            plat::CheckBox* c = f.AddCheck(std::string("Check") + d.name, d.force, {126, yy, 80, 22});
            Fields[d.name] = e;
            ForceBoxes[d.name] = c;
            const bool everyKey = sheet == 0;
            e->OnKeyDown = [this, everyKey](int& key, plat::ShiftState) {
                if (everyKey || key == plat::VK_RETURN) ParameterChanged(everyKey);
            };
            yy += 26;
        }
        for (const GridDef& g : GridDefs) {
            if (g.at.sheet != sheet || g.at.side != side) continue;
            GridLabels[g.name] = {f.AddLabel(std::string("LabelTitle") + g.name, g.title, {4, yy}),
                                  f.AddLabel(std::string("LabelCount") + g.name, g.counterCaption, {4, yy + 22})};
            plat::Edit* count = f.AddEdit(std::string("Edit") + g.counter, {110, yy + 18, 40, 22});
            auto* ud = f.Add<plat::UpDown>(g.counter, {150, yy + 18, 18, 22});
            ud->SetMin(0);
            ud->SetMax(5);
            ud->SetAssociate(count);
            ud->SetPosition(1);
            ud->OnClick = [this](plat::UpDownButton) { UpdateOngletModele(); };
            auto* grid = f.Add<plat::StringGrid>(g.name, {4, yy + 44, 196, 100});
            grid->SetFixedCols(1);
            grid->SetFixedRows(1);
            grid->SetRowCount(static_cast<int>(g.rows.size()) + 1);
            grid->SetColCount(2);
            grid->SetDefaultColWidth(50);
            // The row captions ("Rp(ohms)") need more than a value column.
            grid->SetColWidths(0, 70);
            grid->SetDefaultRowHeight(22);
            grid->OnKeyDown = [this](int& key, plat::ShiftState) {
                if (key == plat::VK_RETURN) ParameterChanged(false);
            };
            Grids[g.name] = grid;
            Counters[g.name] = ud;
            yy += 150;
        }
    }
}

void TFormPassiveModel::BuildExportPage() {
    plat::FormBuilder b(TabExport);
    b.AddLabel("LabelSaveHead", "Save in SPICE subcircuit or Lib", {6, 6});
    b.AddLabel("LabelSubName", "Subcircuit name", {6, 28});
    EditSubcircuitName = b.AddEdit("EditSubcircuitName", {6, 46, 200, 22});
    b.AddLabel("LabelDetails", "Details", {6, 74});
    RichEditDetailSubcircuit = b.Add<plat::RichEdit>("RichEditDetailSubcircuit", {6, 92, 200, 90});
    b.AddLabel("LabelSaveSym", "Save in .sym file (subcircuit)", {6, 190});
    sbSaveSymFile =
        b.AddSpeedButton("sbSaveSymFile", "Save .sym file", {6, 208, 200, 26}, [this] { sbSaveSymFileClick(); });
    b.AddLabel("LabelSaveLib", "Save in .lib file (library)", {6, 242});
    CheckBoxAddToLib = b.AddCheck("CheckBoxAddToLib", "Add subcircuit to existing lib", {6, 260, 200, 22});
    sbSaveLibFile =
        b.AddSpeedButton("sbSaveLibFile", "Save .lib file", {6, 286, 200, 26}, [this] { sbSaveLibFileClick(); });
    b.AddLabel("LabelInsertHead", "Insert SPICE schematic", {6, 326});
    CheckBoxIncludeTestSetup =
        b.AddCheck("CheckBoxIncludeTestSetup", "Include passive test setup", {6, 344, 200, 22});
    sbInsertSub = b.AddSpeedButton("sbInsertSub", "Insert", {6, 370, 200, 26}, [this] { sbInsertSubClick(); });
    b.AddLabel("LabelExportMeasHead", "Export measured impedance", {6, 410});
    b.AddLabel("LabelFormat", "Format", {6, 434});
    ComboBoxFormatZmeasToExport = b.Add<plat::ComboBox>("ComboBoxFormatZmeasToExport", {60, 430, 146, 24});
    ComboBoxFormatZmeasToExport->SetStyle(plat::ComboStyle::DropDownList);
    ComboBoxFormatZmeasToExport->Items().Assign(std::vector<std::string>{"Mag-Phase", "Real-Imag"});
    ComboBoxFormatZmeasToExport->SetItemIndex(0);
    CheckBoxExportSmooth = b.AddCheck("CheckBoxExportSmooth", "Export smooth meas.", {6, 460, 200, 22});
    sbSaveMeasure =
        b.AddSpeedButton("sbSaveMeasure", "Save Meas", {6, 486, 200, 26}, [this] { sbSaveMeasureClick(); });
    sbSaveMeasure->SetHint("Save measurement results in Touchstone .snp file");
}

void TFormPassiveModel::BuildDisplayPanel() {
    plat::FormBuilder b(this);
    const int x0 = 884;
    b.AddLabel("LabelDisplayConfig", "Display configuration", {x0 + 6, 4});
    PageControlDisplayZ = b.Add<plat::PageControl>("PageControlDisplayZ", {x0, 22, 198, 250});
    TabDisplayZ = new plat::TabSheet(PageControlDisplayZ, "TabDisplayZ", "Z(f)");
    TabDisplayZdm = new plat::TabSheet(PageControlDisplayZ, "TabDisplayZdm", "Zdm(f)");
    const char* captions[] = {"Mag.", "Phase (rad.)", "Real", "Imag"};
    const char* parts[] = {"Mag", "Ph", "Re", "Im"};
    const auto boxes = [&](plat::TabSheet* tab, std::array<plat::CheckBox*, 8>& out, const char* infix) {
        plat::FormBuilder f(tab);
        f.AddLabel(std::string("LabelMeas") + infix, "Measured impedance:", {4, 4});
        f.AddLabel(std::string("LabelSimu") + infix, "Modeled impedance:", {4, 112});
        for (int k = 0; k < 8; ++k) {
            const bool simu = k >= 4;
            const std::string name =
                std::string("CheckBoxZ") + infix + (simu ? "simu" : "mes") + parts[k % 4];
            out[static_cast<std::size_t>(k)] =
                f.AddCheck(name, captions[k % 4], {12, (simu ? 130 : 22) + 20 * (k % 4), 170, 20});
            out[static_cast<std::size_t>(k)]->SetChecked(k % 4 == 0);
            out[static_cast<std::size_t>(k)]->OnClick = [this] { UpdateShowHideGraphCurves(); };
        }
    };
    boxes(TabDisplayZ, CurveBoxesZ, "");
    boxes(TabDisplayZdm, CurveBoxesZdm, "dm");
    auto* show = b.Add<plat::GroupBox>("GroupBoxShow", "Show", {x0 + 2, 278, 194, 96});
    {
        plat::FormBuilder f(show);
        CheckSimu = f.AddCheck("CheckSimu", "Model curves", {8, 20, 170, 20});
        CheckMeasure = f.AddCheck("CheckMeasure", "Measurement curves", {8, 42, 170, 20});
        CheckMemo = f.AddCheck("CheckMemo", "Memo curve", {8, 64, 170, 20});
    }
    const auto setFour = [this](bool simu, bool on) {
        for (int k = 0; k < 4; ++k) {
            plat::CheckBox* c = CurveBoxesZ[static_cast<std::size_t>(k + (simu ? 4 : 0))];
            c->blockSignals(true);
            c->SetChecked(on);
            c->blockSignals(false);
        }
        UpdateShowHideGraphCurves();
    };
    CheckSimu->OnClick = [this, setFour] { setFour(true, CheckSimu->Checked()); };
    CheckMeasure->OnClick = [this, setFour] { setFour(false, CheckMeasure->Checked()); };
    sbRedraw = b.AddSpeedButton("sbRedraw", "Redraw", {x0 + 40, 382, 120, 26});
    sbRedraw->SetHint("Redraw");
    // The developer test actions, hidden for good.
    Button1 = b.AddButton("Button1", "Test Schema", {x0 + 2, 412, 96, 24}, [this] { Button1Click(); });
    ButtonTestPolyFitMeas = b.AddButton("ButtonTestPolyFitMeas", "Test PolyFit Meas", {x0 + 100, 412, 96, 24},
                                        [this] { ButtonTestPolyFitMeasClick(); });
    ButtonTestPoly = b.AddButton("ButtonTestPoly", "Test poly", {x0 + 2, 438, 96, 24}, [this] { ButtonTestPolyClick(); });
    ButtonTestRational = b.AddButton("ButtonTestRational", "TestRational", {x0 + 100, 438, 96, 24},
                                     [this] { ButtonTestRationalClick(); });
    ButtonDebug = b.AddButton("ButtonDebug", "Debug", {x0 + 2, 464, 96, 24}, [this] { ButtonDebugClick(); });
    EditIndFreqMax = b.AddEdit("EditIndFreqMax", {x0 + 2, 490, 96, 22}, "370");
    EditDebugOrdre = b.AddEdit("EditDebugOrdre", {x0 + 100, 490, 96, 22}, "2");
    for (QWidget* c : std::initializer_list<QWidget*>{Button1, ButtonTestPolyFitMeas, ButtonTestPoly,
                                                      ButtonTestRational, ButtonDebug, EditIndFreqMax, EditDebugOrdre})
        c->setVisible(false);
    RichEditDebug = b.Add<plat::RichEdit>("RichEditDebug", {x0 + 2, 416, 194, 218});
    RichEditDebug->SetReadOnly(true);
    sbRedraw->OnClick = [this] {
        for (plat::SpeedButton* z : {sbzoomin, sbzoomout, sbZoomCustom}) z->SetDown(false);
        if (!plot_) return;
        plot_->inhib_zoom_action();
        plot_->RedrawWithDefaultOptions();
        UpdateEditBounds();
    };
}

void TFormPassiveModel::BuildAxisPanel() {
    plat::FormBuilder b(this);
    const int x0 = 256;
    PaintBoxGraph = new plat::PaintBox(this, "PaintBoxGraph");
    PaintBoxGraph->setGeometry(x0, 2, 624, 548);
    PaintBoxGraph->SetColor(plat::clWhite);
    side_ = std::make_unique<D_Graph2D>(*PaintBoxGraph);

    auto* axis = b.Add<plat::Panel>("PanelAxis", {x0, 552, 624, 86});
    axis->SetBevelOuter(plat::BevelCut::None);
    plat::FormBuilder f(axis);
    const auto bound = [&](plat::Edit*& e, const char* name, const char* caption, int x, int y) {
        f.AddLabel(std::string("Label") + name, caption, {x, y + 3});
        e = f.AddEdit(name, {x + 88, y, 80, 22});
    };
    bound(EditXstart, "EditXstart", "Freq min (Hz):", 2, 2);
    bound(EditXstop, "EditXstop", "Freq max (Hz):", 176, 2);
    bound(EditYStart, "EditYStart", "Z min (ohm):", 2, 30);
    bound(EditYStop, "EditYStop", "Z max (ohm):", 176, 30);
    const auto button = [&](plat::SpeedButton*& s, const char* name, const char* caption, const char* hint, int x,
                            int y, int group) {
        s = f.AddSpeedButton(name, caption, {x, y, 40, 24});
        s->SetHint(hint);
        s->SetGroupIndex(group);
    };
    button(sbLinX, "sbLinX", "LinX", "X Axis Lin", 360, 1, 1);
    button(sbLogX, "sbLogX", "LogX", "X Axis Log", 402, 1, 1);
    button(sbLinY, "sbLinY", "LinY", "Y Axis Lin", 360, 29, 2);
    button(sbLogY, "sbLogY", "LogY", "Y Axis Log", 402, 29, 2);
    button(sbzoomin, "sbzoomin", "+", "Zoom In (x2)", 456, 1, 3);
    button(sbzoomout, "sbzoomout", "-", "Zoom Out (/2)", 498, 1, 3);
    button(sbZoomCustom, "sbZoomCustom", "[ ]", "Zoom in custom", 540, 1, 3);
    for (plat::SpeedButton* z : {sbzoomin, sbzoomout, sbZoomCustom}) z->SetAllowAllUp(true);
    sbLogX->SetDown(true);
    sbLogY->SetDown(true);
    f.AddLabel("LabelCursor", "Cursor :", {2, 62});
    EditCursorX = f.AddEdit("EditCursorX", {60, 58, 110, 22});
    f.AddLabel("LabelCursorUnitX", "Hz", {174, 62});
    EditCursorY = f.AddEdit("EditCursorY", {200, 58, 110, 22});
    f.AddLabel("LabelCursorUnitY", "Ohms", {314, 62});

    sbLinX->OnClick = [this] { if (plot_) plot_->SwitchLinLogAxis("Lin", "X"); };
    sbLogX->OnClick = [this] { if (plot_) plot_->SwitchLinLogAxis("Log", "X"); };
    sbLinY->OnClick = [this] { if (plot_) plot_->SwitchLinLogAxis("Lin", "Y"); };
    sbLogY->OnClick = [this] { if (plot_) plot_->SwitchLinLogAxis("Log", "Y"); };
    const std::pair<plat::SpeedButton*, const char*> zooms[] = {
        {sbzoomin, "ZoomIn"}, {sbzoomout, "ZoomOut"}, {sbZoomCustom, "ZoomInCustom"}};
    // The bindings are captured through init-captures, which Clang 14 needs.
    for (const auto& [button, action] : zooms)
        button->OnClick = [this, button = button, action = action] { ZoomClick(button, action); };
    const std::array<std::tuple<plat::Edit*, bool, bool>, 4> bounds = {
        {{EditXstart, true, true}, {EditXstop, true, false}, {EditYStart, false, true}, {EditYStop, false, false}}};
    // The bindings are captured through init-captures, which Clang 14 needs.
    for (const auto& [edit, x, isMin] : bounds)
        edit->OnKeyDown = [this, edit = edit, x = x, isMin = isMin](int& key, plat::ShiftState) {
            if (key == plat::VK_RETURN) BoundEntered(edit, x, isMin);
        };
}

// ---- refresh and closing -------------------------------------------------------

void TFormPassiveModel::UpdateOptions() {
    ClosePassiveModel();
    SetBorderStyle(plat::BorderStyle::Dialog);
    RichEditDebug->Show();
    RichEditDebug->Lines().Clear();
    PageControlModel->SetActivePageIndex(0);
    ModelPageInitialised = false;
    DeviceTerminalCount = 2;
    MeasConfig = 0;
    ComboBoxDeviceTerminal->SetItemIndex(0);
    ComboBoxMeasType->Items().Assign(std::vector<std::string>{"1 port", "2 ports-series", "2 ports-parallel"});
    ComboBoxMeasType->SetItemIndex(0);
    ComboBoxSelectMeas->Hide();
    LabelSelectMeas->Hide();
    OpenDialogInputData2term.FilterIndex = 3;
    EditInputData->SetText("");
    PanelFourPortDef->Hide();
    EditHeader->SetText("");
    EditNbFreq->SetText("");
    EditNbPorts->SetText("");
    RichEditTouchstone->Lines().Clear();
    CheckBoxSmoothMeas->blockSignals(true);
    CheckBoxSmoothMeas->SetChecked(false);
    CheckBoxSmoothMeas->blockSignals(false);

    // The pages "Model" and "Export".
    ComboBoxSelectComponent->SetItemIndex(1);
    for (std::size_t s = 0; s < ModelLists.size(); ++s)
        if (ModelLists[s]) ModelLists[s]->SetItemIndex(0);
    sbFitModel->SetEnabled(false);
    LabelStatusFit->Hide();
    LabelErrorRMS->SetCaption("RMS error =");
    EditSubcircuitName->SetText("");
    RichEditDetailSubcircuit->Lines().Clear();
    CheckBoxAddToLib->SetChecked(false);
    shown_.clear();
    UpdateOngletModele();

    plot_ = std::make_unique<Graph2D>(side_.get(), 2);
    side_->Attach(plot_.get());
    SetDefaultGraphParameters();
    const plat::MouseMoveEvent move = PaintBoxGraph->OnMouseMove;
    if (!PaintBoxGraph->property("passiveHooked").toBool()) {
        PaintBoxGraph->setProperty("passiveHooked", true);
        PaintBoxGraph->OnMouseMove = [this, move](plat::ShiftState s, int x, int y) {
            move(s, x, y);
            if (!plot_) return;
            EditCursorX->SetText(plot_->Curseur.PositionTextX);
            EditCursorY->SetText(plot_->Curseur.PositionTextY);
        };
        for (plat::MouseEvent* ev : {&PaintBoxGraph->OnMouseDown, &PaintBoxGraph->OnMouseUp}) {
            const plat::MouseEvent before = *ev;
            *ev = [this, before](plat::MouseButton mb, plat::ShiftState s, int x, int y) {
                before(mb, s, x, y);
                if (plot_) UpdateEditBounds();
            };
        }
    }

    EditXstart->SetText(FloatToStrDot(1e5));
    EditXstop->SetText(FloatToStrDot(1e9));
    EditYStart->SetText(FloatToStrDot(0.01));
    EditYStop->SetText(FloatToStrDot(10000));
    EditCursorX->SetText("");
    EditCursorY->SetText("");
    TabDisplayZdm->SetTabVisible(false);
    TabDisplayZ->SetCaption("Z(f)");
    StatusPassiveModeling->SetPanelText(0, "");
}

void TFormPassiveModel::ClosePassiveModel() {
    model_.reset();
    if (side_) side_->Attach(nullptr);
    plot_.reset();
}

void TFormPassiveModel::sbCloseClick() {
    ClosePassiveModel();
    Close();
}

void TFormPassiveModel::EnsureModel() {
    if (!model_) model_ = CreatePassive(true);
}

// ---- device and measurement ----------------------------------------------------

void TFormPassiveModel::ComboBoxDeviceTerminalChange() {
    const bool four = ComboBoxDeviceTerminal->ItemIndex() == 1;
    if (four) {
        ComboBoxMeasType->Items().Assign(std::vector<std::string>{"4 ports", "Zcm + Zdm"});
        DeviceTerminalCount = 4;
        MeasConfig = 3;
        OpenDialogInputData4term.FilterIndex = 0;
    } else {
        ComboBoxMeasType->Items().Assign(std::vector<std::string>{"1 port", "2 ports-series", "2 ports-parallel"});
        DeviceTerminalCount = 2;
        MeasConfig = 0;
        OpenDialogInputData2term.FilterIndex = 2;
    }
    ComboBoxMeasType->SetItemIndex(0);
    ComboBoxSelectMeas->Hide();
    LabelSelectMeas->Hide();
    PanelFourPortDef->SetVisible(four);
    TabDisplayZdm->SetTabVisible(four);
    TabDisplayZ->SetCaption(four ? "Zcm(f)" : "Z(f)");
    for (int k = 0; k < 8; ++k) {
        plat::CheckBox* c = CurveBoxesZdm[static_cast<std::size_t>(k)];
        c->blockSignals(true);
        c->SetChecked(four && k % 4 == 0);
        c->blockSignals(false);
    }
    UpdateShowHideGraphCurves();
}

void TFormPassiveModel::ComboBoxMeasTypeChange() {
    const int i = ComboBoxMeasType->ItemIndex();
    if (DeviceTerminalCount == 2) {
        const bool twoPort = i == 1 || i == 2;
        ComboBoxSelectMeas->SetVisible(twoPort);
        LabelSelectMeas->SetVisible(twoPort);
        if (twoPort) {
            ComboBoxSelectMeas->Items().Assign(std::vector<std::string>{"S12", "S21"});
            ComboBoxSelectMeas->SetItemIndex(0);
        }
        MeasConfig = static_cast<std::uint8_t>(std::max(i, 0));
        OpenDialogInputData2term.FilterIndex = twoPort ? 1 : 0;
        PanelFourPortDef->Hide();
    } else {
        ComboBoxSelectMeas->Hide();
        LabelSelectMeas->Hide();
        MeasConfig = 3;
        OpenDialogInputData4term.FilterIndex = i == 0 ? 0 : 1;
        PanelFourPortDef->SetVisible(i == 0);
    }
}

void TFormPassiveModel::sbInputDataClick() {
    plat::OpenDialog& d = DeviceTerminalCount == 2 && ComboBoxDeviceTerminal->ItemIndex() == 0
                              ? OpenDialogInputData2term
                              : OpenDialogInputData4term;
    if (d.Execute()) EditInputData->SetText(d.FileName);
    ReadInputData();
}

void TFormPassiveModel::sbImportMeasClick() { ReadInputData(); }

void TFormPassiveModel::ReadInputData() {
    const std::string name = EditInputData->Text();
    PassiveMeasRequest r;
    r.FileName = name;
    r.Setup = static_cast<PassiveMeasSetup>(MeasConfig);
    r.TransmissionTerm = ComboBoxSelectMeas->ItemIndex() == 1 ? 2 : 1;
    const auto number = [](plat::ComboBox* c) { return std::max(c->ItemIndex(), 0) + 1; };
    r.Ports = {number(ComboBoxIn1), number(ComboBoxIn2), number(ComboBoxOut1), number(ComboBoxOut2)};
    switch (CheckPassiveMeasName(name)) {
    case PassiveMeasResult::Missing: StatusPassiveModeling->SetPanelText(0, name + " does not exist."); return;
    case PassiveMeasResult::NotTouchstone:
        StatusPassiveModeling->SetPanelText(0, name + " is not a Touchstone file.");
        return;
    case PassiveMeasResult::TextTable: return;
    default: break;
    }
    // The model is created at the first read that goes as far as the file's data.
    EnsureModel();
    PassiveMeasFile file;
    const PassiveMeasResult res = ReadPassiveMeasurement(*model_, r, file);
    EditHeader->SetText(file.HeaderLine);
    EditNbFreq->SetText(Str(file.NbFreq));
    EditNbPorts->SetText(Str(file.NbPort));
    RichEditTouchstone->Lines().Clear();
    for (const std::string& l : file.CommentLines) RichEditTouchstone->Lines().Add(l);
    if (res == PassiveMeasResult::DuplicatePorts) {
        plat::MessageBox("Two ports have been selected for 4 port meas set-up !", "Error",
                         MB_OKCANCEL | MB_ICONQUESTION);
        return;
    }
    CheckBoxSmoothMeas->blockSignals(true);
    CheckBoxSmoothMeas->SetChecked(false);
    CheckBoxSmoothMeas->blockSignals(false);
    model_->LissageDone = false;
    TransferMeasDataToGraph();
    sbFitModel->SetEnabled(true);
}

namespace {

// Builds curves 1 to 4 of a family from the four series over the model's grid.
void PlotFour(Graph2D& g, const Passive& p, const char* family, const FourCurves& c, const char* const names[4]) {
    for (int k = 1; k <= 4; ++k) {
        g.CreateCourbe(family);
        const auto& ys = c.y[static_cast<std::size_t>(k - 1)];
        for (int i = 1; i <= static_cast<int>(ys.size()); ++i)
            g.AddPointSource({p.Freq[i], ys[static_cast<std::size_t>(i - 1)]}, family, k);
        if (CourbeProperties* pr = g.Properties(FamilyOfKey(family), k)) {
            pr->Name = names[k - 1];
            pr->TypeData = "Impedance";
        }
        g.FillGraphVT(family, k);
    }
}

}  // namespace

void TFormPassiveModel::TransferMeasDataToGraph() {
    if (!model_ || !model_->Meas_loaded || !plot_) return;
    Passive& p = *model_;
    Graph2D& g = *plot_;
    const int n = std::min(p.NbFreq, PassiveMaxPoints);
    const bool smooth = CheckBoxSmoothMeas->Checked();
    if (smooth && !p.LissageDone) p.SmoothMeasResults(9);
    const FourCurves cm = smooth ? FromParts(p.Zliss_abs, p.Zliss_phase, p.Zliss_re, p.Zliss_im, n)
                                 : FromComplex(p.Zmes_abs, p.Zmes, n);
    g.RemoveAllCourbe(passive_plot::Meas);
    if (DeviceTerminalCount == 4) {
        g.RemoveAllCourbe(passive_plot::MeasDM);
        PlotFour(g, p, passive_plot::Meas, cm, MeasNames4);
        const FourCurves dm = smooth ? FromParts(p.Zliss_dm_abs, p.Zliss_dm_phase, p.Zliss_dm_re, p.Zliss_dm_im, n)
                                     : FromComplex(p.Zmes_dm_abs, p.Zmes_dm, n);
        PlotFour(g, p, passive_plot::MeasDM, dm, MeasNamesDM);
    } else {
        PlotFour(g, p, passive_plot::Meas, cm, MeasNames2);
    }
    UpdateShowHideGraphCurves();
    g.UpdateGraph();
    SetBornesGraphAutomatic();
}

void TFormPassiveModel::CheckBoxSmoothMeasClick() {
    if (!model_ || !model_->Meas_loaded) return;
    if (CheckBoxSmoothMeas->Checked()) {
        model_->SmoothMeasResults(9);
        model_->LissageDone = true;
    }
    TransferMeasDataToGraph();
}

// ---- model page ----------------------------------------------------------------

void TFormPassiveModel::UpdateOngletModele() {
    const int sheet = std::max(ComboBoxSelectComponent->ItemIndex(), 0);
    for (int s = 0; s < 7; ++s) ComponentSheets[static_cast<std::size_t>(s)]->SetTabVisible(s == sheet);
    PageControlComponent->SetActivePageIndex(sheet);
    if (sheet == FilmSheet) return;
    const ModelList& ml = ModelListDefs[sheet];
    const int mi = std::max(this->ModelLists[static_cast<std::size_t>(sheet)]->ItemIndex(), 0);
    const M model = ml.models[static_cast<std::size_t>(mi)];
    for (const GridDef& g : GridDefs) {
        if (g.at.sheet != sheet) continue;
        plat::StringGrid* grid = Grids[g.name];
        plat::UpDown* ud = Counters[g.name];
        const bool shown = g.model == model;
        for (QWidget* w : std::initializer_list<QWidget*>{grid, ud, ud->Associate(), GridLabels[g.name].first,
                                                          GridLabels[g.name].second})
            w->setVisible(shown);
        if (!shown) continue;
        const std::string key = g.name;
        const auto put = [&](int col, int row, double v, double factor) {
            grid->SetCells(col, row, ShowValue(key + ":" + Str(col) + ":" + Str(row), v, factor));
        };
        grid->ClearCells();
        grid->SetCells(0, 0, "Cell #");
        for (std::size_t r = 0; r < g.rows.size(); ++r) grid->SetCells(0, static_cast<int>(r) + 1, g.rows[r]);
        if (g.kind == GridKind::Dispersion) {
            if (!model_) {
                grid->SetColCount(1);
                continue;
            }
            const Passive& p = *model_;
            const int nRL = std::min(p.NbFerrite_RL_Cells, PassiveMaxCells);
            const int nRC = std::min(p.NbFerrite_RC_L_Cells, PassiveMaxCells);
            grid->SetColCount(nRL + nRC + 1);
            for (int n = 1; n <= nRL; ++n) {
                grid->SetCells(n, 0, Str(n));
                put(n, 1, p.R_RLFerrite_n[n], 1);
                put(n, 2, p.L_RLFerrite_n[n], 1e-6);
                grid->SetCells(n, 3, "--");
            }
            for (int k = 1; k <= nRC; ++k) {
                const int c = nRL + k;
                grid->SetCells(c, 0, Str(c));
                put(c, 1, p.R_RC_LFerrite_n[k], 1);
                put(c, 2, p.L_RC_LFerrite_n[k], 1e-6);
                put(c, 3, p.C_RC_LFerrite_n[k], 1e-12);
            }
            continue;
        }
        const int count = ud->Position();
        grid->SetColCount(count + 1);
        for (int n = 1; n <= count; ++n) {
            grid->SetCells(n, 0, Str(n));
            if (!model_) continue;
            for (std::size_t r = 0; r < g.cells.size(); ++r)
                put(n, static_cast<int>(r) + 1, ((*model_).*(g.cells[r]))[n], g.factors[r]);
        }
    }
}

double TFormPassiveModel::ReadValue(const std::string& key, const std::string& text, double factor) const {
    const auto it = shown_.find(key);
    if (it != shown_.end() && it->second.first == text) return it->second.second;
    return ParseEngValue(text) * factor;
}

std::string TFormPassiveModel::ShowValue(const std::string& key, double value, double factor) {
    const std::string text = FormatFixed(value / factor, 3);
    shown_[key] = {text, value};
    return text;
}

void TFormPassiveModel::ShowFitted(const std::string& field, double value) {
    for (const FieldDef& d : FieldDefs)
        if (field == d.name) Fields[d.name]->SetText(ShowValue(d.name, value, d.factor));
}

void TFormPassiveModel::PageControlModelChange() {
    if (ModelPageInitialised) return;
    ModelPageInitialised = true;
    if (!model_) {
        auto p = CreatePassive(true);
        p->NbFreq = 1000;
        if (!p->FillFreqVector(1e5, 1e9, false)) return;
        model_ = std::move(p);
    }
    if (ComputeZmodel()) {
        UpdateSimuCurves();
        UpdateErrorTermDisplay();
    }
}

bool TFormPassiveModel::ComputeZmodel() {
    if (!model_ || model_->NbFreq < 1 || model_->NbFreq > 2000) return false;
    Passive& p = *model_;
    const int sheet = std::max(ComboBoxSelectComponent->ItemIndex(), 0);
    p.CompoType = SheetKinds[sheet];
    if (sheet != FilmSheet) {
        const int mi = std::max(ModelLists[static_cast<std::size_t>(sheet)]->ItemIndex(), 0);
        p.ModelCompoType = ModelListDefs[sheet].models[static_cast<std::size_t>(mi)];
        for (const FieldDef& d : FieldDefs) {
            if (d.at.sheet != sheet) continue;
            p.*d.field = ReadValue(d.name, Fields[d.name]->Text(), d.factor);
            p.*d.flag = ForceBoxes[d.name]->Checked();
        }
        for (const GridDef& g : GridDefs) {
            if (g.at.sheet != sheet || g.model != p.ModelCompoType) continue;
            plat::StringGrid* grid = Grids[g.name];
            const int count = Counters[g.name]->Position();
            const std::string key = g.name;
            const auto cell = [&](int col, int row, double factor) {
                return ReadValue(key + ":" + Str(col) + ":" + Str(row), grid->Cells(col, row), factor);
            };
            switch (g.kind) {
            case GridKind::Secondary:
                if (g.at.side == 2) {
                    p.NbCellSecondDM = count;
                } else {
                    p.NbCellSecond = count;
                }
                for (int n = 1; n <= count; ++n)
                    for (std::size_t r = 0; r < g.params.size(); ++r)
                        p.SetParamModel(g.params[r] + Str(n), cell(n, static_cast<int>(r) + 1, g.factors[r]));
                break;
            case GridKind::Esr:
                p.NbESR_RC_Cells = count;
                for (int n = 1; n <= count; ++n)
                    for (std::size_t r = 0; r < g.params.size(); ++r)
                        p.SetParamModel(g.params[r] + Str(n), cell(n, static_cast<int>(r) + 1, g.factors[r]));
                break;
            case GridKind::Dispersion: {
                p.NbFerrite_RL_Cells = count;
                for (int n = 1; n <= count; ++n) {
                    p.SetParamModel("Ferrite_RL_R" + Str(n), cell(n, 1, 1));
                    p.SetParamModel("Ferrite_RL_L" + Str(n), cell(n, 2, 1e-6));
                }
                for (int k = 1; k <= std::min(p.NbFerrite_RC_L_Cells, PassiveMaxCells); ++k) {
                    p.SetParamModel("Ferrite_RCL_R" + Str(k), cell(count + k, 1, 1));
                    p.SetParamModel("Ferrite_RCL_L" + Str(k), cell(count + k, 2, 1e-6));
                    p.SetParamModel("Ferrite_RCL_C" + Str(k), cell(count + k, 3, 1e-12));
                }
                break;
            }
            }
        }
    }
    return p.LaunchCalculModele(1, p.NbFreq);
}

void TFormPassiveModel::ParameterChanged(bool layout) {
    if (!ComputeZmodel()) return;
    UpdateSimuCurves();
    if (layout) UpdateOngletModele();
    UpdateErrorTermDisplay();
}

void TFormPassiveModel::UpdateSimuCurves() {
    if (!model_ || !plot_) return;
    Passive& p = *model_;
    Graph2D& g = *plot_;
    const int n = std::min(p.NbFreq, PassiveMaxPoints);
    g.RemoveAllCourbe(passive_plot::Simu);
    PlotFour(g, p, passive_plot::Simu, FromComplex(p.Zsimu_abs, p.Zsimu, n), SimuNames);
    if (DeviceTerminalCount == 4) {
        g.RemoveAllCourbe(passive_plot::SimuDM);
        PlotFour(g, p, passive_plot::SimuDM, FromComplex(p.Zsimu_dm_abs, p.Zsimu_dm, n), SimuNamesDM);
    }
    UpdateShowHideGraphCurves();
    g.UpdateGraph();
}

void TFormPassiveModel::UpdateErrorTermDisplay() {
    if (model_ && model_->Meas_loaded && ModelPageInitialised)
        LabelErrorRMS->SetCaption("RMS error = " + FormatFixed(model_->Erreur_RMS_abs, 2) + "ohms ; " +
                                  FormatFixed(100 * model_->Erreur_RMS_rel, 2) + "%");
    else
        LabelErrorRMS->SetCaption("RMS error =");
}

void TFormPassiveModel::UpdateAffichageParamModeleFit() {
    if (!model_) return;
    const Passive& p = *model_;
    const int sheet = std::max(ComboBoxSelectComponent->ItemIndex(), 0);
    const M model = p.ModelCompoType;
    const auto counter = [this](const char* grid, int value) { Counters[grid]->SetPosition(value); };
    switch (sheet) {
    case 0:
        ShowFitted("EditResistorC0", p.C0);
        ShowFitted("EditResistorL0", p.L0);
        ShowFitted("EditResistorR0", p.R0);
        break;
    case 1:
        ShowFitted("EditCeramicC0", p.C0);
        ShowFitted("EditCeramicL0", p.L0);
        ShowFitted("EditCeramicR0", p.R0);
        if (model == M::MultiResonant) counter("StringGridMLCCSecondResoParam", p.NbCellSecond);
        break;
    case 2:
        ShowFitted("EditAluC0", p.C0);
        ShowFitted("EditAluL0", p.L0);
        ShowFitted("EditAluR0", p.R0);
        if (model == M::MultiResonant) counter("StringGridAluSecondResoParam", p.NbCellSecond);
        if (model == M::SimpleHF_ESR) counter("StringGridAluNbRCCells", p.NbESR_RC_Cells);
        break;
    case 4:
        ShowFitted("EditInductorCp", p.C0);
        ShowFitted("EditInductorL0", p.L0);
        ShowFitted("EditInductorRs", p.R0);
        ShowFitted("EditInductorRp", p.Rp0);
        if (model == M::MultiResonant) counter("StringGridInductorSecondResoParam", p.NbCellSecond);
        break;
    case 5:
        ShowFitted("EditFerriteCp", p.C0);
        if (model != M::SimpleHF_ur_disp) ShowFitted("EditFerriteL0", p.L0);
        ShowFitted("EditFerriteRs", p.R0);
        ShowFitted("EditFerriteRp", p.Rp0);
        if (model == M::MultiResonant) counter("StringGridFerriteSecondResoParam", p.NbCellSecond);
        if (model == M::SimpleHF_ur_disp) counter("StringGridFerriteRLCells", p.NbFerrite_RL_Cells);
        break;
    case ChokeSheet:
        ShowFitted("EditCMC_L0DM", p.L0DM);
        ShowFitted("EditCMC_R0DM", p.R0Dm);
        ShowFitted("EditCMC_CpDM", p.C0DM);
        ShowFitted("EditCMC_RpDM", p.Rp0DM);
        if (model != M::SimpleHF_ur_disp) ShowFitted("EditCMC_L0CM", p.L0);
        ShowFitted("EditCMC_R0CM", p.R0);
        ShowFitted("EditCMC_CpCM", p.C0);
        ShowFitted("EditCMC_RPCM", p.Rp0);
        if (model == M::MultiResonant) {
            counter("StringGridCMC_CM_SecondResoParam", p.NbCellSecond);
            counter("StringGridCMC_DM_SecondResoParam", p.NbCellSecondDM);
        }
        if (model == M::SimpleHF_ur_disp) counter("StringGridCMCRLCells", p.NbFerrite_RL_Cells);
        break;
    default: return;
    }
    UpdateOngletModele();
}

void TFormPassiveModel::sbFitModelClick() {
    if (!ComputeZmodel()) return;
    Passive& p = *model_;
    if (p.LaunchFitModel()) {
        UpdateAffichageParamModeleFit();
        ComputeZmodel();
        UpdateSimuCurves();
        UpdateErrorTermDisplay();
        LabelStatusFit->SetCaption("Fitting done.");
        LabelStatusFit->SetFontColor(plat::clGreen);
        LabelStatusFit->Show();
        RichEditDebug->Lines().Clear();
        for (int i = 1; i <= p.NbDebugLines; ++i) RichEditDebug->Lines().Add(p.DebugResultLines[i]);
        if (EditSubcircuitName->Text().empty()) EditSubcircuitName->SetText(p.GiveDefaultComponentName());
    } else {
        LabelStatusFit->SetCaption("Fitting failed !");
        LabelStatusFit->SetFontColor(plat::clRed);
        LabelStatusFit->Show();
        plat::MessageBox(p.MessageStatusFitting, "Error", MB_OKCANCEL | MB_ICONQUESTION);
        RichEditDebug->Lines().Clear();
        RichEditDebug->Lines().Add("Fitting failed!");
    }
}

// ---- export page ---------------------------------------------------------------

std::string TFormPassiveModel::SaveTarget(const std::string& chosen, const std::string& extension) {
    // An existing file is written as chosen; a new name takes the extension of
    // its kind. The question comes only when the file to write exists, and
    // names it.
    const std::string target = FileExists(chosen) ? chosen : StripExtension(chosen) + extension;
    if (FileExists(target) && !OverwriteAccepted(target)) return {};
    return target;
}

void TFormPassiveModel::SaveModelFile(bool library) {
    if (!model_) return;
    Passive& p = *model_;
    p.Name = EditSubcircuitName->Text();
    p.ResetModelDetailsLines();
    for (int i = 0; i < RichEditDetailSubcircuit->Lines().Count(); ++i)
        p.AddModelDetailsLines(RichEditDetailSubcircuit->Lines()[i]);
    SaveDialogModel.FilterIndex = library ? 2 : 1;
    SaveDialogModel.FileName = EditSubcircuitName->Text();
    if (!SaveDialogModel.Execute()) return;
    const std::string target = SaveTarget(SaveDialogModel.FileName, library ? ".lib" : ".sym");
    if (target.empty()) return;
    if (library)
        SaveModelInLibFile(p, target, CheckBoxAddToLib->Checked());
    else
        SaveModelInSymFile(p, target);
}

void TFormPassiveModel::sbSaveSymFileClick() { SaveModelFile(false); }
void TFormPassiveModel::sbSaveLibFileClick() { SaveModelFile(true); }

void TFormPassiveModel::sbInsertSubClick() {
    if (model_) DrawSchematic(*model_, CheckBoxIncludeTestSetup->Checked());
}

void TFormPassiveModel::SaveMeasFile(bool dm, std::string& chosen) {
    if (!SaveDialogMeas.Execute()) {
        chosen.clear();
        return;
    }
    const bool touchstone = SaveDialogMeas.FilterIndex == 1;
    const std::string name = SaveDialogMeas.FileName;
    // A name of a new file gets its extension here; what follows its last point
    // is dropped only when it is short enough to be an extension.
    const std::string target = SaveTarget(name, touchstone ? ".s1p" : ".txt");
    chosen = FileExists(name) ? name : StripExtension(name) + (touchstone ? ".s1p" : ".txt");
    if (target.empty()) return;
    const std::string format = ComboBoxFormatZmeasToExport->ItemIndex() == 1 ? "ReIm" : "MagPhase";
    const bool smooth = CheckBoxExportSmooth->Checked();
    if (touchstone)
        ExportZMeasS1PFile(*model_, target, format, smooth, dm);
    else
        ExportZMeasTxtFile(*model_, target, format, smooth, dm);
}

void TFormPassiveModel::sbSaveMeasureClick() {
    if (!model_ || !model_->Meas_loaded) return;
    const bool choke = model_->CompoType == K::CMC;
    SaveDialogMeas.FileName = "FormPassiveModel";
    SaveDialogMeas.Title =
        choke ? "Save common-mode Z(f) profile in .s1p/.txt file" : "Save Z(f) profile in .s1p/.txt file";
    std::string chosen;
    SaveMeasFile(false, chosen);
    if (!choke) return;
    SaveDialogMeas.Title = "Save diff-mode Z(f) profile in .s1p/.txt file";
    SaveDialogMeas.FileName = chosen + "_dm";
    SaveMeasFile(true, chosen);
}

// ---- developer test actions ------------------------------------------------------

void TFormPassiveModel::ShowDebugLines(const std::vector<std::string>& lines) {
    RichEditDebug->Lines().Clear();
    for (const std::string& l : lines) RichEditDebug->Lines().Add(l);
}

void TFormPassiveModel::Button1Click() {
    EnsureModel();
    FillTestSchemaModel(*model_);
    DrawSchematic(*model_, true);
}

void TFormPassiveModel::ButtonDebugClick() {
    DeviceTerminalCount = 2;
    MeasConfig = 0;
    EnsureModel();
    Passive& p = *model_;
    FillDebugMeasurement(p);
    CheckBoxSmoothMeas->blockSignals(true);
    CheckBoxSmoothMeas->SetChecked(false);
    CheckBoxSmoothMeas->blockSignals(false);
    TransferMeasDataToGraph();
    if (p.LaunchFitModel()) p.LaunchCalculModele(1, p.NbFreq);
    p.ComputeZModule("Simu", 1);
    UpdateSimuCurves();
    UpdateErrorTermDisplay();
    LabelStatusFit->SetCaption("Fitting done.");
    LabelStatusFit->SetFontColor(plat::clGreen);
    LabelStatusFit->Show();
    std::vector<std::string> log;
    for (int i = 1; i <= p.NbDebugLines; ++i) log.push_back(p.DebugResultLines[i]);
    ShowDebugLines(log);
}

void TFormPassiveModel::ButtonTestPolyClick() { ShowDebugLines(TestPolyLines()); }

void TFormPassiveModel::ButtonTestRationalClick() { ShowDebugLines(TestRationalLines()); }

void TFormPassiveModel::ButtonTestPolyFitMeasClick() {
    if (!model_) return;
    // Each field is a decimal integer; another text stops the action.
    const auto integer = [](const std::string& text) {
        if (!IsAllDigits(text) || text.size() > 9) throw ConversionError(text);
        return std::stoi(text);
    };
    const int order = integer(EditDebugOrdre->Text());
    const int last = integer(EditIndFreqMax->Text());
    ReplaceSmoothedByRationalFit(*model_, order, last);
    TransferMeasDataToGraph();
}

// ---- plot ----------------------------------------------------------------------

void TFormPassiveModel::SetDefaultGraphParameters() {
    Graph2D& g = *plot_;
    SetFrequencyPlotDefaults(g, "Impedance (Ohms)", "%.2f");
    g.BackgroundGraph = plat::RGBColor(192, 192, 192);
    g.Y_axis_Lin = false;
    SetDisplayPointCursor(g);
    g.Window_min_default_Lin_Freq = {1e5, 0};
    g.Window_max_default_Lin_Freq = {1e9, 10000};
    g.Window_min_default_Log_Freq = {1e5, 0.01};
    g.Window_max_default_Log_Freq = {1e9, 10000};
    g.delta_X_default_Freq = 2e8;
    g.delta_Y_default_Freq = 2000;
    for (int k = 1; k <= 5; ++k) {
        const std::size_t i = static_cast<std::size_t>(k - 1);
        const auto look = [&](CurveFamily f, TColor color, const char* line, int width) {
            if (CourbeProperties* pr = g.Properties(f, k)) {
                SetCurveLook(*pr, color, line, true, "Ellipse");
                pr->CurveWidth = width;
            }
        };
        look(CurveFamily::Meas, MeasColors[i], LineForms[i], 2);
        look(CurveFamily::Simu, SimuColors[i], LineForms[i], 2);
        look(FamilyOfKey(passive_plot::MeasDM), MeasColors[i], "psSolid", 1);
        look(FamilyOfKey(passive_plot::SimuDM), SimuColors[i], "psSolid", 1);
    }
    g.UpdateGraph();
}

void TFormPassiveModel::UpdateShowHideGraphCurves() {
    if (!plot_) return;
    Graph2D& g = *plot_;
    for (int k = 0; k < 8; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        const bool simu = k >= 4;
        const int n = k % 4 + 1;
        g.ShowOrHideCurve(CurveBoxesZ[i]->Checked() ? "show" : "hide", simu ? passive_plot::Simu : passive_plot::Meas,
                          n);
        g.ShowOrHideCurve(CurveBoxesZdm[i]->Checked() ? "show" : "hide",
                          simu ? passive_plot::SimuDM : passive_plot::MeasDM, n);
    }
    g.UpdateGraph();
}

void TFormPassiveModel::SetBornesGraphAutomatic() {
    if (!plot_) return;
    Graph2D& g = *plot_;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    if (g.X_axis_Lin) {
        xMax = NiceRoundUp(model_ && model_->NbFreq >= 1 ? model_->Freq[model_->NbFreq] : 1e9, 1);
    } else {
        const double lo = g.Recherche_min_Positif_DisplayedCurves("X"), hi = g.Recherche_max_Positif_DisplayedCurves("X");
        xMin = lo == 0 ? 1e5 : FloorDecade(lo, 1);
        xMax = hi == 0 ? 1e9 : CeilDecade(hi, 1);
    }
    if (g.Y_axis_Lin) {
        yMin = FloorDecade(g.Recherche_min_DisplayedCurves("Y"), 1);
        yMax = NiceRoundUp(g.Recherche_max_DisplayedCurves("Y"), 1);
    } else {
        const double lo = g.Recherche_min_Positif_DisplayedCurves("Y"), hi = g.Recherche_max_Positif_DisplayedCurves("Y");
        yMin = lo == 0 ? 0.01 : FloorDecade(lo, 1);
        yMax = hi == 0 ? 10000 : CeilDecade(hi, 1);
    }
    g.ChangeAxisBound("X", "Min", xMin);
    g.ChangeAxisBound("X", "Max", xMax);
    g.ChangeAxisBound("Y", "Min", yMin);
    g.ChangeAxisBound("Y", "Max", yMax);
    g.UpdateGraph();
}

void TFormPassiveModel::UpdateEditBounds() {
    if (!plot_) return;
    const Graph2D& g = *plot_;
    EditXstart->SetText(FormatEngValue(g.ReturnAxisBound("X", "Min"), 3));
    EditXstop->SetText(FormatEngValue(g.ReturnAxisBound("X", "Max"), 3));
    EditYStart->SetText(FormatFixed(g.ReturnAxisBound("Y", "Min"), 3));
    EditYStop->SetText(FormatFixed(g.ReturnAxisBound("Y", "Max"), 3));
}

void TFormPassiveModel::BoundEntered(plat::Edit* edit, bool xAxis, bool isMin) {
    if (!plot_) return;
    Graph2D& g = *plot_;
    const double v = ParseEngValue(edit->Text());
    plat::Edit* other = xAxis ? (isMin ? EditXstop : EditXstart) : (isMin ? EditYStop : EditYStart);
    const double o = ParseEngValue(other->Text());
    const bool logAxis = xAxis ? !g.X_axis_Lin : !g.Y_axis_Lin;
    const std::string what = xAxis ? (isMin ? "Freq min" : "Freq max") : (isMin ? "Z min" : "Z max");
    const std::string pair = xAxis ? "Freq min cannot be equal or larger than Freq max !"
                                   : "Z min cannot be equal or larger than Z max !";
    std::string refusal;
    if (logAxis && v <= 0)
        refusal = "Log Scale Problem ! " + what + " cannot be negative or equal to 0 !";
    else if (isMin ? v >= o : v <= o)
        refusal = "Scale Problem ! " + pair;
    const char* axis = xAxis ? "X" : "Y";
    const char* which = isMin ? "Min" : "Max";
    if (refusal.empty())
        g.ChangeAxisBound(axis, which, v);
    else
        plat::MessageBox(refusal, "Warning", MB_OKCANCEL | MB_ICONQUESTION);
    edit->SetText(FormatEngValue(g.ReturnAxisBound(axis, which), 2));
}

void TFormPassiveModel::ZoomClick(plat::SpeedButton* button, const char* action) {
    ZoomButtonClick(plot_.get(), button, {sbzoomin, sbzoomout, sbZoomCustom}, action);
}
