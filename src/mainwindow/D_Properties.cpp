/*
 * Builds the Properties dialog, which has two tabs. The data-base tab shows how full each
 * schematic table is, the file being edited and the home directory. The misc tab holds option
 * check boxes, and each box writes its option into the schematic state as soon as it is clicked.
 * The home directory is stored only by OK, which then closes the dialog and redraws the schematic.
 * UpdateOptions refills every control from the current state; the constructor runs it once, after
 * every control exists.
 */
#include "mainwindow/D_Properties.h"

#include "mainwindow/database_properties.h"
#include "platform/form_builder.h"
#include "schematic/tables.h"
#include "schematic/view_commands.h"
#include "util/globals.h"

TFormProperties::TFormProperties() : Form(nullptr, "FormProperties") {
    SetCaption("Properties");
    SetBorderStyle(plat::BorderStyle::Dialog);
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(480, 360);

    PanelBottom = new plat::Panel(this, "PanelBottom");
    PanelBottom->SetHeight(44);
    PanelBottom->SetAlign(plat::Align::Bottom);
    PanelBottom->SetBevelOuter(plat::BevelCut::None);
    btnOk = new plat::Button(PanelBottom, "btnOk", "OK");
    btnOk->SetBounds(384, 8, 84, 28);
    btnOk->SetDefault(true);
    btnOk->OnClick = [this] { btnOKClick(); };

    PageControl1 = new plat::PageControl(this, "PageControl1");
    PageControl1->SetAlign(plat::Align::Client);
    TabDataBase = new plat::TabSheet(PageControl1, "TabDataBase", "Data Base");
    TabMisc = new plat::TabSheet(PageControl1, "TabMisc", "Misc.");

    GroupEditing = new plat::GroupBox(TabDataBase, "GroupEditing", "Editing file");
    GroupEditing->SetBounds(8, 6, 456, 48);
    labelVersion = new plat::Label(GroupEditing, "labelVersion");
    labelVersion->SetBounds(12, 22, 436, 18);

    GroupStructure = new plat::GroupBox(TabDataBase, "GroupStructure", "Structure");
    GroupStructure->SetBounds(8, 60, 456, 140);
    struct Row {
        plat::Label** count;
        const char* countName;
        plat::Gauge** bar;
        const char* barName;
        plat::Label** fill;
        const char* fillName;
    };
    // Pointers to the member fields let one loop create each table's count label, gauge and fill
    // label and store them in the named fields.
    const Row rows[] = {
        {&labelSymbolNumber, "labelSymbolNumber", &ProgressSymbol, "ProgressSymbol", &LabelFull, "LabelFull"},
        {&labelNodeNumber, "labelNodeNumber", &ProgressNodes, "ProgressNodes", &LabelFull2, "LabelFull2"},
        {&labelLineNumber, "labelLineNumber", &ProgressLines, "ProgressLines", &LabelFull3, "LabelFull3"},
        {&LabelConnectNumber, "LabelConnectNumber", &ProgressConnect, "ProgressConnect", &LabelFull4, "LabelFull4"},
    };
    // The captions come from the same fills that UpdateOptions shows. The loop reads entries 0 to
    // 3, so four fills are expected here.
    const std::vector<TableFill> captions = SchematicTableFills();
    for (int i = 0; i < 4; ++i) {
        // The rows sit 28 pixels apart, at y = 24, 52, 80 and 108.
        const int top = 24 + 28 * i;
        (new plat::Label(GroupStructure, {}, captions[static_cast<size_t>(i)].Caption))->SetBounds(12, top, 84, 20);
        *rows[i].count = new plat::Label(GroupStructure, rows[i].countName);
        (*rows[i].count)->SetBounds(100, top, 80, 20);
        *rows[i].bar = new plat::Gauge(GroupStructure, rows[i].barName);
        (*rows[i].bar)->SetBounds(186, top, 170, 18);
        (*rows[i].bar)->SetMinValue(0);
        (*rows[i].bar)->SetMaxValue(100);
        (*rows[i].bar)->SetShowText(false);
        *rows[i].fill = new plat::Label(GroupStructure, rows[i].fillName);
        (*rows[i].fill)->SetBounds(366, top, 84, 20);
    }

    GroupHome = new plat::GroupBox(TabDataBase, "GroupHome", "Home directory");
    GroupHome->SetBounds(8, 206, 456, 58);
    plat::FormBuilder build(GroupHome);
    EditHome = build.AddEdit("EditHome", {12, 22, 340, 24});
    btnBrowse = build.AddButton("btnBrowse", "Browse", {362, 21, 84, 26}, [this] { btnBrowseClick(); });

    struct Option {
        plat::CheckBox** box;
        const char* name;
        const char* caption;
    };
    const Option options[] = {
        {&CheckAnyAngle, "CheckAnyAngle", "Allow any angle for interconnects"},
        {&CheckSmartEdit, "CheckSmartEdit", "Smart line editing"},
        {&CheckNoPin, "CheckNoPin", "Show rectangle at symbol pins"},
        {&CheckSelf, "CheckSelf", "Show first node of inductance "},
        {&CheckEnlargeText, "CheckEnlargeText", "Enlarge symbol text"},
        {&CheckBackup, "CheckBackup", "Create a backup file (.BAK) before saving the schematic diagram"},
        {&CheckDebug, "CheckDebug", "Debug Mode"},
    };
    // The boxes stack 32 pixels apart starting at y = 14, so the seventh box sits at y = 206.
    for (int i = 0; i < 7; ++i) {
        *options[i].box = new plat::CheckBox(TabMisc, options[i].name, options[i].caption);
        (*options[i].box)->SetBounds(16, 14 + 32 * i, 440, 24);
    }
    // A changed box counts at once: each one writes its option when it changes.
    CheckAnyAngle->OnClick = [this] { CheckAnyAngleClick(); };
    CheckSmartEdit->OnClick = [this] { Sch().SmartLineEditing = CheckSmartEdit->Checked(); };
    CheckNoPin->OnClick = [this] { CheckNoPinClick(); };
    // Ticking the first-inductor-node box also re-reads the pin-rectangle box. Both options are
    // written on that one click.
    CheckSelf->OnClick = [this] {
        Sch().ShowFirstInductorNode = CheckSelf->Checked();
        CheckNoPinClick();
    };
    CheckEnlargeText->OnClick = [this] { CheckEnlargeTextClick(); };
    CheckBackup->OnClick = [this] { Sch().CreateBackupFile = CheckBackup->Checked(); };
    CheckDebug->OnClick = [this] { Sch().DebugMode = CheckDebug->Checked(); };

    OpenDir.Title = "Home directory";
    OnCreate = [this] { FormCreate(); };
    UpdateOptions();
}

