/*
 * Drives the frequency-planning window: reads two frequencies with their units and a maximum
 * harmonic order, checks them, and fills a square array of intermodulation values and a numbered
 * list from the plan that ComputeFreqPlan returns. The plan is kept in plan_ between Compute and
 * Save; UpdateOptions and Close drop it, and a refused Compute leaves the previous plan and grids
 * in place. Save writes the current field texts together with the kept plan.
 */
#include "spectrum/converters/D_FreqPlan.h"

#include "platform/command_table.h"
#include "platform/form_builder.h"
#include "platform/window_registry.h"
#include "util/eng_number.h"
#include "util/field_reader.h"
#include "util/file_io.h"
#include "util/ui_port.h"

namespace {

plat::ComboBox* AddUnitList(plat::FormBuilder& b, const std::string& name, plat::Bounds at) {
    auto* c = b.Add<plat::ComboBox>(name, at);
    c->SetStyle(plat::ComboStyle::DropDownList);
    for (const std::string& unit : FreqPlanUnits()) c->Items().Add(unit);
    c->SetItemIndex(2);  // MHz
    return c;
}

plat::StringGrid* AddGrid(plat::FormBuilder& b, const std::string& name, plat::Bounds at, int colWidth) {
    auto* g = b.Add<plat::StringGrid>(name, at);
    g->SetDefaultColWidth(colWidth);
    g->SetDefaultRowHeight(20);
    return g;
}

}  // namespace

TFormFreqPlan::TFormFreqPlan() : Form(nullptr, "FormFreqPlan") {
    SetCaption("Frequency Planning");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(780, 562);

    StatusFreqPlan = new plat::StatusBar(this, "StatusFreqPlan");
    StatusFreqPlan->SetAlign(plat::Align::Bottom);
    StatusFreqPlan->SetHeight(22);
    StatusFreqPlan->SetSimplePanel(true);

    plat::FormBuilder b(this);
    Label1 = b.AddLabel("Label1", "Frequency 1 (MHz)", {12, 14, 130, 18});
    EditF1 = b.AddEdit("EditF1", {146, 10, 90, 24}, "200");
    ComboBoxUnit1 = AddUnitList(b, "ComboBoxUnit1", {242, 10, 72, 24});
    Label2 = b.AddLabel("Label2", "Frequency 2 (MHz)", {12, 46, 130, 18});
    EditF2 = b.AddEdit("EditF2", {146, 42, 90, 24}, "100");
    ComboBoxUnit2 = AddUnitList(b, "ComboBoxUnit2", {242, 42, 72, 24});
    Label3 = b.AddLabel("Label3", "Max. Harmonic Index", {12, 78, 130, 18});
    EditOrder = b.AddEdit("EditOrder", {146, 74, 56, 24});
    UpDownOrder = b.Add<plat::UpDown>("UpDownOrder", {202, 74, 18, 24});
    UpDownOrder->SetMin(1);
    UpDownOrder->SetMax(FreqPlanMaxOrder);
    UpDownOrder->SetAssociate(EditOrder);
    UpDownOrder->SetPosition(10);

    sbCompute = b.AddSpeedButton("sbCompute", "Compute", {340, 10, 90, 26}, [this] { sbComputeClick(); });
    sbSave = b.AddSpeedButton("sbSave", "Save", {340, 42, 90, 26}, [this] { sbSaveClick(); });
    sbClose = b.AddSpeedButton("sbClose", "Close", {340, 74, 90, 26}, [this] { sbCloseClick(); });

    Label4 = b.AddLabel("Label4", "Frequency Planning Array", {12, 112, 300, 18});
    StringGridFreqArray = AddGrid(b, "StringGridFreqArray", {12, 132, 540, 396}, 78);
    Label5 = b.AddLabel("Label5", "List of Frequency", {564, 112, 200, 18});
    StringGridFreqList = AddGrid(b, "StringGridFreqList", {564, 132, 204, 396}, 60);

    SaveDialogFreq.Filter = "Fichier texte|*.txt";

    FreqPlanOrder = 10;
    FreqPlanCount = 10;
    ClearFreqPlanGrids(10, 10);
}

void TFormFreqPlan::ClearFreqPlanGrids(int N, int C) {
    StringGridFreqArray->ClearCells();
    StringGridFreqList->ClearCells();
    // One header row and column plus 2N+1 entries for the indices -N..N: N = 10 gives a 22 by 22
    // grid.
    StringGridFreqArray->SetColCount(2 * N + 2);
    StringGridFreqArray->SetRowCount(2 * N + 2);
    StringGridFreqList->SetColCount(2);
    // C values plus a header row: a list of 10 values needs 11 rows.
    StringGridFreqList->SetRowCount(C + 1);
    // The index columns are narrow; the values take the rest.
    StringGridFreqArray->SetColWidths(0, 44);
    StringGridFreqList->SetColWidths(0, 44);
    StringGridFreqList->SetColWidths(1, 136);
}

