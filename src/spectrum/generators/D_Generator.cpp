/*
 * Builds and drives the signal-generator window. The constructor lays out the operation list, the
 * parameter fields, the equation box, the buttons and a paint box. The plot in that paint box is
 * created on the first UpdateOptions and released by Close. Each field edit or list change is
 * checked: a valid one rewrites the equation text and sets ParamsValid, and an invalid one shows
 * an error and clears it. Generate re-reads every field, then samples the equation for operations
 * 0 to 8 or calls RunGenerator for the rest, and plots the points. Save writes the equation and
 * points of the last generated signal.
 */
#include "spectrum/generators/D_Generator.h"

#include "platform/form_builder.h"
#include "plot/Graph2D.h"
#include "plot/ui/D_Graph2D.h"
#include "plot/ui/frequency_plot_kit.h"
#include "schematic/messages.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/random.h"

#include <algorithm>

namespace {

// Curve name of the generated signal; Generate removes and recreates this curve, so each run
// replaces the previous one.
constexpr const char* Simu = "Simu";

}  // namespace

// Only the controls are made here; the plot is not created until UpdateOptions.
TFormGenerator::TFormGenerator() : Form(nullptr, "FormGenerator") {
    SetCaption("Signal Generator");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(960, 600);
    // Default seeding before each equation sampling; it can be replaced to give repeatable random
    // samples.
    SeedRandom = [] { Randomize(); };

    plat::FormBuilder b(this);
    LabelSelect = b.AddLabel("LabelSelect", "Select the mathematical operation", {8, 8});
    ListOperator = b.Add<plat::ListBox>("ListOperator", {8, 26, 300, 250});
    for (const char* name : GeneratorOperationNames) ListOperator->Items().Add(name);
    ListOperator->SetItemIndex(0);
    ListOperator->OnClick = [this] { ListOperatorClick(); };

    GroupParams = b.Add<plat::GroupBox>("GroupParams", "Parameters", {8, 284, 300, 160});
    b.On(GroupParams);
    // Each row puts a label at x 10, 4 pixels below its edit at x 170, in whichever group b is
    // currently set on.
    const auto row = [&](plat::Label*& label, const char* labelName, const char* caption, plat::Edit*& edit,
                         const char* editName, const char* text, int y) {
        label = b.AddLabel(labelName, caption, {10, y + 4});
        edit = b.AddEdit(editName, {170, y, 120, 22}, text);
    };
    row(LabelT, "LabelT", "T (ns) :", EditT, "EditT", "100", 20);
    row(LabelSamples, "LabelSamples", "Samples :", EditSample, "EditSample", "1000", 46);
    // LabelAmplitude labels the step field here, and Captions passes it in that role.
    row(LabelAmplitude, "LabelAmplitude", "Step (ns) :", EditStep, "EditStep", "1.0", 72);
    row(labelParam1, "labelParam1", "Frequency (MHz) :", EditFreq, "EditFreq", "100.0", 98);
    row(LabelAmpl, "LabelAmpl", "Amplitude (V) :", EditAmpl, "EditAmpl", "1.0", 124);

    b.On(this);
    GroupParamsFM = b.Add<plat::GroupBox>("GroupParamsFM", "Modulation parameters", {8, 450, 300, 140});
    b.On(GroupParamsFM);
    row(Label2, "Label2", "Modulating freq. (MHz) :", EditFMod, "EditFMod", "1", 20);
    row(Label7, "Label7", "Modulation index :", EditModIndex, "EditModIndex", "1", 46);
    Label3 = b.AddLabel("Label3", "Carrier signal :", {10, 78});
    ComboBoxPorteuse = b.Add<plat::ComboBox>("ComboBoxPorteuse", {170, 74, 120, 22});
    ComboBoxPorteuse->SetStyle(plat::ComboStyle::DropDownList);
    ComboBoxPorteuse->Items().Assign(std::vector<std::string>{"Sinus", "Square"});
    ComboBoxPorteuse->SetItemIndex(0);
    Label6 = b.AddLabel("Label6", "Modulating signal :", {10, 106});
    ComboBoxModulant = b.Add<plat::ComboBox>("ComboBoxModulant", {170, 102, 120, 22});
    ComboBoxModulant->SetStyle(plat::ComboStyle::DropDownList);
    ComboBoxModulant->Items().Assign(std::vector<std::string>{"Sinus", "Triangle", "Square", "Hershey kiss",
                                                              "Random square", "Gaussian noise", "4-PAM"});
    ComboBoxModulant->SetItemIndex(0);
    // Hidden until ListOperatorClick shows it for operations 11 and 13.
    GroupParamsFM->Hide();

    b.On(this);
    ComboEquation = b.Add<plat::ComboBox>("ComboEquation", {320, 8, 630, 24});
    for (const char* p : GeneratorEquationPresets) ComboEquation->Items().Add(p);
    ComboEquation->SetItemIndex(0);
    labelFile = b.AddLabel("labelFile", "Filename", {320, 42});
    EditFilename = b.AddEdit("EditFilename", {380, 38, 200, 22});
    btnCompute = b.AddSpeedButton("btnCompute", "Generate PWL", {590, 36, 110, 26}, [this] { sbComputeClick(); });
    SpeedButton2 = b.AddSpeedButton("SpeedButton2", "SavePWL", {706, 36, 110, 26}, [this] { SpeedButton2Click(); });
    sbClose = b.AddSpeedButton("sbClose", "Close", {840, 36, 110, 26}, [this] { sbCloseClick(); });
    LabelDone = b.AddLabel("LabelDone", "", {320, 68});
    LabelDone->SetFontColor(plat::clGreen);
    LabelDone->Hide();
    LabelError = b.AddLabel("LabelError", "", {320, 68});
    LabelError->SetFontColor(plat::clMaroon);
    LabelError->Hide();

    PaintBoxPWL = new plat::PaintBox(this, "PaintBoxPWL");
    PaintBoxPWL->setGeometry(320, 90, 630, 470);
    PaintBoxPWL->SetColor(plat::clWhite);
    // Drawing surface bound to the paint box; a plot is attached to it in UpdateOptions and
    // detached in the destructor and sbCloseClick.
    side_ = std::make_unique<D_Graph2D>(*PaintBoxPWL);

    b.AddLabel("LabelCursorX", "Time (ns):", {320, 570});
    EditCursorX = b.AddEdit("EditCursorX", {390, 566, 110, 22});
    b.AddLabel("LabelCursorY", "Ampl (V):", {510, 570});
    EditCursorY = b.AddEdit("EditCursorY", {575, 566, 110, 22});
    sbzoomin = b.AddSpeedButton("sbzoomin", "+", {700, 564, 28, 26});
    sbzoomout = b.AddSpeedButton("sbzoomout", "-", {732, 564, 28, 26});
    sbZoomCustom = b.AddSpeedButton("sbZoomCustom", "[ ]", {764, 564, 28, 26});
    sbzoomin->SetHint("Zoom In (x2)");
    sbzoomout->SetHint("Zoom Out (/2)");
    sbZoomCustom->SetHint("Zoom in custom");
    // The three zoom buttons share group index 1 and allow all up, so at most one stays down;
    // ZoomClick also releases the others.
    const std::pair<plat::SpeedButton*, const char*> zooms[] = {
        {sbzoomin, "ZoomIn"}, {sbzoomout, "ZoomOut"}, {sbZoomCustom, "ZoomInCustom"}};
    // The bindings are captured through init-captures, which Clang 14 needs.
    for (const auto& [button, action] : zooms) {
        button->SetGroupIndex(1);
        button->SetAllowAllUp(true);
        button->OnClick = [this, button = button, action = action] { ZoomClick(button, action); };
    }
    sbRedrawS = b.AddSpeedButton("sbRedrawS", "Redraw", {800, 564, 80, 26}, [this] { sbRedrawSClick(); });

    OpenFile.DefaultExt = "txt";
    OpenFile.FileName = "pwl.txt";
    OpenFile.Filter = "Text File (*.txt)|*.txt|All files (*.*)|*.*";

    // Each edit checks only its own field on every change, through FieldChanged.
    const std::pair<plat::Edit*, GeneratorField> fields[] = {
        {EditAmpl, GeneratorField::Ampl}, {EditFreq, GeneratorField::Freq},   {EditSample, GeneratorField::Sample},
        {EditStep, GeneratorField::Step}, {EditT, GeneratorField::T},         {EditFMod, GeneratorField::FMod},
        {EditModIndex, GeneratorField::ModIndex}};
    // The bindings are captured through init-captures, which Clang 14 needs.
    for (const auto& [edit, field] : fields)
        edit->OnChange = [this, edit = edit, field = field] { FieldChanged(field, edit->Text()); };
    // Both combo boxes share one handler that rechecks the whole field set for the current
    // operation.
    ComboBoxModulant->OnChange = ComboBoxPorteuse->OnChange = [this] { VerifFieldValue(Operation()); };
}

