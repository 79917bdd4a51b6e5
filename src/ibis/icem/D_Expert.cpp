/*
 * Builds the ICEM model expert window and moves text between its controls and an IcemFields value,
 * leaving the computation to the icem_model functions. Each action reads every field with
 * ReadFields, passes that copy to a model function that may rewrite its texts, and puts it back
 * with ShowFields. The ICEM state and the technology are changed by those functions, not here; the
 * performance radio writes its factor straight into the ICEM state on each click. Update and
 * Generate first check the inputs and stop with a message box when one is refused.
 */
#include "ibis/icem/D_Expert.h"

#include "platform/form_builder.h"
#include "schematic/messages.h"

TformExpert::TformExpert() : Form(nullptr, "FormExpert") {
    SetCaption("ICEM model expert");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(736, 472);

    plat::FormBuilder b(this);
    // Left: what the user gives.
    auto* ic = b.Add<plat::GroupBox>("GroupIC", "IC parameters", {6, 4, 364, 214});
    b.On(ic);
    const auto input = [&b](const char* label, const char* caption, const char* name, int top) {
        return b.AddLabelledEdit(label, caption, 10, name, {190, top, 90, 24});
    };
    EditGates = input("LabelGates", "Gates (K)", "EditGates", 22);
    EditVdd = input("LabelVdd", "Core voltage (V):", "EditVdd", 52);
    EditFreq = input("LabelFreq", "Freq (MHz):", "EditFreq", 82);
    EditSupplyPairs = input("LabelSupplyPairs", "Supply pairs:", "EditSupplyPairs", 112);
    EditGateActivity = input("LabelGateActivity", "Gate activity (%) :", "EditGateActivity", 142);
    EditSurface = input("LabelSurface", "IC size (mm2)", "EditSurface", 172);
    // This button inside the IC group and "Update ICEM model" below both run sbUpdateClick.
    sbUpdate = b.AddSpeedButton("sbUpdate", "Update", {290, 172, 64, 24}, [this] { sbUpdateClick(); });

    b.On(this);
    RadioPackage = b.Add<plat::RadioGroup>("RadioPackage", "Type of package", {6, 222, 110, 150});
    for (const char* p : {"DIL", "QFP", "PGA", "BGA", "\xC2\xB5" "BGA", "CSP"}) RadioPackage->Items().Add(p);
    // Index 4 is the fifth entry. The model reads package index p as entry p + 1 of the
    // technology's package inductance table; an index outside 0..5 makes it use an inductance of
    // 1.
    RadioPackage->SetItemIndex(4);
    RadioPerfo = b.Add<plat::RadioGroup>("RadioPerfo", "Performance", {122, 222, 248, 150});
    for (const char* p : {"High performance (x2 in current)", "Standard", "Low power (/2 in current)"})
        RadioPerfo->Items().Add(p);
    // The click handler is attached after this, so making the window leaves the shared performance
    // factor as the ICEM state holds it until the user clicks.
    RadioPerfo->SetItemIndex(1);
    // Indices 0, 1 and 2 set the current factor to 2, 1 and 0.5.
    RadioPerfo->OnClick = [this] { RadioPerfoClick(); };

    // Right: the technology and the computed model.
    auto* tech = b.Add<plat::GroupBox>("GroupTechno", "IC technology", {378, 4, 352, 118});
    b.On(tech);
    b.AddLabel("LabelTecFile", "The 'default.tec'  technology file is set to", {10, 20, 330, 18});
    LabelTechno = b.AddLabel("LabelTechno", "Techno :", {10, 40, 330, 18});
    LabelIdd = b.AddLabel("LabelIdd", "Typ current :", {10, 58, 330, 18});
    LabelDelay = b.AddLabel("LabelDelay", "Typ delay :", {10, 76, 330, 18});
    LabelCapa = b.AddLabel("LabelCapa", "Gate capa :", {10, 94, 330, 18});

    b.On(this);
    auto* model = b.Add<plat::GroupBox>("GroupModel", "Computed ICEM model", {378, 126, 352, 258});
    b.On(model);
    // Though editable, these outputs are rewritten by every model update, and Generate recomputes
    // them before placing, so a hand-typed value here never reaches the schematic.
    const auto output = [&b](const char* label, const char* caption, const char* name, int top) {
        return b.AddLabelledEdit(label, caption, 10, name, {210, top, 110, 24});
    };
    b.AddLabel("LabelPdn", "Passive Distr. Network (PDN)", {10, 20, 330, 18})->SetFontStyle(true);
    EditLvddVss = output("LabelLvddVss", "Supply inductance:", "EditLvddVss", 40);
    EditDecap = output("LabelDecap", "On-chip decap (pF):", "EditDecap", 68);
    EditCb = output("LabelCb", "Block Capacitance (pF):", "EditCb", 96);
    EditCdg = output("LabelCdg", "Die-Ground Capa. (pF):", "EditCdg", 124);
    EditRdecap = output("LabelRdecap", "Decap Res. (Ohm)", "EditRdecap", 152);
    b.AddLabel("LabelIa", "Internal Activity (IA)", {10, 182, 330, 18})->SetFontStyle(true);
    EditImax = output("LabelImax", "Current peak (A): ", "EditImax", 200);
    EditRiseFall = output("LabelRiseFall", "Rise-Fall time (ns):", "EditRiseFall", 226);

    b.On(this);
    // The chosen index reaches the placement as IcemFields::Setup, where it is compared with the
    // one-ohm and TEM-cell setup constants.
    RadioIEC = b.Add<plat::RadioGroup>("RadioIEC", "Add IEC 61967 Measurement setup", {6, 378, 364, 88});
    for (const char* s : {"(None)", "1 ohm series to ground", "TEM cell model"}) RadioIEC->Items().Add(s);
    RadioIEC->SetItemIndex(0);
    sbUpdateIcem = b.AddSpeedButton("sbUpdateIcem", "Update ICEM model", {378, 392, 170, 30}, [this] { sbUpdateClick(); });
    sbDefault = b.AddSpeedButton("sbDefault", "Default Parameters", {560, 392, 170, 30}, [this] { sbDefaultClick(); });
    sbOk = b.AddSpeedButton("sbOk", "Generate Model", {378, 432, 170, 34}, [this] { sbOkClick(); });
    // Leaves without placing anything; the ICEM state keeps the values of the last update.
    sbClose = b.AddSpeedButton("sbClose", "Back to Editor", {560, 432, 170, 34}, [this] { Close(); });
    // The ICEM state starts the run with 20000 gates, 10 supply pairs and the
    // default texts pending (IcemState's start values); making the window leaves
    // that state as it is.
}

