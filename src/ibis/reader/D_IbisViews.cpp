// The IBIS window's Models tab (the curve viewer) and Package tab (the pin map
// and the model table summary): the handlers read the controls, call the
// viewer's and the map's rules, and replay the pictures on the paint boxes.
#include "ibis/reader/D_Ibis.h"

#include "ibis/reader/package_map.h"
#include "plot/canvas_replay.h"
#include "platform/canvas_port_adapter.h"
#include "schematic/messages.h"
#include "schematic/tables.h"
#include "schematic/technology.h"
#include "util/field_reader.h"
#include "util/file_io.h"
#include "util/path_names.h"

namespace {

// Draws the recorded canvas calls onto the box's canvas through a port adapter, then asks the box
// to update. The same call serves OnPaint and each fresh drawing, so a repaint shows the last
// picture again without asking the viewer or the map to compute it.
void Replay(plat::PaintBox* box, const std::vector<CanvasCall>& calls) {
    plat::CanvasPortAdapter port(box->Canvas());
    ReplayCanvasCalls(port, calls);
    box->update();
}

// Models are numbered from 1 by the reader. An index outside 0..IbisMaxModels is clamped rather
// than refused, so the viewer always gets some model slot, even before any file is loaded.
IbisModel& CurrentModel() {
    IbisState& s = Ibis();
    return s.Models[static_cast<size_t>(std::clamp(s.CurrentModel, 0, IbisMaxModels))];
}

}  // namespace

// Sets every handler of the two tabs. It must run before any of these controls is used, since the
// buttons, combos and paint boxes have no behaviour without it.
void TFormIbis::ConnectViews() {
    // Models tab.
    for (plat::SpeedButton* b : {sbPu, sbPd, sbGc, sbPc, sbRw, sbFw}) b->OnClick = [this] { DoViewModel(true, true); };
    ComboModel->OnChange = [this] { ComboModelChange(); };
    // Row 0 is the header, so only a click on row 1 or below selects a model.
    StringModel->OnSelectCell = [this](int col, int row, bool&) {
        if (row >= 1) StringModelClick(col, row);
    };
    sbRedraw->OnClick = [this] { sbRedrawClick(); };
    sbYScaleUp->OnClick = [this] { sbYScaleClick(true); };
    sbYScaleDown->OnClick = [this] { sbYScaleClick(false); };
    sb0Ion->OnClick = [this] { sb0IonClick(); };
    sbViewAll->OnClick = [this] { sbViewAllClick(); };
    sbViewFull->OnClick = [this] { sbViewFullClick(); };
    sbSign->OnClick = [this] { DoViewModel(true, false); };
    sbSimu->OnClick = [this] { sbSimuClick(); };
    sbDump->OnClick = [this] { sbDumpClick(); };
    PaintIbis->OnPaint = [this] { Replay(PaintIbis, ibisPicture_); };
    // FilterIndex is 1-based in this order, so 2 means "Data files"; sbSimuClick relies on that.
    OpenSimu.Filter = "Text files (*.TXT)|*.txt|Data files (*.DAT)|*.dat|All files (*.*)|*.*";

    // Package tab.
    ComboPackage->SetStyle(plat::ComboStyle::DropDownList);
    ComboView->SetStyle(plat::ComboStyle::DropDownList);
    ComboPackage->Items().Assign({"BGA", "PGA", "QFP", "CSP", "SOP", "TSSOP", "DIL", "QFN", "SOIC"});
    // Index -1 means no family is chosen, and GetNewPackageParams then leaves PackageType as the
    // reader set it.
    ComboPackage->SetItemIndex(-1);
    ComboView->Items().Assign({"Top view", "Rear view"});
    ComboView->SetItemIndex(0);
    sbDraw->OnClick = [this] {
        if (GetNewPackageParams()) DrawPackage();
    };
    // Choosing a family runs the Draw button's handler: it reads the X and Y sizes and redraws
    // only when they are accepted.
    ComboPackage->OnChange = sbDraw->OnClick;
    PageControlIbis->OnChange = [this] { PageParamsChange(); };
    PaintPackage->OnPaint = [this] {
        // Each repaint returns the map to die 1 before drawing.
        Ibis().CurrentDie = 1;
        DrawPackage();
    };
    ComboDie->OnChange = [this] { ComboDieChange(); };
    ComboPins2->OnChange = [this] { ComboPins2Change(); };
    for (plat::ComboBox* c : {ComboView, ComboFamily}) c->OnChange = [this] { DrawPackage(); };
    for (plat::CheckBox* c : {CheckPinNames, CheckXY}) c->OnClick = [this] { DrawPackage(); };
    sbIOColor->SetCaption("IOs");
    sbIOColor->OnClick = [this] { sbColorClick(false); };
    sbBackColor->OnClick = [this] { sbColorClick(true); };
}