// plot_ is destroyed before side_ (reverse declaration order), so the surface's link to the plot
// is cleared first.
TFormGenerator::~TFormGenerator() { side_->Attach(nullptr); }

// Positional braces: the order must match the member order of GeneratorCaptions, and the texts
// follow the operation selected.
GeneratorCaptions TFormGenerator::Captions() const {
    return {LabelSamples->Caption(), LabelAmplitude->Caption(), labelParam1->Caption(), LabelAmpl->Caption(),
            LabelT->Caption(),       Label2->Caption(),         Label7->Caption()};
}

GeneratorFields TFormGenerator::Fields() const {
    GeneratorFields f;
    f.Sample = EditSample->Text();
    f.Step = EditStep->Text();
    f.Freq = EditFreq->Text();
    f.Ampl = EditAmpl->Text();
    f.T = EditT->Text();
    f.FMod = EditFMod->Text();
    f.ModIndex = EditModIndex->Text();
    // The combo boxes give indexes: carrier 0 "Sinus" or 1 "Square", modulating signal 0..6.
    f.Porteuse = ComboBoxPorteuse->ItemIndex();
    f.Modulant = ComboBoxModulant->ItemIndex();
    f.Equation = ComboEquation->Text();
    return f;
}

// Done and error labels share one position, so each message hides the other.
void TFormGenerator::ShowError(const std::string& message) {
    LabelDone->Hide();
    LabelError->SetCaption(message);
    LabelError->Show();
}

