// The passive modelling window's page "Model": a sheet per kind of component
// with its element fields and cell grids, the model impedance computed from
// them, and the fit.
#include "passives/windows/D_Passive.h"

#include "passives/windows/D_Passive_curves.h"
#include "platform/form_builder.h"
#include "plot/Graph2D.h"
#include "util/eng_number.h"
#include "util/field_reader.h"

#include <algorithm>
#include <functional>

using namespace passive_window;

namespace {

using M = ModeleComposantType;
using K = ComposantType;

// ---- the component sheets -----------------------------------------------------

constexpr int FilmSheet = 3, ChokeSheet = 6;
// The item index of this list is used directly as the sheet index in UpdateOngletModele and
// ComputeZmodel, so its order must stay the same as the sheet tables below: 0 resistor, 3 film, 6
// choke.
const std::vector<std::string> ComponentItems = {"Resistor", "Ceramic capacitor", "Alu/tantalum capacitor",
                                                 "Film capacitor", "Inductor", "Ferrite bead", "Common-mode choke"};
const char* const SheetCaptions[] = {"Resistor", "Ceramic Capa (MLCC)", "Alu. Capa", "Film Capa",
                                     "Inductor", "Ferrite bead", "CM choke"};
const char* const SheetNames[] = {"TabResistor", "TabCeramic", "TabAlu", "TabFilm",
                                  "TabInductor", "TabFerrite", "TabCMC"};
// ComputeZmodel sets the model's CompoType from this table, indexed by the selected sheet.
const K SheetKinds[] = {K::Resistor, K::CeramicCapa, K::AluCapa, K::FilmCapa, K::Inductor, K::FerriteBead, K::CMC};

// items and models are parallel: the chosen item index i of the model combo box selects models[i].
// Their orders differ between sheets, so on the ceramic sheet item 1 is MultiResonant and on the
// alu sheet item 1 is SimpleHF_ESR.
struct ModelList {
    const char* name;
    std::vector<std::string> items;
    std::vector<M> models;
};
// Indexed by sheet. The film entry (index 3) is empty with a null name. BuildComponentSheet,
// UpdateOngletModele and ComputeZmodel all stop before reading it for the film sheet.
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
    // Index into the sheet tables above, 0 to 6.
    int sheet;
    // 0 on every sheet but the choke; 1 and 2 pick the choke's common-mode and differential-mode
    // tabs.
    int side;
};

// A primary element field: caption, control, initial text, unit factor, the
// model's field and its force flag.
struct FieldDef {
    Place at;
    const char* caption;
    const char* name;
    const char* init;
    // Multiplies the typed number into SI units: "1" in the "L0 (nH)" field becomes 1e-9 H.
    // ShowValue divides by it for display.
    double factor;
    // The model member that ComputeZmodel writes the read value into. Several sheets share
    // members: the inductor's Rs and the choke's common-mode Rs both go to R0.
    double Passive::*field;
    const char* force;
    // The model member that receives the force checkbox state.
    bool Passive::*flag;
};
// Within a sheet, the order of the entries sets the top-to-bottom order of the fields. The control
// names are unique and serve as keys into Fields, ForceBoxes and shown_.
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
// A grid is shown, read and refilled only while its sheet's selected model equals model. kind
// chooses how ComputeZmodel writes its cell count and cells.
struct GridDef {
    Place at;
    M model;
    GridKind kind;
    const char* name;
    const char* title;
    const char* counterCaption;
    const char* counter;
    // One caption per value row; the grid gets one extra header row.
    std::vector<const char*> rows;
    std::vector<double> factors;
    // Parallel to rows: row r+1 of cell n is written to the model as SetParamModel(params[r] + n),
    // for example "L2", and displayed from cells[r][n] divided by factors[r].
    std::vector<const char*> params;
    std::vector<CellArray Passive::*> cells;
};
// The two dispersion entries leave params and cells empty, because their rows are filled and read
// by the Dispersion branches in UpdateOngletModele and ComputeZmodel. The names key Grids,
// Counters and GridLabels, and prefix the shown_ keys "name:col:row".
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

