/*
 * Single-loop inductance window. MeshLoopModel reads and checks the fields, and ComputeLoopModel
 * meshes the circle into table_ and returns the segment count and mesh length.
 * ComputeLoopInductance then sums from table_ using N_. table_ and N_ keep the last successful
 * mesh between those two steps.
 */
#include "nearfield/loops/D_loop.h"

#include "platform/dialogs.h"
#include "platform/form_builder.h"
#include "util/eng_number.h"
#include "util/field_reader.h"

#include <cmath>

TFormLoop::TFormLoop() : Form(nullptr, "FormLoop") {
    SetCaption("Loop Model");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(380, 230);
    plat::FormBuilder b(this);
    EditloopDiameter =
        b.AddLabelledEdit("LabelloopDiameter", "Loop Diameter (mm)", 12, "EditloopDiameter", {200, 12, 160, 24});
    EditWireDiameter = b.AddLabelledEdit("LabelWireDiameter", "Wire Diameter (mm)", 12, "EditWireDiameter",
                                         {200, 44, 160, 24}, "0.9");
    EditMeshLoop = b.AddLabelledEdit("LabelMeshLoop", "Mesh number (max=2000)", 12, "EditMeshLoop",
                                     {200, 76, 160, 24}, "50");
    LabelMeshLength = b.AddLabel("LabelMeshLength", "Mesh length (mm) =", {12, 110, 348, 18});
    EditInd = b.AddLabelledEdit("LabelInd", "Loop Inductance (nH)", 12, "EditInd", {200, 140, 160, 24});
    EditInd->SetReadOnly(true);
    ButtonCompute = b.AddButton("ButtonCompute", "Compute", {12, 186, 120, 28}, [this] { ButtonComputeClick(); });
    ButtonUpdateL = b.AddButton("ButtonUpdateL", "Update L loop", {240, 186, 120, 28}, [this] { ButtonUpdateLClick(); });
    // The loop diameter defaults to 2 mm.
    EditloopDiameter->SetText("2");
}

void TFormLoop::ButtonComputeClick() {
    // Reset first so a refused mesh does not leave the previous length on show.
    LabelMeshLength->SetCaption("Mesh length (mm) =");
    if (!MeshLoopModel()) return;
    // Argument 1 selects the symmetric sum: the row of segment 1, multiplied by N_.
    EditInd->SetText(FormatFixed(ComputeLoopInductance(1), 3));
}

void TFormLoop::ButtonUpdateLClick() { Close(); }

bool TFormLoop::MeshLoopModel() {
    FieldReader fields;
    const double D = fields.Number(EditloopDiameter->Text(), "Loop Diameter (mm)");
    const double Dw = fields.Number(EditWireDiameter->Text(), "Wire Diameter (mm)");
    // The segment count: whole segments from 1 to 2000, as the label says;
    // outside, the model refuses it with a message.
    const int mesh = fields.Whole(EditMeshLoop->Text(), "Mesh number (max=2000)");
    LoopModelResult r;
    // The model runs only on readable fields. Its own checks refuse a mesh outside 1 to
    // kLoopMaxSegments, a diameter that is not positive or not finite, and a wire not thinner than
    // the loop.
    if (fields.Ok()) r = ComputeLoopModel(D, Dw, mesh, table_);
    // A field error takes precedence over the model's error.
    const std::string& error = fields.Ok() ? r.Error : fields.Error();
    if (!error.empty()) {
        plat::MessageBox(error, "Error", MB_OK | MB_ICONERROR);
        return false;
    }
    N_ = r.Segments;
    // The mesh length is the circumference over N: D = 2 mm and N = 50 give about 0.1257 mm.
    LabelMeshLength->SetCaption("Mesh length (mm) = " + FloatToStrDot(r.MeshLength_mm));
    return true;
}

double TFormLoop::ComputeLoopInductance(int optionSymetry) const {
    const double S = LoopSelfSum(table_, false, optionSymetry != 0 ? 1 : 0);
    // With optionSymetry, S covers row 1 only and is multiplied by N_ (50 by default); otherwise S
    // covers every row and is used as is. The factor 1e9 gives nH.
    return S * 1e9 * kLoopModelMu0 / kLoopFourPi * (optionSymetry != 0 ? N_ : 1);
}