void TFormGenerator::ShowDone(const std::string& message) {
    LabelError->Hide();
    LabelDone->SetCaption(message);
    LabelDone->Show();
}

// Resets the window for a new showing and creates the plot on first use.
void TFormGenerator::UpdateOptions() {
    ComboEquation->SetItemIndex(0);
    EditFilename->SetText("pwl.txt");
    LabelError->Hide();
    GroupParamsFM->Hide();
    ParamsValid = false;
    LabelT->SetCaption("Offset (V) :");
    EditT->SetText("0");
    // GenerateEquation sets ParamsValid back to true right after the reset above.
    GenerateEquation(Operation());
    EditCursorX->SetText("");
    EditCursorY->SetText("");
    // The plot of an earlier showing is reused, not created again.
    if (!plot_) {
        plot_ = std::make_unique<Graph2D>(side_.get(), 1);
        side_->Attach(plot_.get());
        // Mouse moves move the plot cursor and echo its time and voltage texts; this handler is
        // cleared on Close because it dereferences plot_.
        PaintBoxPWL->OnMouseMove = [this](plat::ShiftState, int x, int y) {
            plot_->MouseMoveScreen(x, y);
            EditCursorX->SetText(plot_->Curseur.PositionTextX);
            EditCursorY->SetText(plot_->Curseur.PositionTextY);
        };
    }
    SetDefaultPlot();
    plot_->UpdateGraph();
}

void TFormGenerator::SetDefaultPlot() {
    Graph2D& g = *plot_;
    SetToolPlotDefaults(g, "suffix_2", "%.3f");
    g.LabelXAxis = "Time (s)";
    g.LabelYAxis = "Voltage (V)";
    g.Curseur.PoliceCurseurY.FormatNb = "%.3f";
}

