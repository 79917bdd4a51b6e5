/*
 * Builds and drives the interconnect parameters window: eleven geometry buttons described by the
 * kGeometries table, five tabs of dimension fields, one cross-section picture per geometry, and
 * the near-field coordinate fields. A geometry click shows its tab and picture, sets the spacing
 * label and field, stores its LineName on the line and reruns sbApplyClick. UpdateOptions fills
 * the fields from Interco() and IntercoEpsr(), the same shared defaults that the material setters
 * write. ReadGeometry passes the pressed geometry's fields into the field chain, and PrepareModel
 * stores the near-field coordinates on the line.
 */
#include "interconnect/lines/D_Fem.h"

#include "interconnect/lines/interco_listing.h"
#include "interconnect/lines/wavelength.h"
#include "platform/form_builder.h"
#include "util/eng_number.h"
#include "util/field_reader.h"

// One toolbar entry: its button member, object name, caption, LineName, tab and picture members,
// the tab and spacing-label texts, whether the spacing field is enabled, and what a click writes
// into that field.
struct TFormFem::Geometry {
    // Keep leaves EditS alone, HalfHeight writes half of the height typed in EditH, and
    // DefaultSpacing writes the default spacing.
    enum SpacingText { Keep, HalfHeight, DefaultSpacing };
    plat::SpeedButton* TFormFem::*Button;
    const char* Name;
    const char* Caption;
    LineName Kind;
    plat::TabSheet* TFormFem::*Page;
    const char* PageCaption;  // nullptr: the page keeps its caption
    plat::PaintBox* TFormFem::*Picture;
    const char* LabelSCaption;
    bool SpacingEnabled;
    SpacingText Spacing;
};

namespace {

using G = TFormFem;
// The geometry buttons in the order of the toolbar.
const TFormFem::Geometry kGeometries[] = {
    {&G::sbOne, "sbOne", "Microstrip line", Microstrip, &G::TabWires, "Microstrip", &G::ImageInterco, "spacing:",
     false, TFormFem::Geometry::Keep},
    {&G::sbWire, "sbWire", "Wire above ground", WireAboveGnd, &G::TabBondWire, nullptr, &G::ImageWire,
     "Spacing (s):", false, TFormFem::Geometry::Keep},
    {&G::sbCenterStrip, "sbCenterStrip", "Centered stripline", CenteredStripline, &G::TabWires,
     "Centered stripline", &G::ImageDoubleMicrostrip, "Spacing (s):", false, TFormFem::Geometry::Keep},
    {&G::sbBurried, "sbBurried", "Burried microstrip line", BurriedMicrostrip, &G::TabWires, "Burried microstrip",
     &G::ImageBurried, "Burrial (b):", true, TFormFem::Geometry::HalfHeight},
    {&G::sbTwo, "sbTwo", "Edge coupled microstrip lines", EdgeCoupledMicrostrip, &G::TabWires,
     "Edge-coupled microstrip", &G::ImageTwoMicrostrip, "Spacing (s):", true, TFormFem::Geometry::DefaultSpacing},
    {&G::sbCoplanarStrip, "sbCoplanarStrip", "Coplanar stripline", CoplanarStrip, &G::TabWires,
     "Coplanar striplines", &G::ImageCoplanarStriplines, "Spacing (s):", true, TFormFem::Geometry::DefaultSpacing},
    {&G::sbTwoDouble, "sbTwoDouble", "Edge coupled striplines", EdgeCoupledStrip, &G::TabWires,
     "Edge-coupled striplines", &G::ImageTwoMicrostripHigh, "Spacing (s):", true,
     TFormFem::Geometry::DefaultSpacing},
    {&G::SpeedButtonVia, "SpeedButtonVia", "Via", Via, &G::TabVia, nullptr, &G::ImageVia, "Spacing (s):", false,
     TFormFem::Geometry::Keep},
    {&G::sbCPW, "sbCPW", "Coplanar waveguide", CoplanarWaveguide, &G::TabCPW, "Coplanar waveguide", &G::ImageCPW,
     "Spacing (s):", false, TFormFem::Geometry::Keep},
    {&G::sbCPWG, "sbCPWG", "Coplanar waveguide above ground", CoplanarWaveguideGnd, &G::TabCPW,
     "Coplanar waveguide above ground", &G::ImageCPWG, "Spacing (s):", false, TFormFem::Geometry::Keep},
    {&G::sbNlines, "sbNlines", "N parallel lines", NparallelMicrostrip, &G::TabNlines, nullptr, &G::ImageNLines,
     "Spacing (s):", false, TFormFem::Geometry::Keep},
};

// Metres to millimetres with three or two decimals: Mm3 turns 1.5e-4 into "0.150", and Mm2 turns
// 2e-3 into "2.00".
std::string Mm3(double metres) { return FixedWD(metres * 1e3, 4, 3); }
std::string Mm2(double metres) { return FixedWD(metres * 1e3, 4, 2); }

}  // namespace

