#pragma once
// The "Loop Model" window: the self inductance of one circular wire loop from
// its diameter, its wire diameter and a segment count, with the 13-filament
// bundle. Its segment table is kept for the whole run.
#include "nearfield/loops/loop_inductance.h"
#include "platform/controls.h"
#include "platform/forms.h"

class TFormLoop : public plat::Form {
public:
    TFormLoop();

    void ButtonComputeClick();
    void ButtonUpdateLClick();
    // Fills the segment table from the fields and shows the mesh length;
    // false when the mesh number was refused.
    bool MeshLoopModel();
    // The inductance of the table in nH: the pairs of segment 1 times the
    // segment count when optionSymetry is not 0, else every pair.
    double ComputeLoopInductance(int optionSymetry) const;

    int SegmentCount() const { return N_; }

    plat::Edit *EditloopDiameter, *EditWireDiameter, *EditMeshLoop, *EditInd;
    plat::Label* LabelMeshLength;
    plat::Button *ButtonCompute, *ButtonUpdateL;

private:
    Loop_Type table_;
    int N_ = 50;
};
