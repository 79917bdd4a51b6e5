// The lower half of the "Compute Parasitics" tab: "Compute" with its gauge and
// Cancel, the Min/Typ/Max grid, and the results plot with "Add", "Clear",
// "Save" and the click read-out. The drawing and the table are the logic's
// (extraction_results.h); this file reads the controls and shows the outcome.
#include "package/extraction/D_Pck.h"

#include "package/extraction/extraction.h"
#include "package/extraction/extraction_results.h"
#include "package/model/geometry_model.h"
#include "platform/application.h"
#include "util/clock.h"
#include "util/file_io.h"

#include <string>
#include <vector>

namespace {
// The pump that keeps the gauge and Cancel alive runs at most this often.
constexpr std::uint64_t kPumpIntervalMs = 50;

// Index 0 is left empty so that names[i] is lead i. Lead names are taken for 1 up to LeadCount,
// but no further than the last index of Leads: with LeadCount 64 and 65 leads, that gives 65
// names.
std::vector<std::string> PinNames() {
    const PackageState& p = Package();
    std::vector<std::string> names(1);
    for (int i = 1; i <= p.LeadCount && i < static_cast<int>(p.Leads.size()); ++i) names.push_back(p.Leads[i].name);
    return names;
}
}  // namespace

void TFormPck::BuildResultsView() {
    // Placed next to Compute (10 to 110). A click only sets the flag that the progress pump
    // returns.
    sbCancel = new plat::SpeedButton(TabCompute, "sbCancel", "Cancel");
    sbCancel->SetBounds(120, 290, 100, 28);
    sbCancel->OnClick = [this] { cancelRequested_ = true; };
    sbCancel->Hide();
    sbAddCurve->OnClick = [this] { sbAddCurveClick(); };
    sbClear->OnClick = [this] { sbClearClick(); };
    ButtonSave->OnClick = [this] { ButtonSaveClick(); };
    ComboBoxTypeCoupl->SetStyle(plat::ComboStyle::DropDownList);
    ComboBoxpin->SetStyle(plat::ComboStyle::DropDownList);
    ComboBoxTypeCoupl->OnChange = [this] { ComboBoxTypeCouplChange(); };
    PaintBoxRes->OnPaint = [this] { PaintBoxResPaint(); };
    PaintBoxRes->OnMouseDown = [this](plat::MouseButton, plat::ShiftState, int x, int y) {
        PaintBoxResMouseDown(x, y);
    };
    // Init_all_graph and UpdateGraph draw through this port, so it must exist before the first
    // paint or UpdateOptions.
    resPort_ = std::make_unique<plat::CanvasPortAdapter>(PaintBoxRes->Canvas());
    SaveDialogData.Filter = "Text File|*.txt";
}

void TFormPck::sbComputeClick() {
    ExtractionSettings s;
    s.computeC = CheckBox_computeC->Checked();
    s.computeL = CheckBox_computeL->Checked();
    s.computeR = CheckBox_ComputeR->Checked();
    s.epsr = EditEpsr->Text();
    s.freqMHz = EditFreq->Text();
    s.condMS = EditCond->Text();
    s.groundPlane = CheckBoxGND->Checked();
    s.groundHeight = EditGndHeight->Text();
    // Only the fields the ticked extractions use are checked. With only L ticked and no ground
    // plane, the list is empty and the check passes.
    std::vector<plat::Edit*> read;
    if (s.computeC) read.push_back(EditEpsr);
    if (s.computeR) read.insert(read.end(), {EditFreq, EditCond});
    if (s.groundPlane) read.push_back(EditGndHeight);
    if (!NumberFieldsRead(read)) return;
    // Nothing ticked is said before the results shown are cleared.
    CheckExtractionChoice(s);
    ExtractionState& st = Extraction();
    // The old results are discarded before the new run starts.
    Results().Release();
    st.ResultsAvailable = false;
    ClearResults();
    StatusAdvPack->SetSimpleText("Launch R,L,C computations");
    std::uint64_t pumpedAt = GetTickCount64();
    ExtractionReport report{[this](bool v) { GaugeCompute->SetVisible(v); },
                            [this](int p) { GaugeCompute->SetProgress(p); },
                            [this](const std::string& t) { StatusAdvPack->SetSimpleText(t); },
                            [this, &pumpedAt] {
                                const std::uint64_t now = GetTickCount64();
                                // Messages are pumped at most every 50 ms: with calls 20 ms and 60
                                // ms after the last pump, only the second one pumps. Every call
                                // still returns the cancel flag.
                                if (now - pumpedAt >= kPumpIntervalMs) {
                                    pumpedAt = now;
                                    plat::ProcessMessages();
                                }
                                return cancelRequested_;
                            }};
    // While it runs only Cancel answers; nothing else may start on the results.
    cancelRequested_ = false;
    // The Close buttons are disabled as well, so the window cannot close while the computation is
    // running.
    const std::vector<plat::SpeedButton*> idle{sbCompute, sbAddCurve, sbClear, ButtonSave, sbClose1, sbClose2, sbClose3};
    for (plat::SpeedButton* b : idle) b->SetEnabled(false);
    sbCancel->Show();
    // Runs on every exit path, re-enabling the buttons and showing whatever MinTypMax holds.
    const auto restore = [&] {
        for (plat::SpeedButton* b : idle) b->SetEnabled(true);
        sbCancel->Hide();
        GaugeCompute->Hide();
        ShowResults();
    };
    try {
        ComputePackageParasitics(s, report, Package());
    } catch (const ExtractionCancelled& e) {
        restore();
        st.ResultsAvailable = false;
        StatusAdvPack->SetSimpleText(e.what());
        Init_all_graph();
        return;
    } catch (const ExtractionRefused&) {
        // The message box says why; the status no longer says a computation runs.
        restore();
        st.ResultsAvailable = false;
        StatusAdvPack->SetSimpleText("Nothing computed");
        Init_all_graph();
        // Rethrown after the window is restored, so the caller still sees the refusal.
        throw;
    } catch (...) {
        restore();
        st.ResultsAvailable = false;
        Init_all_graph();
        throw;
    }
    restore();
    // A run can end without results; the grid is then shown, but the lists are not filled.
    if (!st.ResultsAvailable) return;
    // Allocated before the frame is drawn and the lists are filled.
    Results().Allocate();
    Init_all_graph();
    FillResultLists();
}

