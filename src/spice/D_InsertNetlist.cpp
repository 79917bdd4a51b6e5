#include "spice/D_InsertNetlist.h"

#include "schematic/view_commands.h"
#include "spice/netlist/netlist_insertion.h"

TFormInsertNetlist::TFormInsertNetlist() : Form(nullptr, "FormInsertNetlist") {
    SetCaption("Insert SPICE netlist");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(460, 360);

    PanelButtons = new plat::Panel(this, "PanelButtons");
    PanelButtons->SetHeight(44);
    PanelButtons->SetAlign(plat::Align::Bottom);
    PanelButtons->SetBevelOuter(plat::BevelCut::None);
    sbInsertNetlist = new plat::SpeedButton(PanelButtons, "sbInsertNetlist", "Generate schematics");
    sbInsertNetlist->SetBounds(8, 8, 150, 30);
    sbInsertNetlist->OnClick = [this] { sbInsertNetlistClick(); };
    sbClose = new plat::SpeedButton(PanelButtons, "sbClose", "Close");
    sbClose->SetBounds(372, 8, 80, 30);
    sbClose->OnClick = [this] { sbCloseClick(); };

    GroupNetlist = new plat::GroupBox(this, "GroupNetlist", "Netlist");
    GroupNetlist->SetAlign(plat::Align::Client);
    MemoNetlist = new plat::Memo(GroupNetlist, "MemoNetlist");
    MemoNetlist->SetAlign(plat::Align::Client);
    MemoNetlist->SetScrollBars(plat::ScrollStyle::Both);
    MemoNetlist->SetWordWrap(false);
    MemoNetlist->Lines().Assign(InsertNetlistPrompt());
}

void TFormInsertNetlist::sbInsertNetlistClick() { InsertNetlistLines(MemoNetlist->Lines().ToVector()); }

void TFormInsertNetlist::sbCloseClick() {
    Close();
    ZoomToFit();
}
