/*
 * A package-information window for advanced SPICE and IBIS export. The constructor builds a
 * parameters column on the left and five tabs on the right. The kGeometry table ties twelve edits
 * to lengths in the IBIS state: they are held in metres and edited in millimetres. Entering a tab
 * regenerates its content from the shared IBIS, package-RLC and symbol-tool state. The plot tab
 * repaints from the form's Plot settings. UpdateOptions refills the whole form from the current
 * IBIS state, and the export buttons read the fields back before they write files.
 */
#include "ibis/package/D_PackageInfo.h"

#include "ibis/reader/ibis_tables.h"
#include "ibis/package/package_rlc.h"
#include "platform/canvas_port_adapter.h"
#include "platform/dialogs.h"
#include "platform/form_builder.h"
#include "schematic/messages.h"
#include "mainwindow/schematic_to_symbol.h"
#include "schematic/schematic_file.h"
#include "schematic/tables.h"
#include "schematic/spice_names.h"
#include "schematic/view_commands.h"
#include "spice/run/spice_globals.h"
#include "util/clock.h"
#include "util/eng_number.h"
#include "util/errors.h"
#include "util/file_io.h"
#include "util/field_reader.h"
#include "util/path_names.h"

namespace {

// The geometry fields: the value they show (metres).
struct GeometryField {
    // A pointer to a member of the form, so one table entry names the edit that shows the field.
    // The constructor assigns through it, and DumpParameters and UpdateParameters read and write
    // through it.
    plat::Edit* TFormPackageInfo::*edit;
    const char *name, *caption;
    int y;  // place on the parameters tab
    // Returns a reference into the IBIS state, so the same entry serves both to show the value and
    // to store it. Some entries take element 1 of an array there, others a plain member.
    double& (*value)();
};
// The table order is the order in which edits are created, filled and read back. IC fields sit at
// y = 44 to 184 and package fields at 280 to 420, 28 pixels apart; the package type edit at 252 is
// added separately between the two groups.
const GeometryField kGeometry[] = {
    {&TFormPackageInfo::EditIcWidth, "EditIcWidth", "IC width (ic_width):", 44,
     []() -> double& { return Ibis().DieWidth[1]; }},
    {&TFormPackageInfo::EditIcHeight, "EditIcHeight", "IC height (ic_height):", 72,
     []() -> double& { return Ibis().DieHeight[1]; }},
    {&TFormPackageInfo::EditICThick, "EditICThick", "IC thickness (ic_thick) :", 100,
     []() -> double& { return Ibis().DieThickness[1]; }},
    {&TFormPackageInfo::EditICAlt, "EditICAlt", "IC altitude (ic_altitude):", 128,
     []() -> double& { return Ibis().DieAltitude[1]; }},
    {&TFormPackageInfo::EditICXStart, "EditICXStart", "IC relative origin X (ic_xstart) :", 156,
     []() -> double& { return Ibis().DieXStart[1]; }},
    {&TFormPackageInfo::EditICYStart, "EditICYStart", "IC relative origin Y (ic_ystart):", 184,
     []() -> double& { return Ibis().DieYStart[1]; }},
    {&TFormPackageInfo::EditLeadAlt, "EditLeadAlt", "Lead Altitude (lead_altitude) :", 280,
     []() -> double& { return Ibis().LeadAltitude[1]; }},
    {&TFormPackageInfo::EditPackPitch, "EditPackPitch", "Package pitch (pack_pitch):", 308,
     []() -> double& { return Ibis().PackagePitch[1]; }},
    {&TFormPackageInfo::EditPackCavity, "EditPackCavity", "Package cavity (pack_cavity):", 336,
     []() -> double& { return Ibis().PackageCavity; }},
    {&TFormPackageInfo::EditPackWidth, "EditPackWidth", "Package width (pack_width) :", 364,
     []() -> double& { return Ibis().PackageWidth; }},
    {&TFormPackageInfo::EditPackHeight, "EditPackHeight", "Package height (pack_height):", 392,
     []() -> double& { return Ibis().PackageHeight; }},
    {&TFormPackageInfo::EditPackBall, "EditPackBall", "Package ball radius (pack_ball) :", 420,
     []() -> double& { return Ibis().BallRadius[1]; }},
};

// An explanatory sketch: a package body with its cavity and die, or a die
// standing on the lead plane, each dimension named by its keyword.
void DrawSketch(plat::PaintBox* box, bool package) {
    // The whole box is first filled white. Outlines are then drawn with a clear brush, so
    // rectangles stay hollow except where the brush is switched to solid grey for the die.
    plat::CanvasPortAdapter c(box->Canvas());
    const int w = box->width(), h = box->height();
    c.SetBrushStyle(PortBrushStyle::Solid);
    c.SetBrushColor(0xFFFFFF);
    c.FillRect(0, 0, w, h);
    c.SetPenColor(0x000000);
    c.SetPenStyle(PortPenStyle::Solid);
    c.SetFontColor(0x000000);
    c.SetBrushStyle(PortBrushStyle::Clear);
    // Package view: the body is inset 20 pixels (24 at the bottom, leaving room for its caption),
    // with a 72-pixel cavity and a 32-pixel grey die centred in it. Pins run along the top every
    // 14 pixels from x = 30 while x < w - 24. For w = 310 that gives x = 30, 44, …, 282: 19 pins.
    if (package) {
        c.Rectangle(20, 20, w - 20, h - 24);
        c.Rectangle(w / 2 - 36, h / 2 - 30, w / 2 + 36, h / 2 + 26);
        c.SetBrushStyle(PortBrushStyle::Solid);
        c.SetBrushColor(0xC0C0C0);
        c.Rectangle(w / 2 - 16, h / 2 - 14, w / 2 + 16, h / 2 + 12);
        c.SetBrushStyle(PortBrushStyle::Clear);
        for (int x = 30; x < w - 24; x += 14) c.Rectangle(x, 14, x + 6, 20);
        c.TextOut(24, h - 20, "pack_width");
        c.TextOut(w / 2 - 36, h / 2 + 28, "pack_cavity");
        c.TextOut(w - 90, 22, "pack_pitch");
    } else {
        c.MoveTo(10, h - 30);
        c.LineTo(w - 10, h - 30);
        c.SetBrushStyle(PortBrushStyle::Solid);
        c.SetBrushColor(0xC0C0C0);
        c.Rectangle(w / 2 - 50, h - 70, w / 2 + 50, h - 46);
        c.SetBrushStyle(PortBrushStyle::Clear);
        c.MoveTo(w / 2 + 50, h - 58);
        c.LineTo(w - 30, h - 30);
        c.TextOut(w / 2 - 40, h - 90, "ic_width");
        c.TextOut(w / 2 + 54, h - 76, "ic_thick");
        c.TextOut(14, h - 26, "lead_altitude");
        c.TextOut(14, h - 62, "ic_altitude");
    }
}

}  // namespace