// Texts are copied as typed, with no parsing; the three radio groups give their indices.
IcemFields TformExpert::ReadFields() const {
    IcemFields f;
    f.Gates = EditGates->Text();
    f.Vdd = EditVdd->Text();
    f.Freq = EditFreq->Text();
    f.SupplyPairs = EditSupplyPairs->Text();
    f.GateActivity = EditGateActivity->Text();
    f.Surface = EditSurface->Text();
    f.Package = RadioPackage->ItemIndex();
    f.Performance = RadioPerfo->ItemIndex();
    f.Setup = RadioIEC->ItemIndex();
    f.LvddVss = EditLvddVss->Text();
    f.Decap = EditDecap->Text();
    f.Cb = EditCb->Text();
    f.Imax = EditImax->Text();
    f.RiseFall = EditRiseFall->Text();
    f.Cdg = EditCdg->Text();
    f.Rdecap = EditRdecap->Text();
    return f;
}

// Writes back the 13 edits only: the radio indices in f are never pushed to the controls.
void TformExpert::ShowFields(const IcemFields& f) {
    const std::pair<plat::Edit*, const std::string*> edits[] = {
        {EditGates, &f.Gates},     {EditVdd, &f.Vdd},         {EditFreq, &f.Freq},       {EditSupplyPairs, &f.SupplyPairs},
        {EditGateActivity, &f.GateActivity}, {EditSurface, &f.Surface}, {EditLvddVss, &f.LvddVss}, {EditDecap, &f.Decap},
        {EditCb, &f.Cb},           {EditImax, &f.Imax},       {EditRiseFall, &f.RiseFall}, {EditCdg, &f.Cdg},
        {EditRdecap, &f.Rdecap}};
    // An edit is set only when its text differs from the value.
    for (const auto& [edit, text] : edits)
        if (edit->Text() != *text) edit->SetText(*text);
}

// On the first refresh of the run the pending defaults overwrite the inputs; every refresh then
// sets the gate activity from the technology as a percentage, so 0.1 shows as 10 percent.
void TformExpert::UpdateOptions() {
    IcemFields f = ReadFields();
    const IcemTechnologyLabels labels = RefreshIcemFields(f);
    ShowFields(f);
    LabelTechno->SetCaption(labels.Techno);
    LabelIdd->SetCaption(labels.Idd);
    LabelDelay->SetCaption(labels.Delay);
    LabelCapa->SetCaption(labels.Capa);
}

// With generate true the frequency is checked as well; a plain update never looks at it.
bool TformExpert::Refused(const IcemFields& f, bool generate) {
    const std::string refused = IcemFieldsRefusal(f, generate);
    if (refused.empty()) return false;
    // The window has no status line: the field is named in a message box.
    ErrorBox(refused);
    return true;
}

// Besides filling the seven computed fields, the model update writes the technology's gate
// activity, the IBIS die width and the ICEM state, so every later user of those sees the values
// from these inputs.
void TformExpert::UpdateIcemModel() {
    IcemFields f = ReadFields();
    if (Refused(f, false)) return;
    ::UpdateIcemModel(f);
    ShowFields(f);
}

// Resets the inputs and the computed texts, taking the core voltage from the technology; the gate
// activity and the radios are left as they are, and nothing is checked.
void TformExpert::DumpDefaultParameters() {
    IcemFields f = ReadFields();
    ::DumpDefaultParameters(f);
    ShowFields(f);
}

void TformExpert::sbUpdateClick() { UpdateIcemModel(); }

void TformExpert::sbDefaultClick() {
    // Defaults first, so the update computes from them; the gate activity keeps its current text.
    DumpDefaultParameters();
    UpdateIcemModel();
}

// An index outside 0..2, such as -1 with nothing selected, leaves the factor unchanged.
void TformExpert::RadioPerfoClick() { SetIcemPerformance(RadioPerfo->ItemIndex()); }

void TformExpert::sbOkClick() {
    IcemFields f = ReadFields();
    // A refused field keeps the window open with its texts unchanged.
    if (Refused(f, true)) return;
    // Placed after the computation, so the model carries the computed texts.
    PlaceIcemModel(f);
    ShowFields(f);
    // The window closes only after a placement; the computed texts are shown first, so they are
    // there when it is opened again.
    Close();
}