// The dialog always opens on the data-base tab.
void TFormProperties::FormCreate() { PageControl1->SetActivePage(TabDataBase); }

void TFormProperties::UpdateOptions() {
    SetCaption(PropertiesCaption());
    const std::vector<TableFill> fills = SchematicTableFills();
    plat::Label* counts[] = {labelSymbolNumber, labelNodeNumber, labelLineNumber, LabelConnectNumber};
    plat::Gauge* bars[] = {ProgressSymbol, ProgressNodes, ProgressLines, ProgressConnect};
    plat::Label* texts[] = {LabelFull, LabelFull2, LabelFull3, LabelFull4};
    // Each fill is paired with the count label, gauge and fill label at the same index: symbols,
    // nodes, lines, then connections.
    for (size_t i = 0; i < fills.size(); ++i) {
        counts[i]->SetCaption(fills[i].CountText);
        bars[i]->SetProgress(fills[i].Progress);
        texts[i]->SetCaption(fills[i].FillText);
    }
    labelVersion->SetCaption(EditingFileLine());
    // The home edit shows StartDir, which Browse may already have changed.
    EditHome->SetText(Util().StartDir);

    // The boxes show the options in force (they start with the run's initial values).
    const SchematicState& s = Sch();
    CheckAnyAngle->SetChecked(s.AnyAngleAllowed);
    CheckSmartEdit->SetChecked(s.SmartLineEditing);
    CheckNoPin->SetChecked(s.ShowPinRectangles);
    CheckSelf->SetChecked(s.ShowFirstInductorNode);
    CheckEnlargeText->SetChecked(s.EnlargeSymbolText);
    CheckBackup->SetChecked(s.CreateBackupFile);
    CheckDebug->SetChecked(s.DebugMode);
}

// The typed home directory is stored before the dialog closes. The redraw then puts the display
// options set by the boxes on the canvas.
void TFormProperties::btnOKClick() {
    StoreHomeDirectory(EditHome->Text());
    SetModalResult(plat::mrOk);
    Close();
    RedrawSchematic();
}

// The folder the user chooses becomes the home text and StartDir at once; the
// library folder follows at OK.
void TFormProperties::btnBrowseClick() {
    // The folder dialog starts from a folder derived from the typed text. Cancelling leaves both
    // the edit and StartDir unchanged.
    OpenDir.Folder = BrowseStartFolder(EditHome->Text());
    if (!OpenDir.Execute()) return;
    EditHome->SetText(OpenDir.Folder);
    Util().StartDir = OpenDir.Folder;
}

// Like the other option handlers, this copies the box's state on every click.
void TFormProperties::CheckAnyAngleClick() { Sch().AnyAngleAllowed = CheckAnyAngle->Checked(); }

void TFormProperties::CheckEnlargeTextClick() { Sch().EnlargeSymbolText = CheckEnlargeText->Checked(); }

void TFormProperties::CheckNoPinClick() { Sch().ShowPinRectangles = CheckNoPin->Checked(); }