// Builds every control. Handlers are attached as lambdas, so each button calls the matching member
// function.
TFormPackageInfo::TFormPackageInfo() : Form(nullptr, "FormPackageInfo") {
    SetCaption("Advanced SPICE and IBIS");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(1010, 600);

    plat::FormBuilder b(this);
    auto* params = b.Add<plat::GroupBox>("GroupParameters", "Parameters", {4, 4, 300, 550});
    b.On(params);
    auto* complexity = b.Add<plat::GroupBox>("GroupComplexity", "Ibis complexity", {6, 18, 288, 262});
    b.On(complexity);
    sbIbis = b.AddSpeedButton("sbIbis", "Generate Ibis", {8, 20, 272, 26}, [this] { sbIbisClick(); });
    sbIbis->SetHint("Advanced Ibis");
    CheckPinToCavity = b.AddCheck("CheckPinToCavity", "Add lines from pins to cavity", {8, 52, 272, 20});
    CheckCavityToIc = b.AddCheck("CheckCavityToIc", "Add lines from cavity to IC", {8, 74, 272, 20});
    CheckBallToBoundary =
        b.AddCheck("CheckBallToBoundary", "Add lines to boundaries (BGA, PGA only)", {8, 96, 272, 20});
    CheckRLC = b.AddCheck("CheckRLC", "Evaluate R,L,C of :", {8, 122, 150, 20});
    ComboRlcOf = b.Add<plat::ComboBox>("ComboRlcOf", {160, 120, 120, 24});
    ComboRlcOf->SetStyle(plat::ComboStyle::DropDownList);
    ComboRlcOf->Items().Assign({"All pins", "GND pins", "Supply pins", "IO pins"});
    CheckRLCPack = b.AddCheck("CheckRLCPack", "Evaluate Rpack,Lpack,Cpack", {8, 150, 272, 20});
    CheckCMatrix = b.AddCheck("CheckCMatrix", "Add Coupling Matrix", {8, 174, 272, 20});
    CheckLMatrix = b.AddCheck("CheckLMatrix", "Add Inductance Matrix", {8, 198, 272, 20});
    // The five layout and RLC checks start ticked; the two matrix checks start clear.
    for (plat::CheckBox* c : {CheckPinToCavity, CheckCavityToIc, CheckBallToBoundary, CheckRLC, CheckRLCPack})
        c->SetChecked(true);
    // Only the three layout checks write straight into the IBIS state on a click. The other checks
    // are read only when an export asks ExportOptions.
    for (plat::CheckBox* c : {CheckPinToCavity, CheckCavityToIc, CheckBallToBoundary})
        c->OnClick = [this] { ApplyLayoutChoices(); };

    b.On(params);
    auto* save = b.Add<plat::GroupBox>("GroupSave", "Save Information as..", {6, 284, 288, 258});
    b.On(save);
    sbGenerateSpice =
        b.AddSpeedButton("sbGenerateSpice", "Spice Sub-circuit", {8, 20, 272, 26}, [this] { sbGenerateSpiceClick(); });
    sbGenerateSpice->SetHint("SPICE Sub-circuit");
    b.AddLabel("LabelSaveTo", "Save to :", {8, 56, 60, 18});
    EditName = b.AddEdit("EditName", {70, 52, 210, 22});
    // The symbol button and the debug memo start hidden; UpdateOptions shows the memo.
    sbDoIt = b.AddSpeedButton("sbDoIt", "Physical Symbol", {8, 80, 272, 26}, [this] { GenerateSymbol(); });
    sbDoIt->SetHint("Generate Symbol with leadframe");
    sbDoIt->Hide();
    MemoDebug = b.Add<plat::Memo>("MemoDebug", {8, 110, 272, 140});
    MemoDebug->SetReadOnly(true);
    MemoDebug->SetScrollBars(plat::ScrollStyle::Both);
    MemoDebug->Lines().Add("<Debug mode>");
    MemoDebug->Hide();

    b.On(this);
    OKBtn = b.AddButton("OKBtn", "OK", {110, 562, 90, 30});
    OKBtn->SetDefault(true);
    OKBtn->ModalResult = plat::mrOk;

    // The right-hand tabs are created directly rather than through the builder, so that b.On can
    // target each tab sheet afterwards.
    PageControl = new plat::PageControl(this, "PageControl");
    PageControl->SetBounds(310, 4, 696, 592);
    TabParams = new plat::TabSheet(PageControl, "TabParams", "Hidden IBIS parameters");
    TabIbis = new plat::TabSheet(PageControl, "TabIbis", "IBIS netlist");
    TabSpice = new plat::TabSheet(PageControl, "TabSpice", "Spice Netlist");
    TabPlot = new plat::TabSheet(PageControl, "TabPlot", "R,L,C distribution");
    TabCoupling = new plat::TabSheet(PageControl, "TabCoupling", "Mutual Coupling");
    PageControl->OnChange = [this] { PageControlChange(); };

    // "Hidden IBIS parameters": the geometry in millimetres.
    b.On(TabParams);
    auto* info = b.Add<plat::GroupBox>("GroupInfo", "IC and Package Information", {6, 4, 676, 490});
    b.On(info);
    auto* icTitle = b.AddLabel("LabelIcInfo", "IC Information", {12, 22, 200, 18});
    icTitle->SetFontStyle(true);
    auto* packTitle = b.AddLabel("LabelPackInfo", "Package Information", {12, 230, 200, 18});
    packTitle->SetFontStyle(true);
    auto* units = b.AddLabel("LabelUnits", "All parameters in mm", {460, 22, 200, 18});
    units->SetFontStyle(false, true);
    // The label name is the edit name with its first four characters dropped: "EditIcWidth" gives
    // "LabelIcWidth".
    const auto field = [&b](const std::string& name, const std::string& caption, int y) {
        return b.AddLabelledEdit("Label" + name.substr(4), caption, 12, name, {236, y, 90, 22});
    };
    // Each created edit is stored in the form member that the table entry points to.
    for (const GeometryField& f : kGeometry) this->*f.edit = field(f.name, f.caption, f.y);
    EditPackageType = field("EditPackageType", "Package type :", 252);
    EditPackageType->SetEnabled(false);
    PaintDiePicture = new plat::PaintBox(info, "PaintDiePicture");
    PaintDiePicture->setGeometry(350, 48, 310, 160);
    PaintDiePicture->OnPaint = [this] { DrawSketch(PaintDiePicture, false); };
    PaintPackagePicture = new plat::PaintBox(info, "PaintPackagePicture");
    PaintPackagePicture->setGeometry(350, 256, 310, 200);
    PaintPackagePicture->OnPaint = [this] { DrawSketch(PaintPackagePicture, true); };
    b.On(TabParams);
    auto* bottom = b.Add<plat::GroupBox>("GroupUpdate", "", {6, 500, 676, 56});
    b.On(bottom);
    sbUpdate = b.AddSpeedButton("sbUpdate", "Update", {12, 16, 140, 28}, [this] { UpdateParameters(); });
    sbDump = b.AddSpeedButton("sbDump", "Dump to TXT file", {160, 16, 160, 28}, [this] { sbDumpClick(); });

    b.On(TabIbis);
    MemoIbis = b.Add<plat::Memo>("MemoIbis", {4, 4, 680, 552});
    MemoIbis->SetScrollBars(plat::ScrollStyle::Both);
    MemoIbis->SetWordWrap(false);
    b.On(TabSpice);
    MemoSpice = b.Add<plat::Memo>("MemoSpice", {4, 4, 680, 552});
    MemoSpice->SetScrollBars(plat::ScrollStyle::Both);
    MemoSpice->SetWordWrap(false);

    // "R,L,C distribution".
    b.On(TabPlot);
    PaintRLC = new plat::PaintBox(TabPlot, "PaintRLC");
    PaintRLC->setGeometry(4, 4, 680, 510);
    PaintRLC->SetColor(plat::clWhite);
    // Paints the quantity chosen in ComboRLC. ComboRLC is assigned below, but the handler reads it
    // only at paint time. An index of -1 (no selection) is held to 0, which is Resistance.
    PaintRLC->OnPaint = [this] {
        plat::CanvasPortAdapter c(PaintRLC->Canvas());
        DrawPackagePlot(c, PaintRLC->width(), PaintRLC->height(),
                        static_cast<PackagePlotValue>(std::max(0, ComboRLC->ItemIndex())), Plot);
    };
    ComboRLC = b.Add<plat::ComboBox>("ComboRLC", {8, 526, 180, 24});
    ComboRLC->SetStyle(plat::ComboStyle::DropDownList);
    ComboRLC->Items().Assign(
        {"Resistance", "Self Inductance", "Capacitance", "Mutual Inductance", "Mutual Capacitance"});
    // Index 1 makes Self Inductance the quantity drawn first.
    ComboRLC->SetItemIndex(1);
    ComboRLC->OnChange = [this] { DrawGrid(); };
    sbZoomOut = b.AddSpeedButton("sbZoomOut", "-", {200, 524, 32, 28}, [this] { sbZoomOutClick(); });
    sbZoomOut->SetHint("Zoom out");
    sbZoomIn = b.AddSpeedButton("sbZoomIn", "+", {236, 524, 32, 28}, [this] { sbZoomInClick(); });
    sbZoomIn->SetHint("Zoom in");
    sbDrawRLC = b.AddSpeedButton("sbDrawRLC", "Draw", {280, 524, 80, 28}, [this] { DrawGrid(); });
    sbFit = b.AddSpeedButton("sbFit", "Fit", {366, 524, 80, 28}, [this] { sbFitClick(); });

    // "Mutual Coupling".
    b.On(TabCoupling);
    StringCoupling = b.Add<plat::StringGrid>("StringCoupling", {4, 4, 680, 510});
    StringCoupling->SetColCount(10);
    StringCoupling->SetRowCount(16);
    b.AddLabel("LabelFilterK", "Neglect if K (%) less than :", {8, 530, 180, 18});
    EditFilterK = b.AddEdit("EditFilterK", {190, 526, 60, 22});
    sbCapa = b.AddSpeedButton("sbCapa", "C coupling", {262, 524, 100, 28}, [this] { DumpCoupling(); });
    sbCapa->SetHint("Add virtual capacitance");
    sbInductor = b.AddSpeedButton("sbInductor", "L coupling", {366, 524, 100, 28}, [this] { DumpCoupling(); });
    sbInductor->SetHint("Add virtual Inductor");
    // Group index 1 makes the two buttons exclusive. DumpCoupling reads sbCapa->Down() to choose
    // capacitive or inductive rows.
    for (plat::SpeedButton* s : {sbCapa, sbInductor}) s->SetGroupIndex(1);
    sbCapa->SetDown(true);
    sbGo = b.AddSpeedButton("sbGo", "Go", {476, 524, 80, 28}, [this] { sbGoClick(); });

    ComboRlcOf->SetItemIndex(0);
}