// Four curve names, in the order magnitude, phase, real part, imaginary part, passed to PlotFour
// for the model curves.
const char* const SimuNames[] = {"|Zsimu|", "Arg(Zsimu)", "Re_Zsimu", "Im_Zsimu"};
const char* const SimuNamesDM[] = {"|Zdm_simu|", "Arg(Zdm_simu)", "Re_Zdm_simu", "Im_Zdm_simu"};

}  // namespace

// Builds the component selector, the page control with its seven sheets, and the fit controls
// below them.
void TFormPassiveModel::BuildModelPage() {
    plat::FormBuilder b(TabModel);
    b.AddLabel("LabelSelectComponent", "Select component type:", {6, 6});
    ComboBoxSelectComponent = b.Add<plat::ComboBox>("ComboBoxSelectComponent", {6, 24, 200, 24});
    ComboBoxSelectComponent->SetStyle(plat::ComboStyle::DropDownList);
    ComboBoxSelectComponent->Items().Assign(ComponentItems);
    // Index 1 opens the window on the ceramic capacitor sheet.
    ComboBoxSelectComponent->SetItemIndex(1);
    PageControlComponent = b.Add<plat::PageControl>("PageControlComponent", {2, 54, 212, 452});
    // The sheet index s is also the page index that UpdateOngletModele activates, so the sheets
    // are created in table order.
    for (int s = 0; s < 7; ++s) {
        ComponentSheets[static_cast<std::size_t>(s)] = new plat::TabSheet(PageControlComponent, SheetNames[s],
                                                                          SheetCaptions[s]);
        // BuildComponentSheet reads ComponentSheets[s], so the sheet must be stored first.
        BuildComponentSheet(s);
    }
    sbFitModel = b.AddSpeedButton("sbFitModel", "Fit Model", {6, 512, 200, 28}, [this] { sbFitModelClick(); });
    sbFitModel->SetFontStyle(true);
    LabelStatusFit = b.AddLabel("LabelStatusFit", "", {6, 546});
    // Stays hidden until a fit has run; sbFitModelClick shows it with the result.
    LabelStatusFit->Hide();
    LabelErrorRMS = b.AddLabel("LabelErrorRMS", "RMS error =", {6, 566});
    // Attached last, once every sheet, grid and counter exists, because UpdateOngletModele reads
    // all of them.
    ComboBoxSelectComponent->OnChange = [this] { UpdateOngletModele(); };
}