TFormFem::TFormFem() : LineToolForm("FormFem", "PaintBoxFEM") {
    plat::FormBuilder b(this);
    for (std::size_t k = 0; k < std::size(kGeometries); ++k) {
        const Geometry& g = kGeometries[k];
        // The last row: the long caption spans two columns.
        const int col = k == 10 ? 2 : static_cast<int>(k % 3), width = k == 9 ? 312 : 154;
        const int x = 8 + col * 158, y = 8 + static_cast<int>(k / 3) * 28;
        // The handler keeps a reference to a kGeometries entry, which lives as long as the
        // program.
        auto* s = b.AddSpeedButton(g.Name, g.Caption, {x, y, width, 26}, [this, &g] { GeometryClick(g); });
        s->SetGroupIndex(1);
        this->*g.Button = s;
    }

    b.AddLabel("LabelCrossSection", "Interconnect cross-section", {8, 124, 200, 18});
    for (const Geometry& g : kGeometries) {
        // Each picture's object name follows from its kind, and any kind not listed takes
        // "ImageNLines". All pictures share one place on the form, so ShowOnly keeps only one of
        // them visible.
        const std::string name = g.Kind == Microstrip                  ? "ImageInterco"
                                 : g.Kind == WireAboveGnd              ? "ImageWire"
                                 : g.Kind == CenteredStripline         ? "ImageDoubleMicrostrip"
                                 : g.Kind == BurriedMicrostrip         ? "ImageBurried"
                                 : g.Kind == EdgeCoupledMicrostrip     ? "ImageTwoMicrostrip"
                                 : g.Kind == CoplanarStrip             ? "ImageCoplanarStriplines"
                                 : g.Kind == EdgeCoupledStrip          ? "ImageTwoMicrostripHigh"
                                 : g.Kind == Via                       ? "ImageVia"
                                 : g.Kind == CoplanarWaveguide         ? "ImageCPW"
                                 : g.Kind == CoplanarWaveguideGnd      ? "ImageCPWG"
                                                                       : "ImageNLines";
        this->*g.Picture = AddCrossSection(this, name, g.Kind, 8, 146, 200, 180);
    }

    PageWire = b.Add<plat::PageControl>("PageWire", {216, 122, 264, 210});
    // Creates a tab and makes it the builder's target, so the DimRow calls after it, with rows
    // counted from 0, land on that tab.
    const auto page = [&](const char* name, const char* caption) {
        auto* t = new plat::TabSheet(PageWire, name, caption);
        b.On(t);
        return t;
    };
    TabWires = page("TabWires", "Microstrip");
    EditW = DimRow(b, 0, "Width (w): ", "EditW");
    EditT = DimRow(b, 1, "Thickness (t): ", "EditT");
    EditH = DimRow(b, 2, "Heigth (h): ", "EditH");
    EditS = DimRow(b, 3, "spacing:", "EditS");
    // DimRow named this label "Label" + "S" from "EditS"; finding it by that name lets
    // GeometryClick change its caption.
    LabelS = findChild<plat::Label*>("LabelS");
    EditLength = DimRow(b, 4, "Length (L):", "EditLength");
    TabVia = page("TabVia", "Via");
    EditViaRadius = DimRow(b, 0, "Via radius (Rv):", "EditViaRadius");
    EditViaHeight = DimRow(b, 1, "Via height (Hv):", "EditViaHeight");
    EditViaThick = DimRow(b, 2, "Platting thick (Tv):", "EditViaThick");
    EditAntiPadRad = DimRow(b, 3, "Antipad rad. (Ra):", "EditAntiPadRad");
    EditPlaneThick = DimRow(b, 4, "Plane thick (t):", "EditPlaneThick");
    TabCPW = page("TabCPW", "Coplanar waveguide");
    EditWcpw = DimRow(b, 0, "Width (w): ", "EditWcpw");
    EditGcpw = DimRow(b, 1, "Gap (g): ", "EditGcpw");
    EditTcpw = DimRow(b, 2, "Thickness (t):", "EditTcpw");
    EditHcpw = DimRow(b, 3, "Heigth (h): ", "EditHcpw");
    EditLcpw = DimRow(b, 4, "Length (L):", "EditLcpw");
    TabNlines = page("TabNlines", "N parallel lines");
    // An empty unit adds no unit label.
    EditNbLine = DimRow(b, 0, "Number of lines : ", "EditNbLine", "");
    // The up-down keeps the line count between 1 and 8, the same ceiling that ReadGeometry passes
    // to Count.
    UpDownNbLine = new plat::UpDown(TabNlines, "UpDownNbLine");
    UpDownNbLine->SetMin(1);
    UpDownNbLine->SetMax(8);
    UpDownNbLine->SetAssociate(EditNbLine);
    EditWline = DimRow(b, 1, "Width (w): ", "EditWline");
    EditTLine = DimRow(b, 2, "Thickness (t): ", "EditTLine");
    EditSline = DimRow(b, 3, "Spacing (s): ", "EditSline");
    EditHline = DimRow(b, 4, "Heigth (h): ", "EditHline");
    EditLengthLine = DimRow(b, 5, "Length (L):", "EditLengthLine");
    // Placed below row 5, at y = 6 * 26 + 6 = 162.
    CheckBoxGndLine = b.AddCheck("CheckBoxGndLine", "Ground plane", {8, 6 * 26 + 6, 140, 20});
    TabBondWire = page("TabBondWire", "Wire above ground");
    EditRadWire = DimRow(b, 0, "Diameter (d): ", "EditRadWire");
    EditHwire = DimRow(b, 1, "Heigth (h): ", "EditHwire");
    EditLengthWire = DimRow(b, 2, "Length (L):", "EditLengthWire");
    // At the first showing the microstrip page has its caption and spacing disabled.
    LabelS->SetEnabled(false);
    EditS->SetEnabled(false);

    // Returns the builder to the form. The materials section starts at 338, and the near-field
    // controls are placed relative to the y that follows it.
    b.On(this);
    const int y = 338 + BuildMaterials(b, 8, 338) + 8;
    BuildModelOptions(b, 8, y);
    CheckBoxNF = b.AddCheck("CheckBoxNF", "Near field analysis", {158, y + 22, 140, 22});
    CheckBoxNF->OnClick = [this] { CheckBoxNFClick(); };
    LabelCoord = b.AddLabel("LabelCoord", "Interconnect Coordinates:", {8, y + 82, 200, 18});
    EditX0 = b.AddLabelledEdit("LabelX0", "X start (mm):", 8, "EditX0", {108, y + 104, 80, 24});
    EditY0 = b.AddLabelledEdit("LabelY0", "Y start (mm):", 8, "EditY0", {108, y + 132, 80, 24});
    EditX1 = b.AddLabelledEdit("LabelX1", "X stop (mm):", 244, "EditX1", {344, y + 104, 80, 24});
    EditY1 = b.AddLabelledEdit("LabelY1", "Y stop (mm):", 244, "EditY1", {344, y + 132, 80, 24});
    // The four coordinate labels are looked up by the names given above, so that CheckBoxNFClick
    // can hide and rename them.
    LabelX0 = findChild<plat::Label*>("LabelX0");
    LabelY0 = findChild<plat::Label*>("LabelY0");
    LabelX1 = findChild<plat::Label*>("LabelX1");
    LabelY1 = findChild<plat::Label*>("LabelY1");
}