void TFormPackageInfo::AddDebug(const std::string& line) { MemoDebug->Lines().Add(line); }

// RlcOf is ComboRlcOf's index, in the order All, GND, Supply, IO pins.
PackageExportOptions TFormPackageInfo::ExportOptions() const {
    PackageExportOptions o;
    o.RlcPack = CheckRLCPack->Checked();
    o.Rlc = CheckRLC->Checked();
    o.RlcOf = ComboRlcOf->ItemIndex();
    o.LMatrix = CheckLMatrix->Checked();
    o.CMatrix = CheckCMatrix->Checked();
    return o;
}

void TFormPackageInfo::ApplyLayoutChoices() {
    IbisState& s = Ibis();
    s.LayoutPinToCavity = CheckPinToCavity->Checked();
    s.LayoutCavityToIc = CheckCavityToIc->Checked();
    s.LayoutBallToBoundary = CheckBallToBoundary->Checked();
}

void TFormPackageInfo::UpdateOptions() {
    MemoDebug->Show();
    AddDebug("[Update options, keep smiling]");
    EditName->SetText(ReplaceExtension(Ibis().FileName, ".CIR"));
    DumpParameters();
    const int type = Ibis().PackageType;
    EditPackageType->SetText(PackageTypeName(type));
    CheckBallToBoundary->SetEnabled(type == pfBga || type == pfPga);
    MemoIbis->SetText("");
    MemoSpice->SetText("");
    ComboRlcOf->SetItemIndex(0);
    PageControl->SetActivePage(TabParams);
    // Nine headers for row 0, matching the nine columns DumpCoupling fills. The grid has ten
    // columns, so the last one stays blank.
    const char* headers[] = {"N°", "name", "name2", "type", "value", "length", "dist", "K", "Spice"};
    for (int c = 0; c < 9; ++c) StringCoupling->SetCells(c, 0, headers[c]);
    EditFilterK->SetText(FixedDot(PackageRlc().CouplingFilterK, 5, 3));
}