// Lays out one sheet: the model combo box, then for each parent the field rows and after them the
// grid blocks, stacked down a running y. The film sheet stays empty.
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
    // A change of model both recomputes and re-lays out, since the visible grids depend on the
    // model.
    list->OnChange = [this] { ParameterChanged(true); };
    // Stored by sheet index; the film slot is never set.
    ModelLists[static_cast<std::size_t>(sheet)] = list;

    // The parents of the fields and grids: the sheet, or the choke's two tabs.
    std::array<QWidget*, 3> parents{tab, nullptr, nullptr};
    // Fields start below the model combo box at y 52. On the choke sheet they go inside the inner
    // tabs, so they start at y 4.
    int y0 = 52;
    if (sheet == ChokeSheet) {
        PageControlCMC_DMCM = b.Add<plat::PageControl>("PageControlCMC_DMCM", {0, 50, 206, 370});
        parents[1] = new plat::TabSheet(PageControlCMC_DMCM, "TabCMC_CM", "Common-mode");
        parents[2] = new plat::TabSheet(PageControlCMC_DMCM, "TabCMC_DM", "Diff.-mode");
        y0 = 4;
    }
    // Each parent keeps its own running y; the choke's two tabs fill independently.
    std::array<int, 3> y{y0, y0, y0};
    for (int side = 0; side < 3; ++side) {
        if (!parents[static_cast<std::size_t>(side)]) continue;
        plat::FormBuilder f(parents[static_cast<std::size_t>(side)]);
        int& yy = y[static_cast<std::size_t>(side)];
        bool headed = false;
        for (const FieldDef& d : FieldDefs) {
            if (d.at.sheet != sheet || d.at.side != side) continue;
            if (!headed) {
                // The ferrite and choke sheets head their fields as the simple HF model; the other
                // sheets head them as the main resonance.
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
            // On the resistor sheet every key press recomputes and re-lays out. On the other
            // sheets only Enter recomputes, without re-layout. A partly typed number that cannot
            // be read is refused by ComputeZmodel, leaving the model unchanged.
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
            // The counter runs from 0 to 5 cells and starts at 1.
            ud->SetMin(0);
            ud->SetMax(5);
            ud->SetAssociate(count);
            ud->SetPosition(1);
            // Only refreshes the grids, which resizes the columns to the new count. The model
            // picks up the count at the next recompute.
            ud->OnClick = [this](plat::UpDownButton) { UpdateOngletModele(); };
            auto* grid = f.Add<plat::StringGrid>(g.name, {4, yy + 44, 196, 100});
            grid->SetFixedCols(1);
            grid->SetFixedRows(1);
            // One header row plus one row per caption. The column count is set when
            // UpdateOngletModele fills the grid.
            grid->SetRowCount(static_cast<int>(g.rows.size()) + 1);
            grid->SetColCount(2);
            grid->SetDefaultColWidth(50);
            // The row captions ("Rp(ohms)") need more than a value column.
            grid->SetColWidths(0, 70);
            grid->SetDefaultRowHeight(22);
            grid->OnKeyDown = [this](int& key, plat::ShiftState) {
                // Enter recomputes without re-layout, so the cells being edited are not rewritten.
                if (key == plat::VK_RETURN) ParameterChanged(false);
            };
            Grids[g.name] = grid;
            Counters[g.name] = ud;
            // Each grid block is 150 px tall: 44 for the labels and counter, 100 for the grid, 6
            // of gap.
            yy += 150;
        }
    }
}

// ---- model page ----------------------------------------------------------------

