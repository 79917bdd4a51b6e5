#pragma once
// The I-V(t) window: the second signal of a transient result against time
// ("V of t"), the first against time ("I of t") and the first against the second
// ("I of V(t)"), with a Start/Stop window in nanoseconds and a cursor on the V(t)
// plot that reads the three plots and shows three local slopes. The reading,
// the window of samples and the read-outs live in viewers/ivt_model.
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/paintbox.h"
#include "viewers/ivt_model.h"

#include <array>
#include <memory>
#include <string>

class Graph2D;
class D_Graph2D;

class TFormIVt : public plat::Form {
public:
    TFormIVt();
    ~TFormIVt() override;

    // Resets the window and reads the result file (empty: keeps the last name).
    void UpdateOptions(const std::string& resultFile);
    void sbDataSimuClick();
    void AddSimuData();
    // The cursor at pixel (X, Y) of the V(t) plot.
    void Gestion_curseur_Graphes(int X, int Y);

    Graph2D& GraphVt() { return *graphs_[0]; }
    Graph2D& GraphIt() { return *graphs_[1]; }
    Graph2D& GraphIVt() { return *graphs_[2]; }
    const IVtData& Data() const { return data_; }
    const IVtWindow& Window() const { return window_; }
    int IVtCursorIndex = 1;  // 1-based sample under the cursor

    plat::Edit* EditDataSimu;
    plat::Edit* EditSkipMin;
    plat::Edit* EditSkipMax;
    plat::StatusBar* StatusBarIVt;
    plat::PaintBox* PaintBox_Vt;
    plat::PaintBox* PaintBox_It;
    plat::PaintBox* PaintBox_IVt;
    plat::Label *LabelX_Vt, *LabelY_Vt, *LabelV_dIdt, *LabelX_It, *LabelY_It, *LabelI_dVdt, *LabelX_IVt, *LabelY_IVt,
        *LabelT_IVt, *Label_dVdI;
    plat::OpenDialog OpenDialogSimuData;

private:
    void Read();
    // The dot on the V(t) curve at the cursor's sample, drawn over the plot.
    void DrawCursorDot();
    void Status(const std::string& text);
    // Gives the three plots the room between the top panel and the status bar.
    void PlacePlots();
    // The text followed by what the window says of a file read only in part.
    std::string WithBoundNote(const std::string& text) const;

    std::array<std::unique_ptr<D_Graph2D>, 3> sides_;
    std::array<std::unique_ptr<Graph2D>, 3> graphs_;
    std::string fileName_;
    IVtData data_;
    IVtWindow window_;
    bool cursorDot_ = false;  // the V(t) plot shows the cursor's dot
};

// Refreshes the I-V(t) window on the schematic's result file and shows it modally.
void OpenIVtWindow();