// ---- Models tab ----

IbisCurveKind TFormIbis::CurveShown() const {
    // The buttons are tested in this order, and Pullup is the fallback when none of the other five
    // is down, even if sbPu is up too.
    if (sbPd->Down()) return IbisCurveKind::Pulldown;
    if (sbGc->Down()) return IbisCurveKind::GndClamp;
    if (sbPc->Down()) return IbisCurveKind::PowerClamp;
    if (sbRw->Down()) return IbisCurveKind::Rising;
    if (sbFw->Down()) return IbisCurveKind::Falling;
    return IbisCurveKind::Pullup;
}

void TFormIbis::ClearIbisImage() {
    plat::Canvas& c = PaintIbis->Canvas();
    c.Brush.Color = plat::clWhite;
    c.FillRect(PaintIbis->ClientRect());
}

// Hands the current model, the shown curve, the sign button and the box size to the viewer. LabelV
// changes only when rescale is set. The Y edits change only when the view returns a range. The
// picture is kept in ibisPicture_ so OnPaint can replay it, and the box is whitened first so no
// earlier curve shows through.
void TFormIbis::DoViewModel(bool rescale, bool autoFit) {
    IbisViewRequest r;
    r.Model = &CurrentModel();
    r.Curve = CurveShown();
    r.Sign = sbSign->Down();
    r.Rescale = rescale;
    r.AutoFit = autoFit;
    r.Width = PaintIbis->width();
    r.Height = PaintIbis->height();
    r.TechVdd = TechVdd();
    const IbisView v = DrawIbisModel(IbisViewer(), r);
    if (rescale) LabelV->SetCaption(v.LabelV);
    if (!v.YFrom.empty()) {
        EditYFrom->SetText(v.YFrom);
        EditYTo->SetText(v.YTo);
    }
    ibisPicture_ = v.Picture;
    ClearIbisImage();
    Replay(PaintIbis, ibisPicture_);
}

void TFormIbis::ScanValidModels() {
    const IbisModel& m = CurrentModel();
    const struct {
        plat::SpeedButton* button;
        IbisCurveKind kind;
    } buttons[] = {{sbPu, IbisCurveKind::Pullup},     {sbPd, IbisCurveKind::Pulldown}, {sbGc, IbisCurveKind::GndClamp},
                   {sbPc, IbisCurveKind::PowerClamp}, {sbRw, IbisCurveKind::Rising},   {sbFw, IbisCurveKind::Falling}};
    // A curve button is enabled only when its table holds at least two points.
    for (const auto& b : buttons) b.button->SetEnabled(CurveOf(m, b.kind).Count > 1);
}

void TFormIbis::ComboModelChange() {
    // Combo items are 0-based and models are 1-based, so item 0 is model 1.
    Ibis().CurrentModel = ComboModel->ItemIndex() + 1;
    ScanValidModels();
    DoViewModel(true, true);
}

