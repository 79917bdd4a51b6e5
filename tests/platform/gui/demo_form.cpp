/*
 * Builds a demonstration form in its constructor: a main menu, a top tool bar, a two-panel status
 * bar, a right command panel with three pages, and a paint box that fills the rest and draws
 * through DrawPlot. Handlers link the parts. The Grid menu item toggles itself and CheckGrid,
 * CheckGrid repaints the plot, and DrawPlot reads CheckGrid to decide whether to draw grid lines.
 * Several handlers use members created later in the constructor, so they are only meant to run
 * once construction has finished.
 */
#include "demo_form.h"

#include <string>

using namespace plat;

namespace demo {

namespace {
// Creates a label on parent, places its top-left corner at (x, y) and returns it for callers that
// keep it.
Label* AddLabel(QWidget* parent, const std::string& name, const std::string& caption, int x, int y) {
    auto* l = new Label(parent, name, caption);
    l->move(x, y);
    return l;
}
}  // namespace

DemoForm::DemoForm() : Form(nullptr, "FormDemo") {
    SetCaption("rudevi - demo.SCH");
    SetClientSize(760, 520);
    SetPosition(FormPosition::ScreenCenter);

    Menu = new MainMenu(this, "MainMenu1");
    MenuItem* file = Menu->Add("&File", "mnufile");
    file->Add("&Open", "mnuread", [this] { Log("Open"); })->SetShortCut("F3");
    file->AddSeparator();
    file->Add("&Exit", "mnuquit", [this] { Close(); })->SetShortCut("Ctrl+Q");
    MenuItem* view = Menu->Add("&View", "mnuview");
    mnuGrid = view->Add("&Grid", "mnuGrid");
    mnuGrid->SetChecked(true);
    // The handler flips the check mark itself, since a click leaves that to the handler. Setting
    // CheckGrid in code fires its OnClick when the value changes, which repaints the plot.
    mnuGrid->OnClick = [this] {
        mnuGrid->SetChecked(!mnuGrid->Checked());
        CheckGrid->SetChecked(mnuGrid->Checked());
    };
    Menu->Add("&Help", "mnuhelp")->Add("&About", "mnuAbout", [this] { Log("About"); });

    // Tool bar: three exclusive tools and a toggle, all flat.
    PanelTools = new Panel(this, "PanelTools");
    PanelTools->SetHeight(30);
    PanelTools->SetAlign(Align::Top);
    int x = 4;
    // x is captured by reference: each call places a 52-wide button at x and advances by 54, so
    // the tools sit at 4, 58 and 112, and after the extra 8 Zoom sits at 174.
    auto tool = [&](const std::string& name, const std::string& caption, int group) {
        auto* b = new SpeedButton(PanelTools, name, caption);
        b->SetBounds(x, 3, 52, 24);
        b->SetFlat(true);
        b->SetGroupIndex(group);
        // Status is assigned only after the tool bar, but this handler runs on a click, after
        // construction.
        b->OnClick = [this, b] { Status->SetPanelText(0, b->Caption() + (b->Down() ? " down" : " up")); };
        x += 54;
        return b;
    };
    sbSelect = tool("sbSelect", "Select", 1);
    sbLine = tool("sbline", "Line", 1);
    sbText = tool("sbword", "Text", 1);
    x += 8;
    sbZoom = tool("sbZoom", "Zoom", 2);
    // Zoom is alone in group 2; AllowAllUp lets a second click release it.
    sbZoom->SetAllowAllUp(true);
    // Set in code, so no OnClick fires and no status text is written yet.
    sbSelect->SetDown(true);
    sbSelect->SetHint("Select");

    Status = new StatusBar(this, "StatusBar1");
    Status->AddPanel(560, "Editing \"demo.SCH\"");
    Status->AddPanel(50, "");

    PanelCommand = new Panel(this, "PanelCommand");
    PanelCommand->SetWidth(280);
    PanelCommand->SetAlign(Align::Right);
    PanelCommand->SetBevelOuter(BevelCut::None);

    ButtonClose = new Button(PanelCommand, "ButtonClose", "Close");
    ButtonClose->SetHeight(28);
    ButtonClose->SetAlign(Align::Bottom);
    ButtonClose->ModalResult = mrOk;

    Pages = new PageControl(PanelCommand, "PageControl");
    Pages->SetAlign(Align::Client);
    TabControls = new TabSheet(Pages, "TabControls", "Parameters");
    TabTable = new TabSheet(Pages, "TabTable", "Values");
    TabDebug = new TabSheet(Pages, "TabDebug", "Debug");
    TabDebug->SetTabVisible(false);

    QWidget* p = TabControls;
    AddLabel(p, "LabelCount", "Curves:", 8, 12);
    EditCount = new Edit(p, "EditCount");
    EditCount->SetBounds(90, 8, 50, 21);
    UpDownCount = new UpDown(p, "UpDownCount");
    UpDownCount->SetMin(1);
    UpDownCount->SetMax(5);
    // Associated before SetPosition so the edit shows "2".
    UpDownCount->SetAssociate(EditCount);
    UpDownCount->SetPosition(2);

    AddLabel(p, "LabelUnit", "Unit:", 8, 40);
    ComboUnit = new ComboBox(p, "ComboUnit", ComboStyle::DropDownList);
    ComboUnit->SetBounds(90, 36, 120, 22);
    ComboUnit->Items().Assign({"V", "dBV", "dBuV"});
    // An index set in code fires no OnChange, so nothing is logged before MemoLog exists.
    ComboUnit->SetItemIndex(2);
    ComboUnit->OnChange = [this] { Log("Unit " + ComboUnit->Text()); };

    CheckGrid = new CheckBox(p, "CheckGrid", "Grid visible");
    CheckGrid->SetBounds(8, 64, 150, 20);
    // Checked before OnClick is attached, because SetChecked in code fires OnClick and PaintPlot
    // is created only at the end.
    CheckGrid->SetChecked(true);
    CheckGrid->OnClick = [this] { PaintPlot->Invalidate(); };

    RadioScale = new RadioGroup(p, "RadioScale", "Scale");
    RadioScale->SetBounds(8, 88, 250, 48);
    RadioScale->SetColumns(2);
    RadioScale->Items().Assign({"Linear", "Logarithmic"});
    RadioScale->SetItemIndex(0);

    AddLabel(p, "LabelTrack", "Zoom:", 8, 146);
    TrackZoom = new TrackBar(p, "TrackZoom");
    TrackZoom->SetBounds(60, 140, 160, 30);
    TrackZoom->SetRange(0, 20);
    TrackZoom->SetFrequency(5);
    LabelZoom = AddLabel(p, "LabelZoomPos", "0", 228, 146);
    // The handler is attached before SetPosition(5) so LabelZoom shows "5" instead of its initial
    // "0".
    TrackZoom->OnChange = [this] { LabelZoom->SetCaption(std::to_string(TrackZoom->Position())); };
    TrackZoom->SetPosition(5);

    GaugeWork = new Gauge(p, "GaugeWork");
    GaugeWork->SetBounds(8, 178, 250, 18);
    GaugeWork->SetProgress(40);

    MemoLog = new Memo(p, "MemoLog");
    MemoLog->SetBounds(8, 204, 250, 150);
    MemoLog->SetScrollBars(ScrollStyle::Vertical);
    MemoLog->SetReadOnly(true);

    GridValues = new StringGrid(TabTable, "GridValues");
    GridValues->SetAlign(Align::Client);
    GridValues->SetColCount(3);
    GridValues->SetRowCount(8);
    GridValues->SetColWidths(0, 60);
    GridValues->SetColWidths(1, 90);
    GridValues->SetColWidths(2, 70);
    const char* heads[] = {"Curve", "Name", "Visible"};
    for (int c = 0; c < 3; ++c) GridValues->SetCells(c, 0, heads[c]);
    for (int r = 1; r < 4; ++r) {
        GridValues->SetCells(0, r, std::to_string(r));
        GridValues->SetCells(1, r, "V(w" + std::to_string(r) + ")");
        GridValues->SetCells(2, r, "yes");
    }
    PopupYesNo = new PopupMenu(this, "PopupYesNo");
    // Both items write into column 2 of whatever row Row() reports when the item is chosen.
    PopupYesNo->Add("yes", "SelYes", [this] { GridValues->SetCells(2, GridValues->Row(), "yes"); });
    PopupYesNo->Add("no", "SelNo", [this] { GridValues->SetCells(2, GridValues->Row(), "no"); });
    // Only a selection in column 2 opens the popup, at the mouse position; the selection itself is
    // never refused.
    GridValues->OnSelectCell = [this](int col, int, bool&) {
        if (col != 2) return;
        int mx = 0, my = 0;
        MouseCursorPos(mx, my);
        PopupYesNo->Popup(mx, my);
    };

    // Aligned to Client, it takes the area the aligned panels leave.
    PaintPlot = new PaintBox(this, "PaintPlot");
    PaintPlot->SetAlign(Align::Client);
    PaintPlot->SetColor(clWhite);
    PaintPlot->OnPaint = [this] { DrawPlot(); };
}

void DemoForm::DrawPlot() {
    Canvas& c = PaintPlot->Canvas();
    const int w = PaintPlot->width(), h = PaintPlot->height();
    if (CheckGrid->Checked()) {
        c.Pen.Color = clSilver;
        // Grid lines every 40 pixels, across the full width and height.
        for (int gx = 40; gx < w; gx += 40) {
            c.MoveTo(gx, 0);
            c.LineTo(gx, h);
        }
        for (int gy = 40; gy < h; gy += 40) {
            c.MoveTo(0, gy);
            c.LineTo(w, gy);
        }
    }
    c.Pen.Color = clBlue;
    c.Pen.Width = 2;
    c.MoveTo(20, h - 40);
    // Twenty segments run from (20, h-40), with x rising in equal steps to w-20 and the height
    // above the base 7·i² mod (h-80). With h = 400 and i = 10: 700 mod 320 = 60, so y = 300.
    for (int i = 1; i <= 20; ++i) c.LineTo(20 + i * (w - 40) / 20, h - 40 - ((i * i * 7) % (h - 80)));
    // The pen width is reset so the circle's outline is thin.
    c.Pen.Width = 1;
    c.Pen.Color = clRed;
    c.Brush.Color = clYellow;
    // A circle 16 pixels across, centred in the box.
    c.Ellipse(w / 2 - 8, h / 2 - 8, w / 2 + 8, h / 2 + 8);
    // The brush is reset to white before the caption is written.
    c.Brush.Color = clWhite;
    c.Font.Color = clBlack;
    c.TextOut(10, 8, "V(w1) [V]");
}

}  // namespace demo