plat::Edit* TFormFem::DimRow(plat::FormBuilder& b, int row, const std::string& label, const std::string& name,
                             const char* unit) {
    // Row k sits at y = 6 + 26 k; row 4, for example, is at 110. The labels are named from
    // name.substr(4), and a unit label is added only for a non-empty unit.
    const int y = 6 + row * 26;
    plat::Edit* e = b.AddLabelledEdit("Label" + name.substr(4), label, 6, name, {134, y, 80, 24});
    if (*unit) b.AddLabel("LabelUnit" + name.substr(4), unit, {220, y + 4, 30, 18});
    return e;
}

// Both material setters write the shared interconnect defaults, not a copy kept by this window.
void TFormFem::StoreEpsr(double epsr) { IntercoEpsr() = epsr; }
void TFormFem::StoreResist(double resist) { Interco().Resist = resist; }

// Several geometries share a tab (six use TabWires), so the picture is chosen separately from the
// page.
void TFormFem::ShowOnly(plat::TabSheet* page, plat::PaintBox* picture) {
    for (plat::TabSheet* t : {TabWires, TabVia, TabCPW, TabNlines, TabBondWire}) t->SetTabVisible(t == page);
    PageWire->SetActivePage(page);
    for (const Geometry& g : kGeometries) (this->*g.Picture)->setVisible(this->*g.Picture == picture);
}