void TFormPackageInfo::DumpParameters() {
    // Metres shown as millimetres with three decimals, e.g. 0.0125 m appears as 12.5 mm.
    for (const GeometryField& f : kGeometry) (this->*f.edit)->SetText(FixedDot(f.value() * 1000, 4, 3));
}

// Returns false, after an error box, when any field is not a number. Returns true once every value
// has been stored.
bool TFormPackageInfo::UpdateParameters() {
    // All fields or none: a refused one leaves every value as it was.
    FieldReader fields;
    // A buffer of converted values, so nothing reaches the IBIS state until every field has been
    // read.
    double mm[std::size(kGeometry)];
    for (std::size_t k = 0; k < std::size(kGeometry); ++k)
        mm[k] = std::clamp(fields.Number((this->*kGeometry[k].edit)->Text(), kGeometry[k].caption), 0.0, 1e6);
    if (!fields.Ok()) {
        ErrorBox(fields.Error());
        return false;
    }
    // Millimetres back to metres: 12.5 becomes 0.0125.
    for (std::size_t k = 0; k < std::size(kGeometry); ++k) kGeometry[k].value() = mm[k] * 0.001;
    return true;
}

// The filter text goes in and the returned text goes back into EditFilterK. Progress lines are
// appended to MemoIbis, and debug lines to the debug memo.
void TFormPackageInfo::Recompute() {
    EditFilterK->SetText(RecomputePackageRLC(
        EditFilterK->Text(), [this](const std::string& l) { MemoIbis->Lines().Add(l); },
        [this](const std::string& l) { AddDebug(l); }));
}