void TFormPck::FillResultLists() {
    ComboBoxTypeCoupl->Items().Clear();
    // The coupling types follow the boxes ticked when this runs.
    for (const std::string& t : ResultCouplingTypes(CheckBox_computeL->Checked(), CheckBox_ComputeR->Checked(),
                                                    CheckBox_computeC->Checked()))
        ComboBoxTypeCoupl->Items().Add(t);
    ComboBoxTypeCoupl->SetItemIndex(0);
    ComboBoxpin->Items().Clear();
    const std::vector<std::string> names = PinNames();
    // Item i - 1 is pin i, shown as "i . name"; sbAddCurveClick adds 1 back.
    for (std::size_t i = 1; i < names.size(); ++i) ComboBoxpin->Items().Add(std::to_string(i) + " . " + names[i]);
    ComboBoxpin->SetItemIndex(0);
}

void TFormPck::Init_all_graph() {
    DrawResultFrame(*resPort_);
    // Requests a repaint; PaintBoxResPaint then draws according to CurveCount.
    PaintBoxRes->update();
}

void TFormPck::UpdateGraph() {
    DrawResultPlot(*resPort_, Results(), PinNames(), ResultTitle(ComboBoxTypeCoupl->Text(), ComboBoxpin->Text()));
    PaintBoxRes->update();
}

void TFormPck::PaintBoxResPaint() {
    if (Results().CurveCount > 0) {
        UpdateGraph();
    } else {
        Init_all_graph();
    }
}

void TFormPck::sbAddCurveClick() {
    const int leads = Package().LeadCount;
    // Does nothing until a computation has produced allocated results for at least one lead.
    if (!Extraction().ResultsAvailable || leads <= 0 || !Results().Allocated()) return;
    if (ComboBoxTypeCoupl->ItemIndex() < 0 || ComboBoxpin->ItemIndex() < 0) return;
    // A package with more leads than MaxResultPoints cannot be plotted.
    if (leads > MaxResultPoints) {
        plat::MessageBox("Too many leads to plot: at most " + std::to_string(MaxResultPoints), "Warning",
                         MB_OK | MB_ICONWARNING);
        return;
    }
    const std::string type = ComboBoxTypeCoupl->Text();
    // If no curve was added, nothing is redrawn.
    if (!AddResultCurve(Results(), Extraction(), type, ComboBoxpin->ItemIndex() + 1, leads,
                        ResultCurveName(type, ComboBoxpin->Text())))
        return;
    UpdateGraph();
}

void TFormPck::sbClearClick() {
    Init_all_graph();
    // Zeroed after the frame is drawn, so later paints show the frame only.
    Results().CurveCount = 0;
}

// The curves are dropped here, but the plot is not redrawn until the next paint.
void TFormPck::ComboBoxTypeCouplChange() { Results().CurveCount = 0; }

void TFormPck::PaintBoxResMouseDown(int x, int y) {
    const ResultView& v = Results();
    if (v.CurveCount < 1) return;
    const ResultPointRef nearest = NearestResultPoint(v, x, y);
    // The plot is redrawn first, so a previous read-out disappears before the new one is drawn at
    // the point nearest the click.
    UpdateGraph();
    DrawResultReadOut(*resPort_, v, nearest);
    PaintBoxRes->update();
}

void TFormPck::ButtonSaveClick() {
    if (Results().CurveCount < 1) return;
    const std::string file = plat::ChooseFileToWrite(SaveDialogData, [](const std::string& chosen) {
        // ".txt" is added unless the name already ends with exactly ".txt": "a.TXT" becomes
        // "a.TXT.txt".
        return chosen.size() >= 4 && chosen.compare(chosen.size() - 4, 4, ".txt") == 0 ? chosen : chosen + ".txt";
    });
    // An empty name means no file was chosen.
    if (file.empty()) return;
    WriteTextFileAtomic(file, ResultTableText(Results(), Package().CurrentGeoFile, Package().LeadCount));
    StatusAdvPack->SetSimpleText("Curves saved in " + file);
}