void TFormFreqPlan::UpdateOptions() {
    plan_.reset();
    // Order and count both take the up-down's position read from its associated edit, so the
    // emptied grids match what the edit shows.
    FreqPlanOrder = FreqPlanCount = UpDownOrder->PositionFromAssociate();
    ClearFreqPlanGrids(FreqPlanOrder, FreqPlanCount);
}

void TFormFreqPlan::sbComputeClick() {
    FieldReader read;
    const double v1 = read.Number(EditF1->Text(), Label1->Caption());
    const double v2 = read.Number(EditF2->Text(), Label2->Caption());
    const int N = read.Count(EditOrder->Text(), Label3->Caption(), FreqPlanMaxOrder);
    // The unit conversion uses the combo index into FreqPlanUnits; the results are checked below
    // only once all three fields have been read.
    const double f1 = UnitToHertz(ComboBoxUnit1->ItemIndex(), v1);
    const double f2 = UnitToHertz(ComboBoxUnit2->ItemIndex(), v2);
    // The range check runs only when every field read; it can still refuse the values taken
    // together.
    if (read.Ok()) read.Refuse(FreqPlanRangeRefusal(f1, f2, N));
    if (!read.Ok()) {
        // The grids keep the last plan, which "Save" still writes.
        StatusFreqPlan->SetSimpleText(read.Error() + " Nothing is computed.");
        return;
    }
    StatusFreqPlan->SetSimpleText("");
    UpDownOrder->SetPosition(N);
    plan_ = ComputeFreqPlan(f1, f2, N);
    FreqPlanOrder = N;
    // The list length, not N, sizes the list grid.
    FreqPlanCount = static_cast<int>(plan_->List.size());
    ClearFreqPlanGrids(N, FreqPlanCount);

    for (int p = 1; p <= 2 * N + 1; ++p) {
        // Row and column headers run from -N to N: with N = 2, p = 1..5 gives -2, -1, 0, 1, 2.
        StringGridFreqArray->SetCells(0, p, Str(p - N - 1));
        StringGridFreqArray->SetCells(p, 0, Str(p - N - 1));
    }
    for (int i = 1; i <= 2 * N + 1; ++i)
        for (int j = 1; j <= 2 * N + 1; ++j) StringGridFreqArray->SetCells(i, j, FormatEngValue(plan_->At(i, j), 3));
    StringGridFreqList->SetCells(0, 0, "Index");
    StringGridFreqList->SetCells(1, 0, "Frequency");
    for (int r = 1; r <= FreqPlanCount; ++r) {
        StringGridFreqList->SetCells(0, r, Str(r));
        // Row r shows list entry r-1, so rows are numbered from 1.
        StringGridFreqList->SetCells(1, r, FormatEngValue(plan_->List[static_cast<std::size_t>(r - 1)], 3));
    }
}

void TFormFreqPlan::sbSaveClick() {
    if (!plan_) {
        Ui().MessageBox("Nothing to save: press \"Compute\" first.", "Warning", MB_OK | MB_ICONWARNING);
        return;
    }
    if (!SaveDialogFreq.Execute()) return;
    const std::string chosen = SaveDialogFreq.FileName;
    // An existing file is overwritten only when the user answers OK; any other answer leaves it
    // alone.
    if (FileExists(chosen) &&
        Ui().MessageBox("This file already exist. Will you overwrite it?", "Warning", MB_OKCANCEL | MB_ICONQUESTION) !=
            IDOK)
        return;
    const FreqPlanFields fields{EditF1->Text(), ComboBoxUnit1->Text(), EditF2->Text(), ComboBoxUnit2->Text(),
                                EditOrder->Text()};
    // The file name comes from FreqPlanFileName applied to the chosen path, and the text from the
    // five field texts as they stand now plus the kept plan.
    WriteTextFileAtomic(FreqPlanFileName(chosen), FreqPlanFileText(fields, *plan_));
}

void TFormFreqPlan::sbCloseClick() {
    // Drops the plan and empties the grids at their current size, so the window holds no results
    // until the next Compute.
    plan_.reset();
    ClearFreqPlanGrids(FreqPlanOrder, FreqPlanCount);
    Close();
}