void TFormPackageInfo::DrawGrid() { PaintRLC->Repaint(); }

// Entering a tab rebuilds its content. The plot and coupling tabs recompute the RLC values first;
// the parameters tab reads its fields back, ignoring the result.
void TFormPackageInfo::PageControlChange() {
    plat::TabSheet* page = PageControl->ActivePage();
    if (page == TabPlot) {
        MemoIbis->Lines().Add("> select \"Plot\"..");
        Recompute();
        DrawGrid();
    } else if (page == TabIbis) {
        sbIbisClick();
    } else if (page == TabParams) {
        UpdateParameters();
    } else if (page == TabSpice) {
        sbGenerateSpiceClick();
    } else if (page == TabCoupling) {
        Recompute();
        DumpCoupling();
    }
}

// A package refusal stops the export before any RLC recompute. Lines are appended to whatever
// MemoIbis already holds; it is cleared only in UpdateOptions and GenerateSymbol.
void TFormPackageInfo::sbIbisClick() {
    PageControl->SetActivePage(TabIbis);
    if (const std::string refused = PackageExportRefusal(); !refused.empty()) {
        ErrorBox(refused);
        return;
    }
    Recompute();
    for (const std::string& l : IbisPackageTextLines(ExportOptions(), NowDateTimeText())) MemoIbis->Lines().Add(l);
    ShowStatus("Ibis generation completed.");
}