void TFormIbis::StringModelClick(int col, int row) {
    // Grid row r is model r, because row 0 is the header.
    Ibis().CurrentModel = row;
    RichEditIbis->ShowLine(CurrentModel().FirstLine);
    LabelSelectModel->SetCaption("Model : " + StringModel->Cells(0, row));
    if (row - 1 < ComboModel->Items().Count()) ComboModel->SetItemIndex(row - 1);
    ScanValidModels();
    // The grid's curve columns 3..8 run pull-up, pull-down, power clamp, ground clamp, rising,
    // falling. Power comes before ground here, unlike in the button list of ScanValidModels. Only
    // an enabled button is pressed, so a click on an empty curve's column only selects the model.
    plat::SpeedButton* const columns[] = {sbPu, sbPd, sbPc, sbGc, sbRw, sbFw};
    if (col >= 3 && col <= 8 && columns[col - 3]->isEnabled()) {
        columns[col - 3]->SetDown(true);
        DoViewModel(true, true);
    }
}

void TFormIbis::sbRedrawClick() {
    FieldReader fields;
    // Both edits are parsed into the viewer's range, and errors collect in fields. On a bad value
    // an error box shows and nothing is redrawn.
    SetCurrentRange(IbisViewer(), EditYFrom->Text(), EditYTo->Text(), fields);
    if (!fields.Ok()) {
        ErrorBox(fields.Error());
        return;
    }
    DoViewModel(true, false);
}

void TFormIbis::sbYScaleClick(bool up) {
    IbisViewerState& v = IbisViewer();
    // Each click scales by 1.3 either way, so one up and one down return to the former scale. The
    // redraw keeps the range: it neither rescales nor fits.
    v.YScale = up ? v.YScale * 1.3 : v.YScale / 1.3;
    DoViewModel(false, false);
}

void TFormIbis::sb0IonClick() {
    // Redraws only when ZoomOnCurrent reports that it set a range.
    if (ZoomOnCurrent(IbisViewer(), CurrentModel(), CurveShown())) DoViewModel(true, false);
}

void TFormIbis::sbViewAllClick() {
    IbisViewerState& v = IbisViewer();
    v.Ymin = v.SavedYmin;
    v.Ymax = v.SavedYmax;
    DoViewModel(true, false);
}

void TFormIbis::sbViewFullClick() {
    // The redraw passes rescale false, because DoViewModel overwrites LabelV only on a rescale;
    // this keeps the caption just set here.
    LabelV->SetCaption(ViewFullVoltage(IbisViewer(), CurrentModel(), TechVdd(), PaintIbis->width()));
    DoViewModel(false, false);
}

void TFormIbis::LoadDataFromFile(int option) {
    IbisViewerState& v = IbisViewer();
    // The overlay is emptied first, so a missing file leaves no points from an earlier load.
    v.Overlay.clear();
    const IbisOverlayFile f = ReadIbisOverlay(OpenSimu.FileName, option);
    if (!f.Found) {
        ShowStatus("File \"" + OpenSimu.FileName + "\" not found...");
        return;
    }
    v.Overlay = f.Points;
}

void TFormIbis::sbSimuClick() {
    // The dialog proposes the schematic's name with ".txt".
    OpenSimu.FileName = ReplaceExtension(Sch().CurrentFileName, ".txt");
    if (OpenSimu.Execute()) {
        ShowStatus("Select simulation results from \"" + OpenSimu.FileName + "\"");
        // The "Data files" filter (index 2) reads as option 2, and every other filter as option 1.
        LoadDataFromFile(OpenSimu.FilterIndex == 2 ? 2 : 1);
        DoViewModel(true, true);
    }
    // Runs whether or not the dialog was accepted, applying the Y range now in the edits.
    sbRedrawClick();
}

// ---- Package tab ----

void TFormIbis::DumpPinXY() {
    const IbisState& s = Ibis();
    const size_t d = static_cast<size_t>(std::clamp(s.CurrentDie, 1, IbisDies));
    EditPinX->SetText(std::to_string(s.GridMaxColumn[d]));
    EditPinY->SetText(std::to_string(s.GridMaxRow[d]));
}