// The window always reopens on the microstrip, with the ground plane checked and near-field
// analysis off. CheckBoxNFClick then hides the coordinate controls.
void TFormFem::UpdateOptions() {
    ResetShared(Microstrip);
    ShowOnly(TabWires, ImageInterco);
    sbOne->SetDown(true);
    LabelS->SetCaption("spacing:");
    CheckBoxGndLine->SetChecked(true);
    CheckBoxNF->SetChecked(false);
    CheckBoxNFClick();
    const IntercoState& d = Interco();
    for (plat::Edit* e : {EditW, EditWcpw, EditWline}) e->SetText(Mm3(d.Width));
    for (plat::Edit* e : {EditH, EditHcpw, EditViaHeight, EditHline, EditHwire}) e->SetText(Mm3(d.Height));
    for (plat::Edit* e : {EditT, EditTcpw, EditTLine}) e->SetText(Mm3(d.Thick));
    EditPlaneThick->SetText(Mm3(d.PlaneThick));
    for (plat::Edit* e : {EditS, EditSline, EditGcpw}) e->SetText(Mm3(d.Spacing));
    for (plat::Edit* e : {EditLength, EditLcpw, EditLengthLine, EditLengthWire}) e->SetText(Mm3(d.Length));
    for (plat::Edit* e : {EditViaRadius, EditRadWire}) e->SetText(Mm2(d.ViaRadius));
    EditAntiPadRad->SetText(Mm2(d.AntipadRad));
    EditViaThick->SetText(Mm2(d.ViaPlatingThick));
    UpDownNbLine->SetPosition(d.NbLines);
    ShowEpsr(IntercoEpsr());
    EditTan->SetText(FixedWD(d.LossTan, 4, 2));
    // Resistivity is shown as conductivity in MS/m: 1e-6 / 1.72e-8 gives 58.14.
    EditCond->SetText(FixedWD(1e-6 / d.Resist, 4, 2));
    EditFreq->SetText(FixedWD(d.Freq * 1e-9, 4, 2));
    // Default near-field start and stop coordinates, in millimetres.
    EditX1->SetText(FloatToStrDot(20));
    EditX0->SetText(FloatToStrDot(10));
    EditY0->SetText(FloatToStrDot(20));
    EditY1->SetText(FloatToStrDot(20));
    FinishRefresh();
}