void TFormPackageInfo::sbGenerateSpiceClick() {
    PageControl->SetActivePage(TabSpice);
    // Cleared first, so a refusal or build error leaves the tab empty rather than showing an old
    // netlist.
    MemoSpice->SetText("");
    if (const std::string refused = ExportRefusal(); !refused.empty()) {
        ErrorBox(refused);
        return;
    }
    std::string error;
    // On success the subcircuit lines are left in the symbol-tool state, which is read below.
    const bool built = BuildPackageSubcircuit(ExportOptions(), NowDateTimeText(), error);
    if (!built) {
        ErrorBox(error);
        return;
    }
    const SymbolToolState& t = SymbolTools();
    for (int k = 0; k < t.SubcircuitLineCount; ++k) MemoSpice->Lines().Add(t.SubcircuitLines[static_cast<size_t>(k)]);
    // The netlist name is derived from the "Save to" field and kept in the SPICE state before
    // writing.
    Spice().NetlistName = PackageSubcircuitFileName(EditName->Text());
    try {
        WriteSubcircuitLines(Spice().NetlistName);
        // The core error code is reset only after a successful write.
        Sch().CoreErrorCode = 0;
    } catch (const InOutError& e) {
        ErrorBox("Write error in " + Spice().NetlistName + ": " + WhyNotSaved(e));
    }
}

// A package refusal takes precedence; the output name is checked only when the package passes.
std::string TFormPackageInfo::ExportRefusal() const {
    const std::string refused = PackageExportRefusal();
    return refused.empty() ? OutputNameRefusal(EditName->Text()) : refused;
}