// Relabels and shows the fields for the selected operation, then rechecks all fields under the new
// captions.
void TFormGenerator::ListOperatorClick() {
    const int op = Operation();
    const auto show = [this](bool fm, bool lists) {
        GroupParamsFM->SetVisible(fm);
        for (QWidget* w : std::initializer_list<QWidget*>{Label3, Label6, ComboBoxPorteuse, ComboBoxModulant})
            w->setVisible(lists);
    };
    switch (op) {
    // These operations read the T field as an offset.
    case 0: case 1: case 2: case 4: case 8: case 10: case 12:
        LabelT->SetCaption("Offset (V) :");
        LabelAmpl->SetCaption("Amplitude (V) :");
        show(false, true);
        break;
    // These read T as a period in ns and reset it to 100.
    case 3: case 5: case 6: case 7:
        LabelT->SetCaption("T (ns) :");
        EditT->SetText("100");
        LabelAmpl->SetCaption("Amplitude (V) :");
        show(false, true);
        break;
    case 9:
        LabelT->SetCaption("Low amplitude (V) :");
        LabelAmpl->SetCaption("High amplitude (V) :");
        show(false, true);
        break;
    // The chirp uses the modulation group alone: FMod becomes the chirp rate and ModIndex the
    // duration, both reset to 100, and the carrier and modulating lists are hidden.
    case 11:
        show(true, false);
        Label2->SetCaption("Chirp rate (Hz/µs):");
        Label7->SetCaption("Chirp duration (µs):");
        EditFMod->SetText("100");
        EditModIndex->SetText("100");
        break;
    // Frequency modulation shows both the modulation group and the two signal lists.
    case 13:
        LabelT->SetCaption("Offset (V) :");
        LabelAmpl->SetCaption("Amplitude (V) :");
        show(true, true);
        Label2->SetCaption("Modulating freq. (MHz):");
        Label7->SetCaption("Modulation index");
        EditFMod->SetText("1");
        EditModIndex->SetText("1");
        break;
    // Any other index restores T to 100 ns and the amplitude to 1.0.
    default:
        LabelT->SetCaption("T (ns) :");
        EditT->SetText("100");
        LabelAmpl->SetCaption("Amplitude (V) :");
        EditAmpl->SetText("1.0");
        show(false, true);
        break;
    }
    VerifFieldValue(op);
}

// Checks every field for the operation; success regenerates the equation (setting ParamsValid),
// and failure shows the message and clears ParamsValid.
void TFormGenerator::VerifFieldValue(int myIndex) {
    const std::string message = VerifyGeneratorFields(myIndex, Fields());
    if (message.empty()) {
        GenerateEquation(myIndex);
        return;
    }
    ShowError(message);
    ParamsValid = false;
}

void TFormGenerator::GenerateEquation(int myIndex) {
    // When no text is returned for the operation, the equation field keeps what is in it;
    // ParamsValid is set either way.
    if (const auto text = GeneratorEquationText(myIndex, Fields())) ComboEquation->SetText(*text);
    ParamsValid = true;
}

// Checks only the changed field against the current operation.
void TFormGenerator::FieldChanged(GeneratorField field, const std::string& text) {
    const std::string message = GeneratorFieldMessage(field, Operation(), text);
    if (message.empty()) {
        GenerateEquation(Operation());
        return;
    }
    ShowError(message);
    ParamsValid = false;
}