void TFormFem::GeometryClick(const Geometry& g) {
    CheckBoxNFClick();
    plat::TabSheet* page = this->*g.Page;
    ShowOnly(page, this->*g.Picture);
    // Entries with a null PageCaption leave their tab's caption as it is; the TabWires entries
    // rename that shared tab.
    if (g.PageCaption) page->SetCaption(g.PageCaption);
    LabelS->SetCaption(g.LabelSCaption);
    LabelS->SetEnabled(g.SpacingEnabled);
    EditS->SetEnabled(g.SpacingEnabled);
    // Example: with EditH at "0.200", EditS gets "0.1". The value is halved as typed, in the
    // field's own unit.
    if (g.Spacing == Geometry::HalfHeight) {
        // A height that does not read leaves the burial depth; the check names it.
        FieldReader read;
        const double h = read.Number(EditH->Text(), CaptionOf(EditH));
        if (read.Ok()) EditS->SetText(FloatToStrDot(h / 2));
    }
    // Default spacing: 1.5e-4 m shows as "0.150".
    if (g.Spacing == Geometry::DefaultSpacing) EditS->SetText(Mm3(Interco().Spacing));
    // The line type changes only when a line exists; sbApplyClick then runs for the new geometry.
    if (line_) line_->LineType = g.Kind;
    sbApplyClick();
}

void TFormFem::ReadGeometry(FieldChain& c) {
    // The pressed button picks the branch. The final else covers the microstrip, the centered
    // stripline, both edge-coupled kinds and the coplanar strip, with N = 2 only for the
    // edge-coupled microstrip.
    if (SpeedButtonVia->Down()) {
        c.Pass("N", 1);
        Dim(c, EditViaRadius, "ViaR", 1e-6, 1e9);
        Dim(c, EditViaHeight, "ViaH", 1e-4, 1e9);
        Dim(c, EditViaThick, "ViaPltT", 1e-4, 1e9);
        Dim(c, EditAntiPadRad, "AntiR", 1e-4, 1e6);
        Dim(c, EditPlaneThick, "PlnT", 1e-4, 1e6);
    } else if (sbCPW->Down() || sbCPWG->Down()) {
        c.Pass("N", 1);
        Dim(c, EditWcpw, "W", 1e-6, 1e9);
        Dim(c, EditGcpw, "G", 1e-6, 1e9);
        Dim(c, EditTcpw, "T", 1e-6, 1e9);
        Dim(c, EditHcpw, "H", 1e-6, 1e9);
        Dim(c, EditLcpw, "Leng", 1e-6, 1e9);
    } else if (sbNlines->Down()) {
        // The line count goes through Count, with a ceiling of 8, rather than a fixed Pass.
        c.Count(EditNbLine->Text(), CaptionOf(EditNbLine), "N", 8);
        Dim(c, EditWline, "W", 1e-6, 1e9);
        Dim(c, EditTLine, "T", 1e-6, 1e9);
        Dim(c, EditSline, "S", 1e-6, 1e9);
        Dim(c, EditHline, "H", 1e-6, 1e9);
        Dim(c, EditLengthLine, "Leng", 1e-6, 1e9);
        c.GndPlane(CheckBoxGndLine->Checked());
    } else if (sbBurried->Down()) {
        c.Pass("N", 1);
        Dim(c, EditW, "W", 1e-4, 1e9);
        Dim(c, EditT, "T", 1e-4, 1e9);
        Dim(c, EditH, "H", 1e-4, 1e9);
        Dim(c, EditS, "B", 1e-4, 1e9);
        // Comes after both H and B have been passed into the chain.
        c.BuriedHeight();
        Dim(c, EditLength, "Leng", 1e-4, 1e9);
    } else if (sbWire->Down()) {
        c.Pass("N", 1);
        // The wire reads its length first and uses the same 1e-4 lower bounds as the microstrip
        // kinds.
        Dim(c, EditLengthWire, "Leng", 1e-4, 1e9);
        Dim(c, EditRadWire, "Diam", 1e-4, 1e9);
        Dim(c, EditHwire, "H", 1e-4, 1e9);
    } else {
        c.Pass("N", sbTwo->Down() ? 2 : 1);
        Dim(c, EditW, "W", 1e-4, 1e9);
        Dim(c, EditH, "H", 1e-4, 1e9);
        Dim(c, EditT, "T", 1e-4, 1e9);
        Dim(c, EditS, "S", 1e-4, 1e9);
        Dim(c, EditLength, "Leng", 1e-4, 1e9);
    }
}