void TFormPassiveModel::UpdateOngletModele() {
    // ItemIndex is -1 when nothing is selected; the clamp falls back to sheet 0.
    const int sheet = std::max(ComboBoxSelectComponent->ItemIndex(), 0);
    for (int s = 0; s < 7; ++s) ComponentSheets[static_cast<std::size_t>(s)]->SetTabVisible(s == sheet);
    PageControlComponent->SetActivePageIndex(sheet);
    // The film sheet has no model list and no grids.
    if (sheet == FilmSheet) return;
    const ModelList& ml = ModelListDefs[sheet];
    const int mi = std::max(this->ModelLists[static_cast<std::size_t>(sheet)]->ItemIndex(), 0);
    const M model = ml.models[static_cast<std::size_t>(mi)];
    for (const GridDef& g : GridDefs) {
        if (g.at.sheet != sheet) continue;
        plat::StringGrid* grid = Grids[g.name];
        plat::UpDown* ud = Counters[g.name];
        // Every widget of a grid is hidden unless the grid belongs to the chosen model; hidden
        // grids are not refilled.
        const bool shown = g.model == model;
        for (QWidget* w : std::initializer_list<QWidget*>{grid, ud, ud->Associate(), GridLabels[g.name].first,
                                                          GridLabels[g.name].second})
            w->setVisible(shown);
        if (!shown) continue;
        const std::string key = g.name;
        // Writes the value divided by factor with three decimals, and records text and exact value
        // under "grid:col:row" so that ReadValue can return the exact value while the cell is
        // unchanged.
        const auto put = [&](int col, int row, double v, double factor) {
            grid->SetCells(col, row, ShowValue(key + ":" + Str(col) + ":" + Str(row), v, factor));
        };
        grid->ClearCells();
        grid->SetCells(0, 0, "Cell #");
        for (std::size_t r = 0; r < g.rows.size(); ++r) grid->SetCells(0, static_cast<int>(r) + 1, g.rows[r]);
        // Dispersion columns follow the model's own counts, not the counter: the RL cells first,
        // then the RC-L cells, each count capped at PassiveMaxCells. With 2 RL and 1 RC-L cell,
        // columns 1 and 2 are RL, column 3 is RC-L, and there are 4 columns with the caption
        // column.
        if (g.kind == GridKind::Dispersion) {
            if (!model_) {
                // Without a model only the caption column remains.
                grid->SetColCount(1);
                continue;
            }
            const Passive& p = *model_;
            const int nRL = std::min(p.NbFerrite_RL_Cells, PassiveMaxCells);
            const int nRC = std::min(p.NbFerrite_RC_L_Cells, PassiveMaxCells);
            grid->SetColCount(nRL + nRC + 1);
            for (int n = 1; n <= nRL; ++n) {
                grid->SetCells(n, 0, Str(n));
                // The model's cell arrays are indexed from 1.
                put(n, 1, p.R_RLFerrite_n[n], 1);
                put(n, 2, p.L_RLFerrite_n[n], 1e-6);
                // An RL cell has no capacitor, so its C row shows "--".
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
        // Secondary and ESR grids take their column count from the counter. Without a model only
        // the cell numbers are written.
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

// If the control still shows exactly the text ShowValue last wrote under key, the stored unrounded
// value is returned. Otherwise the text is parsed and multiplied by factor, and the reader records
// an error under caption if parsing fails. For example, 1.234567e-7 F shown in nF reads "123.457";
// left untouched, it reads back as 1.234567e-7, not 1.23457e-7.
double TFormPassiveModel::ReadValue(FieldReader& read, const std::string& key, const std::string& text,
                                     const std::string& caption, double factor) const {
    const auto it = shown_.find(key);
    if (it != shown_.end() && it->second.first == text) return it->second.second;
    return read.Number(text, caption) * factor;
}

// Three decimals in the displayed unit: a capacitor of 1e-7 F with factor 1e-9 shows as "100.000".
std::string TFormPassiveModel::ShowValue(const std::string& key, double value, double factor) {
    const std::string text = FormatFixed(value / factor, 3);
    shown_[key] = {text, value};
    return text;
}

// Finds the field's unit factor by control name; a name not in FieldDefs changes nothing.
void TFormPassiveModel::ShowFitted(const std::string& field, double value) {
    for (const FieldDef& d : FieldDefs)
        if (field == d.name) Fields[d.name]->SetText(ShowValue(d.name, value, d.factor));
}

void TFormPassiveModel::PageControlModelChange() {
    // The flag is set before any work, so every later call returns at once, whether or not this
    // call succeeded.
    if (ModelPageInitialised) return;
    ModelPageInitialised = true;
    if (!model_) {
        // A default model gets 1000 frequency points from 100 kHz to 1 GHz.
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
    // Refuses when there is no model or its point count is outside 1 to 2000.
    if (!model_ || model_->NbFreq < 1 || model_->NbFreq > 2000) return false;
    Passive& p = *model_;
    const int sheet = std::max(ComboBoxSelectComponent->ItemIndex(), 0);
    p.CompoType = SheetKinds[sheet];
    // Every field and cell is read before the model takes any of them, so a
    // text that is no number leaves the model, and the curves drawn from it,
    // as they were.
    FieldReader read;
    // The deferred model updates, run in order only once every text has been read without error.
    std::vector<std::function<void()>> writes;
    if (sheet != FilmSheet) {
        const int mi = std::max(ModelLists[static_cast<std::size_t>(sheet)]->ItemIndex(), 0);
        const M model = ModelListDefs[sheet].models[static_cast<std::size_t>(mi)];
        writes.push_back([&p, model] { p.ModelCompoType = model; });
        for (const FieldDef& d : FieldDefs) {
            if (d.at.sheet != sheet) continue;
            const double v = ReadValue(read, d.name, Fields[d.name]->Text(), d.caption, d.factor);
            const bool forced = ForceBoxes[d.name]->Checked();
            // d refers to an entry of the static FieldDefs table, so capturing it by reference
            // stays valid until the write runs.
            writes.push_back([&p, &d, v, forced] {
                p.*d.field = v;
                p.*d.flag = forced;
            });
        }
        for (const GridDef& g : GridDefs) {
            // Only the grids of the selected model are read; hidden grids keep their model values.
            if (g.at.sheet != sheet || g.model != model) continue;
            plat::StringGrid* grid = Grids[g.name];
            const int count = Counters[g.name]->Position();
            const std::string key = g.name;
            // A cell is named by its row's caption and its cell number.
            const auto set = [&](const std::string& param, int col, int row, double factor) {
                // The name used in the error message, for example "L(nH) of cell 2".
                const std::string caption = std::string(g.rows[static_cast<std::size_t>(row - 1)]) + " of cell " +
                                            Str(col);
                // The same "grid:col:row" key that UpdateOngletModele recorded, so unchanged cells
                // keep their exact values.
                const double v = ReadValue(read, key + ":" + Str(col) + ":" + Str(row), grid->Cells(col, row),
                                           caption, factor);
                writes.push_back([&p, param, v] { p.SetParamModel(param, v); });
            };
            switch (g.kind) {
            case GridKind::Secondary:
                // A grid on the choke's differential-mode tab (side 2) sets the differential-mode
                // cell count.
                writes.push_back([&p, side = g.at.side, count] { (side == 2 ? p.NbCellSecondDM : p.NbCellSecond) = count; });
                // Parameter names are the grid's prefix plus the cell number, for example "Rp1",
                // "L1", "C1" on the inductor, or "RpDM1" on the choke's differential-mode tab.
                for (int n = 1; n <= count; ++n)
                    for (std::size_t r = 0; r < g.params.size(); ++r)
                        set(g.params[r] + Str(n), n, static_cast<int>(r) + 1, g.factors[r]);
                break;
            case GridKind::Esr:
                writes.push_back([&p, count] { p.NbESR_RC_Cells = count; });
                for (int n = 1; n <= count; ++n)
                    for (std::size_t r = 0; r < g.params.size(); ++r)
                        set(g.params[r] + Str(n), n, static_cast<int>(r) + 1, g.factors[r]);
                break;
            case GridKind::Dispersion: {
                // The RL count comes from the counter, but the number of RC-L cells is the model's
                // current one. RC-L cells are read from the columns after the RL ones: with a
                // count of 2, RC-L cell 1 is column 3.
                writes.push_back([&p, count] { p.NbFerrite_RL_Cells = count; });
                for (int n = 1; n <= count; ++n) {
                    set("Ferrite_RL_R" + Str(n), n, 1, 1);
                    set("Ferrite_RL_L" + Str(n), n, 2, 1e-6);
                }
                for (int k = 1; k <= std::min(p.NbFerrite_RC_L_Cells, PassiveMaxCells); ++k) {
                    set("Ferrite_RCL_R" + Str(k), count + k, 1, 1);
                    set("Ferrite_RCL_L" + Str(k), count + k, 2, 1e-6);
                    set("Ferrite_RCL_C" + Str(k), count + k, 3, 1e-12);
                }
                break;
            }
            }
        }
    }
    // On any refused text the status bar shows the reader's error and the model is not touched.
    // fieldRefused_ remembers that the message must be cleared on the next success.
    if (!read.Ok()) {
        StatusPassiveModeling->SetPanelText(0, read.Error() + " The model is not computed.");
        fieldRefused_ = true;
        return false;
    }
    // Clears the status only if this code put a refusal there, so other status texts are kept.
    if (fieldRefused_) StatusPassiveModeling->SetPanelText(0, "");
    fieldRefused_ = false;
    // ModelCompoType is written first, then the fields, then each grid's count and cells, in the
    // order they were queued.
    for (const auto& write : writes) write();
    // Computes the model impedance over frequency indices 1 to NbFreq.
    return p.LaunchCalculModele(1, p.NbFreq);
}

void TFormPassiveModel::ParameterChanged(bool layout) {
    // When the compute is refused or fails, nothing is redrawn.
    if (!ComputeZmodel()) return;
    UpdateSimuCurves();
    // The re-layout redraws the grids from the model values just written.
    if (layout) UpdateOngletModele();
    UpdateErrorTermDisplay();
}

void TFormPassiveModel::UpdateSimuCurves() {
    if (!model_ || !plot_) return;
    Passive& p = *model_;
    Graph2D& g = *plot_;
    // The curves are limited to PassiveMaxPoints points, whatever NbFreq is.
    const int n = std::min(p.NbFreq, PassiveMaxPoints);
    g.RemoveAllCourbe(passive_plot::Simu);
    PlotFour(g, p, passive_plot::Simu, FromComplex(p.Zsimu_abs, p.Zsimu, n), SimuNames);
    // The differential-mode curves exist only for a four-terminal device.
    if (DeviceTerminalCount == 4) {
        g.RemoveAllCourbe(passive_plot::SimuDM);
        PlotFour(g, p, passive_plot::SimuDM, FromComplex(p.Zsimu_dm_abs, p.Zsimu_dm, n), SimuNamesDM);
    }
    // The new curves start out visible, so the display checkboxes are applied again.
    UpdateShowHideGraphCurves();
    g.UpdateGraph();
}

void TFormPassiveModel::UpdateErrorTermDisplay() {
    // Shown only with measurements loaded and the page initialised. The relative error is a
    // fraction: 0.0312 shows as "3.12%".
    if (model_ && model_->Meas_loaded && ModelPageInitialised)
        LabelErrorRMS->SetCaption("RMS error = " + FormatFixed(model_->Erreur_RMS_abs, 2) + "ohms ; " +
                                  FormatFixed(100 * model_->Erreur_RMS_rel, 2) + "%");
    else
        LabelErrorRMS->SetCaption("RMS error =");
}

// Copies the fitted model back into the selected sheet's fields through ShowFitted, sets the
// counters of the fitted model's grids, then refills the grids. Film or an unknown sheet returns
// without refreshing.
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
        // In the dispersion model the ferrite's L0 field is left as it was.
        if (model != M::SimpleHF_ur_disp) ShowFitted("EditFerriteL0", p.L0);
        ShowFitted("EditFerriteRs", p.R0);
        ShowFitted("EditFerriteRp", p.Rp0);
        if (model == M::MultiResonant) counter("StringGridFerriteSecondResoParam", p.NbCellSecond);
        // The counter is set from the model's RL cell count, so the counter and the grid agree.
        if (model == M::SimpleHF_ur_disp) counter("StringGridFerriteRLCells", p.NbFerrite_RL_Cells);
        break;
    case ChokeSheet:
        ShowFitted("EditCMC_L0DM", p.L0DM);
        ShowFitted("EditCMC_R0DM", p.R0Dm);
        ShowFitted("EditCMC_CpDM", p.C0DM);
        ShowFitted("EditCMC_RpDM", p.Rp0DM);
        // In the dispersion model the choke's common-mode L0 field is left as it was.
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
    // The fit starts from a model computed from the current entries; refused fields stop it here.
    if (!ComputeZmodel()) return;
    Passive& p = *model_;
    if (p.LaunchFitModel()) {
        UpdateAffichageParamModeleFit();
        // The fields now show the fitted values, which ReadValue returns exactly, so this
        // recompute rebuilds the fitted impedance for the curves and the error.
        ComputeZmodel();
        UpdateSimuCurves();
        UpdateErrorTermDisplay();
        LabelStatusFit->SetCaption("Fitting done.");
        LabelStatusFit->SetFontColor(plat::clGreen);
        LabelStatusFit->Show();
        RichEditDebug->Lines().Clear();
        // The debug lines are indexed from 1 to NbDebugLines.
        for (int i = 1; i <= p.NbDebugLines; ++i) RichEditDebug->Lines().Add(p.DebugResultLines[i]);
        // A default component name is offered only when the name field is empty.
        if (EditSubcircuitName->Text().empty()) EditSubcircuitName->SetText(p.GiveDefaultComponentName());
    } else {
        LabelStatusFit->SetCaption("Fitting failed !");
        LabelStatusFit->SetFontColor(plat::clRed);
        LabelStatusFit->Show();
        // Shows the model's own explanation of the failure.
        plat::MessageBox(p.MessageStatusFitting, "Error", MB_OKCANCEL | MB_ICONERROR);
        RichEditDebug->Lines().Clear();
        RichEditDebug->Lines().Add("Fitting failed!");
    }
}
