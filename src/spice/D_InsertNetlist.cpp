/*
 * Builds the netlist-pasting window: a memo prefilled with a prompt above a bottom button bar.
 * "Generate schematics" hands every memo line to InsertNetlistLines, and Close also zooms the view
 * to fit.
 */
#include "spice/D_InsertNetlist.h"

#include "platform/form_builder.h"
#include "schematic/view_commands.h"
#include "spice/netlist/netlist_insertion.h"

TFormInsertNetlist::TFormInsertNetlist() : Form(nullptr, "FormInsertNetlist") {
    SetCaption("Insert SPICE netlist");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(460, 360);

    plat::FormBuilder b(this);
    // The 44-pixel bar docks at the bottom; the netlist group added later with Align::Client fills
    // the space left above it.
    PanelButtons = b.AddAligned<plat::Panel>("PanelButtons", plat::Align::Bottom, 44);
    PanelButtons->SetBevelOuter(plat::BevelCut::None);
    b.On(PanelButtons);
    sbInsertNetlist = b.AddSpeedButton("sbInsertNetlist", "Generate schematics", {8, 8, 150, 30},
                                       [this] { sbInsertNetlistClick(); });
    sbClose = b.AddSpeedButton("sbClose", "Close", {372, 8, 80, 30}, [this] { sbCloseClick(); });

    b.On(this);
    GroupNetlist = b.AddAligned<plat::GroupBox>("GroupNetlist", plat::Align::Client, 0, "Netlist");
    MemoNetlist = b.On(GroupNetlist).AddAligned<plat::Memo>("MemoNetlist", plat::Align::Client);
    MemoNetlist->SetScrollBars(plat::ScrollStyle::Both);
    // Without word wrap a long element line stays whole instead of being broken across memo lines.
    MemoNetlist->SetWordWrap(false);
    MemoNetlist->Lines().Assign(InsertNetlistPrompt());
}

// Every line goes, including any prompt text still left in the memo.
void TFormInsertNetlist::sbInsertNetlistClick() { InsertNetlistLines(MemoNetlist->Lines().ToVector()); }

void TFormInsertNetlist::sbCloseClick() {
    Close();
    // The zoom runs after Close on every close through this button, whether or not anything was
    // generated.
    ZoomToFit();
}