void TFormFem::WriteListing() {
    const LineName kind = line_->LineType;
    // The edge-coupled striplines have no listing, so nothing is shown for them.
    if (HasIntercoListing(kind)) ShowResultLines(LineListing(*line_, kind, IntercoListingForm(kind)));
}

// Forwards to the free function DelormeRLC, which works on the Interco() defaults.
void TFormFem::DelormeRLC() { ::DelormeRLC(); }

void TFormFem::CheckBoxNFClick() {
    // The nine coordinate controls follow the check box; their values are filled only when they
    // are shown and a line exists.
    const bool shown = CheckBoxNF->Checked();
    for (QWidget* w : std::initializer_list<QWidget*>{LabelCoord, LabelX0, LabelY0, LabelX1, LabelY1, EditX0, EditY0,
                                                      EditX1, EditY1})
        w->setVisible(shown);
    if (!shown || !line_) return;
    // For a via, the second pair of fields become Z start and Z stop. X0 comes from the line's
    // Xstart, Z start is 0, and Z stop is copied as text from the via height field. The first
    // pair's captions and Y start keep their earlier values.
    if (SpeedButtonVia->Down()) {
        LabelX1->SetCaption("Z start (mm):");
        LabelY1->SetCaption("Z stop (mm):");
        EditX0->SetText(FloatToStrDot(line_->Xstart * 1e3));
        EditX1->SetText("0");
        EditY1->SetText(EditViaHeight->Text());
        return;
    }
    LabelX0->SetCaption("X start (mm):");
    LabelY0->SetCaption("Y start (mm):");
    LabelX1->SetCaption("X stop (mm):");
    LabelY1->SetCaption("Y stop (mm):");
    // Line coordinates are in metres and shown in millimetres: an Xstart of 0.01 shows as 10.
    EditX0->SetText(FloatToStrDot(line_->Xstart * 1e3));
    EditY0->SetText(FloatToStrDot(line_->Ystart * 1e3));
    EditX1->SetText(FloatToStrDot(line_->Xstop * 1e3));
    EditY1->SetText(FloatToStrDot(line_->Ystop * 1e3));
}

// Returns the reader's error text on refusal, or an empty string once the coordinates are stored.
std::string TFormFem::ReadIntercoCoordinates() {
    // All four are read before any is stored: a refused one changes nothing.
    FieldReader read;
    // Each value is typed in millimetres and stored in metres: "12.5" gives 0.0125.
    const auto mm = [&](plat::Edit* e, plat::Label* label) { return read.Number(e->Text(), label->Caption()) * 1e-3; };
    const double x0 = mm(EditX0, LabelX0), y0 = mm(EditY0, LabelY0);
    const double x1 = mm(EditX1, LabelX1), y1 = mm(EditY1, LabelY1);
    if (!read.Ok()) return read.Error();
    rlcgLine& l = *line_;
    l.Xstart = x0;
    l.Ystart = y0;
    // For a via, the X stop and Y stop fields hold Z start and Z stop. Otherwise the line runs at
    // its own height, so both Z ends take Height.
    if (SpeedButtonVia->Down()) {
        l.Zstart = x1;
        l.Zstop = y1;
    } else {
        l.Xstop = x1;
        l.Ystop = y1;
        l.Zstart = l.Zstop = l.Height;
    }
    return {};
}

std::string TFormFem::PrepareModel() {
    const std::string refusal = ReadIntercoCoordinates();
    // A refused coordinate returns here, before AllowScan changes.
    if (!refusal.empty()) return refusal;
    // Near-field scanning follows the check box.
    line_->AllowScan = CheckBoxNF->Checked();
    return {};
}