// Order matters here. Refusals are checked first, then the geometry fields are read back, so the
// symbol file uses the typed values; a bad field stops the export before anything is written. The
// written file is then loaded into the schematic and the view fitted.
void TFormPackageInfo::GenerateSymbol() {
    if (const std::string refused = ExportRefusal(); !refused.empty()) {
        ErrorBox(refused);
        return;
    }
    if (!UpdateParameters()) return;
    MemoIbis->SetText("");
    // The "[Pins]" header is written only when R,L,C evaluation is ticked.
    if (CheckRLC->Checked()) MemoIbis->Lines().Add("[Pins]");
    const std::string fileName = ReplaceExtension(EditName->Text(), ".SYM");
    ShowStatus("Save package into " + fileName + "..");
    std::string error;
    try {
        if (!WritePackageSymbolFile(fileName, EditName->Text(), NowDateTimeText(), error)) {
            ErrorBox(error);
            return;
        }
    } catch (const InOutError& e) {
        ErrorBox("Write error in " + fileName + ": " + WhyNotSaved(e));
        return;
    }
    ParseSchematicFile(fileName, 0);
    ZoomToFit();
    ShowStatus("Saved package symbol into \"" + fileName + "\"..");
}

void TFormPackageInfo::sbDumpClick() {
    // The keywords are the fields' own: no component is needed, a file name is.
    if (const std::string refused = OutputNameRefusal(EditName->Text()); !refused.empty()) {
        ErrorBox(refused);
        return;
    }
    // The fields are read back first, so the dumped keywords reflect what is typed rather than
    // what was last stored.
    if (!UpdateParameters()) return;
    const std::string fileName = ReplaceExtension(EditName->Text(), ".TXT");
    ShowStatus("Save hidden keywords into " + fileName + "...");
    try {
        WriteTextLinesAtomic(fileName, HiddenKeywordLines());
        Sch().CoreErrorCode = 0;
    } catch (const InOutError& e) {
        ErrorBox("Write error in " + fileName + ": " + WhyNotSaved(e));
    }
}

// Zoom in divides the plot's top value by 1.5, e.g. 3.0 becomes 2.0; zoom out multiplies it back
// by 1.5.
void TFormPackageInfo::sbZoomInClick() {
    Plot.YMax /= 1.5;
    DrawGrid();
}
void TFormPackageInfo::sbZoomOutClick() {
    Plot.YMax *= 1.5;
    DrawGrid();
}
void TFormPackageInfo::sbFitClick() {
    FitPackagePlot(Plot);
    DrawGrid();
}
void TFormPackageInfo::sbGoClick() {
    FieldReader fields;
    // The range check runs only when the text parsed, so a non-number reports the parse error
    // rather than the range. Both 0 and 100 pass.
    const double k = fields.Number(EditFilterK->Text(), "Neglect if K (%) less than");
    if (fields.Ok() && (k < 0 || k > 100))
        fields.Refuse("The field \"Neglect if K (%) less than\" needs a percentage from 0 to 100.");
    if (!fields.Ok()) {
        ErrorBox(fields.Error());
        return;
    }
    // The checked value is not stored here; Recompute passes the filter field's text on itself.
    Recompute();
    DumpCoupling();
    // A message box appears when the recompute left no coupled pairs.
    if (PackageRlc().Couplings.empty()) plat::ShowMessage(NoCouplingText());
}

void TFormPackageInfo::DumpCoupling() {
    const auto rows = CouplingGridRows(sbCapa->Down());
    // Keeps at least 16 rows, the header plus 15. For 3 results the grid stays at 16 rows; for 20
    // results it grows to 21.
    StringCoupling->SetRowCount(std::max(16, static_cast<int>(rows.size()) + 1));
    for (int r = 1; r < StringCoupling->RowCount(); ++r)
        for (int c = 0; c < 9; ++c)
            StringCoupling->SetCells(c, r, static_cast<std::size_t>(r) <= rows.size() ? rows[r - 1][c] : "");
    ShowStatus(rows.empty() ? NoCouplingText() : std::to_string(rows.size()) + " coupled pairs.");
}