bool TFormIbis::GetNewPackageParams() {
    IbisState& s = Ibis();
    const size_t d = static_cast<size_t>(std::clamp(s.CurrentDie, 1, IbisDies));
    FieldReader fields;
    // Both sizes go into one FieldReader, which is checked once, so neither size is stored unless
    // both pass.
    const int columns = PackageGridSizeOf(EditPinX->Text(), "X", fields);
    const int rows = PackageGridSizeOf(EditPinY->Text(), "Y", fields);
    if (!fields.Ok()) {
        ErrorBox(fields.Error());
        return false;
    }
    s.GridMaxColumn[d] = columns;
    s.GridMaxRow[d] = rows;
    if (ComboPackage->ItemIndex() >= 0) {
        // A family name that PackageTypeOfItem does not know (a negative result) keeps the current
        // family.
        const int type = PackageTypeOfItem(ComboPackage->Text());
        if (type >= 0) s.PackageType = static_cast<std::uint8_t>(type);
    }
    return true;
}

void TFormIbis::DrawPackage() {
    // Writes the stored grid size back into the X and Y edits first, so the edits show the size
    // the map is drawn with.
    DumpPinXY();
    PackageMapRequest r;
    r.Width = PaintPackage->width();
    r.Height = PaintPackage->height();
    r.RearView = ComboView->ItemIndex() == 1;
    r.ShowCoordinates = CheckXY->Checked();
    r.Monochrome = Sch().MonochromeView;
    r.Family = ComboFamily->Text();
    const PackageMap m = DrawPackageMap(r);
    // An empty FoundText keeps the label's earlier text.
    if (!m.FoundText.empty()) LabelPinFound->SetCaption(m.FoundText);
    Replay(PaintPackage, m.Picture);
}

void TFormIbis::PageParamsChange() {
    // Acts only when the Package tab is the page now shown.
    if (PageControlIbis->ActivePage() != TabPackage) return;
    if (GetNewPackageParams()) DrawPackage();
}

void TFormIbis::ComboDieChange() {
    Ibis().CurrentDie = ComboDie->ItemIndex() + 1;
    DrawPackage();
}

void TFormIbis::ComboPins2Change() {
    const int i = ComboPins2->ItemIndex();
    // Item 0 moves no marker, and items at or past IbisPinListSize have no list entry. The map is
    // redrawn in every case.
    if (i > 0 && i < IbisPinListSize) {
        const int die = std::clamp(Ibis().CurrentDie, 1, IbisDies);
        IbisPackagePicture().LocatedPinColumn = PinListColumnOf(i, die);
        IbisPackagePicture().LocatedPinRow = PinListRowOf(i, die);
    }
    DrawPackage();
}

void TFormIbis::sbColorClick(bool back) {
    IbisPinColours& c = IbisPackagePicture().Colours;
    // The background colour when back is set, otherwise the colour of the signal pins. A cancelled
    // dialog keeps the colour, but the map is still redrawn.
    TColor& colour = back ? c.Back : c.Signal;
    plat::ColorDialog dialog;
    dialog.Color = colour;
    if (dialog.Execute()) colour = dialog.Color;
    DrawPackage();
}

void TFormIbis::sbDumpClick() {
    // A grid of fewer than two rows holds only the header.
    if (StringModel->RowCount() < 2) {
        ErrorBox("No model to dump: load an IBIS file first.");
        return;
    }
    std::vector<std::vector<std::string>> grid;
    for (int r = 0; r < StringModel->RowCount(); ++r) {
        grid.emplace_back();
        for (int c = 0; c < StringModel->ColCount(); ++c) grid.back().push_back(StringModel->Cells(c, r));
    }
    // Copies every cell, header included, row by row. The relative name writes "out.ibs" into the
    // working directory.
    WriteTextLinesAtomic("out.ibs", ModelSummaryLines(grid, CurveShown()));
    ShowStatus("Generated \"out.ibs\", with summary table");
    sbRedrawClick();
}
