// The emission window's page "Envelops & Limits": the envelope settings and
// the built-in EMC limit drawn in the unit on display.
#include "spectrum/emission/D_Fourier.h"

#include "platform/form_builder.h"
#include "plot/Graph2D.h"

namespace {

// The family name for the EMC limit curve; only curve 1 of this family is ever used.
constexpr const char* Gab = "Gab";

}  // namespace

// The envelope group takes tops 4 to 100 and the limit group starts at 108. b.On(TabLimits) brings
// the builder back out of the envelope box before the second group is added.
void TFormFourier::BuildLimitTab() {
    plat::FormBuilder b(TabLimits);
    b.On(b.Add<plat::GroupBox>("GroupBoxEnvelop", "Envelop parameters", {4, 4, 256, 96}));
    b.AddLabel("LabelNbPtsEnvelop", "Nb points for envelop extract:", {8, 24});
    // Starts at 6 points; the UpDown changes the same edit.
    EditNbPtsEnvelop = b.AddEdit("EditNbPtsEnvelop", {8, 44, 60, 24}, "6");
    UpDownNbPtsEnv = new plat::UpDown(b.Parent(), "UpDownNbPtsEnv");
    UpDownNbPtsEnv->SetAssociate(EditNbPtsEnvelop);
    sbSaveEnvelop = b.AddSpeedButton("sbSaveEnvelop", "Save Envelop", {120, 44, 120, 26}, [this] { sbSaveEnvelopClick(); });
    sbSaveEnvelop->SetEnabled(false);  // the envelope has no computation

    b.On(TabLimits);
    b.On(b.Add<plat::GroupBox>("GroupBoxLimit", "EMC Limit", {4, 108, 256, 220}));
    CheckLimit = b.AddCheck("CheckLimit", "Show limit", {8, 22, 200, 22});
    CheckLimit->OnClick = [this] { CheckLimitClick(); };
    b.AddLabel("LabelLimit", "Select emission limit:", {8, 52});
    ComboLimit = new plat::ComboBox(b.Parent(), "ComboLimit", plat::ComboStyle::DropDown);
    ComboLimit->SetBounds(8, 70, 240, 26);
    ComboLimit->OnChange = [this] { ComboLimitChange(); };
    b.AddLabel("LabelLimitCat", "Select category:", {8, 104});
    ComboLimitCat = new plat::ComboBox(b.Parent(), "ComboLimitCat", plat::ComboStyle::DropDown);
    ComboLimitCat->SetBounds(8, 122, 240, 26);
    ComboLimitCat->OnChange = [this] { ComboLimitCatChange(); };
    LabelUnitLimit = b.AddLabel("LabelUnitLimit", "Unit: ", {8, 160});
    LabelReceiverLimit = b.AddLabel("LabelReceiverLimit", "", {8, 184});
}

// ---- the limit

void TFormFourier::RemoveLimitCurve() {
    // Removes curve 1 only when a limit curve exists, so it can be called before any limit is
    // drawn.
    if (graph_->ReturnNbCourbesSource(Gab) > 0) graph_->RemoveCourbe(Gab, 1);
}

// The unit and receiver labels are updated even when the limit is hidden. When it is shown, the
// curve is created on first use and then refilled with the chosen limit and category, in dB or
// linear to match DecibelMode.
void TFormFourier::UpdateLimitCEM() {
    const LimitRecord& limit = limit_.ChosenLimit();
    LabelUnitLimit->SetCaption(LimitUnitCaption(limit));
    LabelReceiverLimit->SetCaption(limit.Receiver);
    if (!CheckLimit->Checked()) {
        RemoveLimitCurve();
        return;
    }
    if (graph_->ReturnNbCourbesSource(Gab) == 0) graph_->CreateCourbe(Gab);
    // The curve is filled afresh, so that its points are drawn once.
    graph_->RemovePointSource(Gab, 1);
    for (const Point2DType& p : LimitPointsOnDisplay(BuiltInLimits(), limit_.Limit(), limit_.Category(), DecibelMode))
        graph_->AddPointSource(p, Gab, 1);
    graph_->FillGraphVT(Gab, 1);
    graph_->CourbesGabaritProperties(1).Name = limit_.ChosenCategory().Name;
}

// Rebuilds the limit only when it is both drawn and checked, so that it follows a change of unit.
void TFormFourier::RedrawLimit() {
    if (graph_->ReturnNbCourbesSource(Gab) > 0 && CheckLimit->Checked()) UpdateLimitCEM();
}

// UpdateLimitCEM runs first so that, when the box is checked, curve 1 exists before its visibility
// is set.
void TFormFourier::CheckLimitClick() {
    UpdateLimitCEM();
    graph_->CourbesGabaritProperties(1).CurveVisible = CheckLimit->Checked();
    Redraw();
}

// A valid limit moves the 1-based limit to its 0-based list item. The category list is then
// refilled with the first category chosen, and the old curve is removed before the new one is
// drawn.
void TFormFourier::ComboLimitChange() {
    // A typed text that names no limit keeps the chosen limit and its categories.
    if (!limit_.SelectLimit(ItemNamed(BuiltInLimits().LimitNames(), ComboLimit->Text()))) return;
    ComboLimit->SetItemIndex(limit_.Limit() - 1);
    ComboLimitCat->Items().Clear();
    for (const std::string& name : BuiltInLimits().CategoryNames(limit_.Limit())) ComboLimitCat->Items().Add(name);
    ComboLimitCat->SetItemIndex(0);
    RemoveLimitCurve();
    UpdateLimitCEM();
    Redraw();
}

// A category name that is not in the list changes nothing. Otherwise the 1-based category is
// selected and the curve is rebuilt.
void TFormFourier::ComboLimitCatChange() {
    if (!limit_.SelectCategory(ItemNamed(BuiltInLimits().CategoryNames(limit_.Limit()), ComboLimitCat->Text())))
        return;
    ComboLimitCat->SetItemIndex(limit_.Category() - 1);
    RemoveLimitCurve();
    UpdateLimitCEM();
    Redraw();
}