void TFormGenerator::sbComputeClick() {
    const int op = Operation();
    GeneratorFields f = Fields();
    // Every field is read before anything changes: a refusal names its field
    // and keeps the samples, the plot and what "SavePWL" writes.
    const GeneratorRead read = ReadGeneratorFields(op, f, Captions());
    if (!read.Refusal.empty()) {
        ShowError(read.Refusal + " No PWL signal is generated.");
        return;
    }
    // Reading may pass while ParamsValid is still false from an earlier field or combo check;
    // generation is refused in that case too.
    if (!ParamsValid) {
        ShowError("Invalid Parameters");
        return;
    }
    // The generators then see the count as it was read, as plain integer text.
    f.Sample = std::to_string(read.SampleCount);
    // The second argument is true for operations 0 to 8, the ones sampled from the equation.
    equation_.Prepare(f.Equation, op <= 8);
    if (equation_.EquationError != WaveformEquation::NoError) {
        ShowError(equation_.ErrorMessage());
        return;
    }
    // The point table holds MaxSampleCount + 1 points, so a larger count, such as 80000, is cut to
    // 50000.
    signal_.SampleCount = std::min(read.SampleCount, PwlSignal::MaxSampleCount);
    if (op <= 8) {
        // The step is in ns: 1.0 gives 1e9 samples per second, and 0.5 gives 2e9.
        signal_.SampleRate = 1e9 / ParseEngValue(f.Step);
        SeedRandom();
        SampleEquation(equation_, signal_);
    } else {
        RunGenerator(op, f, state_, signal_);
    }
    ShowDone("PWL signal generated (" + std::to_string(signal_.SampleCount) + " points).");
    // plot_ is null before the first UpdateOptions and after Close; the signal is then kept but
    // not drawn.
    if (signal_.SampleCount != 0 && plot_) {
        plot_->RemoveCourbe(Simu, 1);
        plot_->CreateCourbe(Simu);
        // Points run from 0 to SampleCount inclusive: 1000 samples give 1001 points.
        for (int i = 0; i <= signal_.SampleCount; ++i)
            plot_->AddPointSource(signal_.Points[static_cast<std::size_t>(i)], Simu, 1);
        plot_->SetWindowBornes();
        plot_->FillGraphVTSimu(1);
        plot_->RedrawWithDefaultOptions();
        // The redraw resets the view, so no zoom mode stays selected.
        for (plat::SpeedButton* z : {sbzoomin, sbzoomout, sbZoomCustom}) z->SetDown(false);
        PaintBoxPWL->Invalidate();
    }
}

// Needs a generated signal and an equation without error.
void TFormGenerator::SpeedButton2Click() {
    if (signal_.SampleCount == 0) {
        ShowError("No PWL signal loaded. Click on Generate PWL button before saving the PWL signal.");
        return;
    }
    if (equation_.EquationError != WaveformEquation::NoError) {
        ShowError(equation_.ErrorMessage());
        return;
    }
    // A cancelled dialog writes nothing.
    if (!OpenFile.Execute()) return;
    ShowStatus("Select output file");
    const std::string name = OpenFile.FileName;
    EditFilename->SetText(name);
    WriteTextFileAtomic(name, PwlFileText(ComboEquation->Text(), signal_));
    ShowDone("Saved " + std::to_string(signal_.SampleCount) + " points in \"" + name + "\"");
}

// Resets the operation choice and drops the plot; the next UpdateOptions creates a new one.
void TFormGenerator::sbCloseClick() {
    ComboEquation->SetItemIndex(0);
    LabelT->SetCaption("Offset (V) :");
    GroupParamsFM->Hide();
    side_->Attach(nullptr);
    // Cleared before the plot is freed, since the handler uses plot_.
    PaintBoxPWL->OnMouseMove = nullptr;
    plot_.reset();
    Close();
}

// Starts the zoom action on the plot and releases the other two buttons, leaving this one as the
// user set it.
void TFormGenerator::ZoomClick(plat::SpeedButton* button, const char* action) {
    if (plot_) plot_->activate_zoom_action(action);
    for (plat::SpeedButton* z : {sbzoomin, sbzoomout, sbZoomCustom})
        if (z != button) z->SetDown(false);
}

// Restores the default view and releases all zoom buttons.
void TFormGenerator::sbRedrawSClick() {
    if (plot_) plot_->RedrawWithDefaultOptions();
    for (plat::SpeedButton* z : {sbzoomin, sbzoomout, sbZoomCustom}) z->SetDown(false);
    PaintBoxPWL->Invalidate();
}
