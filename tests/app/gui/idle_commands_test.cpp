// Buttons pressed in freshly opened tool windows, before anything was loaded or
// computed: each says in its own window why it did not act, opens no file
// dialog, writes no file and reports no success.
#include "common/test_folder.h"
#include "testkit/testkit.h"

#include "interconnect/planes/D_PGPlane.h"
#include "passives/windows/D_Passive.h"
#include "platform/sound.h"
#include "schematic/tables.h"
#include "sparam/analysis/D_ParamS_2.h"
#include "sparam/blackbox/D_Fit.h"
#include "sparam/deembed/D_deembed.h"
#include "sparam/viewer/D_SParam.h"
#include "spectrum/spectrogram/D_Sonagram.h"
#include "spectrum/susceptibility/D_Mask.h"
#include "viewers/D_DDP.h"
#include "viewers/D_EyeDiag.h"
#include "viewers/D_IVt.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

// One row of the table that the test below walks. It holds a label (used as the trace tag and the
// picture name), a maker for the window, the press, a reader of the window's status text and the
// text that status must begin with.
struct IdleCase {
    const char* what;
    std::function<std::unique_ptr<plat::Form>()> open;  // as its menu item refreshes it
    std::function<void(plat::Form&)> press;
    std::function<std::string(plat::Form&)> status;  // what the window shows of it
    const char* says;
};

// Runs the argument-less refresh before Show, so every press meets the window in the state it
// first appears in. Returning unique_ptr<W> as unique_ptr<plat::Form> needs W to derive publicly
// from plat::Form.
template <class W>
std::function<std::unique_ptr<plat::Form>()> Opened() {
    return [] {
        auto w = std::make_unique<W>();
        w->UpdateOptions();
        w->Show();
        return w;
    };
}

// The result viewers open on the schematic's result file, which is not there.
template <class W>
std::function<std::unique_ptr<plat::Form>()> OpenedOnNoFile() {
    // Same as Opened but uses the UpdateOptions overload that takes a string.
    return [] {
        auto w = std::make_unique<W>();
        w->UpdateOptions("");
        w->Show();
        return w;
    };
}

// Takes a SpeedButton member pointer of W, so a misspelt button fails to compile. The static_cast
// is unchecked: every row that uses Press<W> pairs it with a maker of the same W.
template <class W>
std::function<void(plat::Form&)> Press(plat::SpeedButton* W::*button) {
    return [button](plat::Form& f) { testkit::Click(static_cast<W&>(f).*button); };
}

// A button the window holds by name only.
std::function<void(plat::Form&)> PressNamed(const char* name) {
    // The control is looked up by name inside the window made for that row, at the moment of the
    // press.
    return [name](plat::Form& f) { testkit::Click(testkit::GetControl<plat::SpeedButton>(&f, name)); };
}

// Unchecked downcast used by the status readers. It relies on the same pairing of window type and
// maker as Press.
template <class W>
W& As(plat::Form& f) {
    return static_cast<W&>(f);
}

// Each test gets its own TestFolder and a recording sound backend. A Play Sound press lands in
// sound.played, and the loop requires that list to stay empty.
class IdleCommands : public testkit::WindowTest {
protected:
    // SetSoundBackend hands back the backend it replaces. TearDown puts that one back, so later
    // tests see the earlier backend again.
    void SetUp() override { previousSound = plat::SetSoundBackend(&sound); }
    void TearDown() override { plat::SetSoundBackend(previousSound); }
    TestFolder folder{"rudevi_idle_commands_"};  // the working folder while the test runs
    plat::RecordingSoundBackend sound;
    plat::SoundBackend* previousSound = nullptr;
};

TEST_F(IdleCommands, ButtonWithNothingToActOnSaysWhyAndWritesNothing) {
    // Places the schematic's file name inside the test folder, which the loop requires to stay
    // empty after every press.
    Sch().CurrentFileName = JoinPath(folder.Path(), "idle.sch");
    // Each window reports in a different control: a status bar's simple text, its first panel, or
    // a label caption. These readers are shared by the rows of the same window.
    const auto fitStatus = [](plat::Form& f) { return As<TFormFit>(f).StatusBarFit->SimpleText(); };
    const auto deembedStatus = [](plat::Form& f) { return As<TFormDeembed>(f).StatusBarDeembed->SimpleText(); };
    const auto planeStatus = [](plat::Form& f) { return As<TFormPGPlane>(f).LabelStatus->Caption(); };
    const auto transientStatus = [](plat::Form& f) { return As<TFormDDP>(f).StatusBarDDP->PanelText(0); };
    const auto spectrogramStatus = [](plat::Form& f) { return As<TFormSonagram>(f).StatusBarSonagram->SimpleText(); };
    const auto sparamStatus = [](plat::Form& f) { return As<TFormParamS>(f).StatusParamS->SimpleText(); };
    // The rows fall into three groups: buttons with nothing behind them, saves with nothing to
    // save, and loads or computations with no input. The last row presses nothing; its refresh is
    // the action under test.
    const IdleCase cases[] = {
        {"spectrogram Play Sound", Opened<TFormSonagram>(), Press(&TFormSonagram::sbPlaySound), spectrogramStatus,
         "No signal in the FFT window: no sound written."},
        // Buttons kept in their places with nothing behind them.
        {"spectrogram Add Meas.", Opened<TFormSonagram>(), PressNamed("sbAddMeas"), spectrogramStatus,
         "\"Add Meas.\": the spectrogram reads no measurement."},
        {"spectrogram Save", Opened<TFormSonagram>(), PressNamed("sbSave"), spectrogramStatus,
         "\"Save\": the spectrogram is not saved to a file."},
        {"transient Memo 1", OpenedOnNoFile<TFormDDP>(), Press(&TFormDDP::sbMem1), transientStatus,
         "\"Memo 1\": this window keeps no memo curves."},
        {"transient Memo 2", OpenedOnNoFile<TFormDDP>(), Press(&TFormDDP::sbMem2), transientStatus,
         "\"Memo 2\": this window keeps no memo curves."},
        {"transient Remove", OpenedOnNoFile<TFormDDP>(), Press(&TFormDDP::sbClear), transientStatus,
         "\"Remove\": this window keeps no memo curves."},
        {"transient Simu > Memo 1", OpenedOnNoFile<TFormDDP>(), PressNamed("sbSimuToMemo1"), transientStatus,
         "\"Simu > Memo 1\": this window keeps no memo curves."},
        {"transient Meas > Memo 2", OpenedOnNoFile<TFormDDP>(), PressNamed("sbMeasureToMemo2"), transientStatus,
         "\"Meas > Memo 2\": this window keeps no memo curves."},
        {"I-V(t) Save IVt", OpenedOnNoFile<TFormIVt>(), PressNamed("sbSaveIVt"),
         [](plat::Form& f) { return As<TFormIVt>(f).StatusBarIVt->SimpleText(); },
         "\"Save IVt\": the I-V(t) curves are not saved to a file."},
        // Saves with nothing to save.
        {"transient Save graph", OpenedOnNoFile<TFormDDP>(), Press(&TFormDDP::sbSave), transientStatus,
         "No curves are displayed. Nothing to save !"},
        {"eye diagram Save", OpenedOnNoFile<TFormEyeDiag>(), Press(&TFormEyeDiag::sbSave),
         [](plat::Form& f) { return As<TFormEyeDiag>(f).StatusEyeDiag->SimpleText(); },
         "No eye diagram to save: choose a signal and press \"Eye\" first."},
        {"mask Save Mask", Opened<TFormMask>(), Press(&TFormMask::sbSaveMask),
         [](plat::Form& f) { return As<TFormMask>(f).StatusBarMask->SimpleText(); },
         "No mask to save: build it with \"Build Mask\" first."},
        {"S parameters Save Simu", Opened<TFormParamS>(), Press(&TFormParamS::SpeedButton2), sparamStatus,
         "No simulated S parameters in this form: nothing to save."},
        {"S parameters Save Meas", Opened<TFormParamS>(), Press(&TFormParamS::sbSaveMeasure), sparamStatus,
         "No measured S parameters in this form: nothing to save."},
        {"S parameters Save all curves", Opened<TFormParamS>(), Press(&TFormParamS::sbSaveScreen), sparamStatus,
         "No curve is displayed: nothing to save."},
        {"black box Poly Fit", Opened<TFormFit>(),
         [](plat::Form& f) { testkit::Click(As<TFormFit>(f).ButtonComputePoly); }, fitStatus,
         "No measurement loaded"},
        {"black box Add Meas", Opened<TFormFit>(),
         [](plat::Form& f) { testkit::Click(As<TFormFit>(f).ButtonAddMeas); }, fitStatus, "No measurement loaded"},
        {"black box Save", Opened<TFormFit>(), Press(&TFormFit::sbSaveSub), fitStatus, "No fitted model to save"},
        {"de-embedding Load", Opened<TFormDeembed>(), Press(&TFormDeembed::sbLoad), deembedStatus,
         "No measurement file chosen"},
        {"de-embedding Deembedding", Opened<TFormDeembed>(),
         [](plat::Form& f) { testkit::Click(As<TFormDeembed>(f).ButtonDeembed); }, deembedStatus,
         "No measurement loaded"},
        {"de-embedding fixture", Opened<TFormDeembed>(), Press(&TFormDeembed::SpeedButtonFileMatrix), deembedStatus,
         "No measurement loaded"},
        {"de-embedding Save", Opened<TFormDeembed>(), Press(&TFormDeembed::sbSave), deembedStatus,
         "No measurement loaded"},
        {"PG plane Add Result", Opened<TFormPGPlane>(), Press(&TFormPGPlane::sbAddResult), planeStatus,
         "No result yet: press \"Compute Model\""},
        {"PG plane Save Touchstone", Opened<TFormPGPlane>(), Press(&TFormPGPlane::sbSaveTouchstone), planeStatus,
         "No result yet"},
        {"PG plane SPICE subcircuit", Opened<TFormPGPlane>(), Press(&TFormPGPlane::sbSaveSubSPICE), planeStatus,
         "No result yet"},
        {"PG plane Save Curves", Opened<TFormPGPlane>(), Press(&TFormPGPlane::sbSaveCurve), planeStatus,
         "No result yet"},
        {"passive Import Meas.", Opened<TFormPassiveModel>(), Press(&TFormPassiveModel::sbImportMeas),
         [](plat::Form& f) { return As<TFormPassiveModel>(f).StatusPassiveModeling->PanelText(0); },
         "No measurement file chosen"},
        // The refresh itself: nothing to read is no "OK".
        {"S Parameter Analysis opened", [] { return std::make_unique<TFormParamS2>(); },
         [](plat::Form& f) { As<TFormParamS2>(f).UpdateOptions(); },
         [](plat::Form& f) {
             // The label caption and the error text are joined with "|". The expected "|No
             // simulation/measurement data have been loaded" therefore requires an empty caption,
             // with the message at the start of the rich edit text.
             const TFormParamS2& w = As<TFormParamS2>(f);
             return w.LabelErrorStatus->Caption() + "|" + w.RichEditErrorMessage->Text();
         },
         "|No simulation/measurement data have been loaded"},
    };
    // Each row gets a fresh window, owned by w and destroyed when its iteration ends.
    for (const IdleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<plat::Form> w = c.open();
        c.press(*w);
        // rfind(says, 0) only tries position 0, so it yields 0 exactly when the status starts with
        // says. For example, "No measurement loaded" also accepts "No measurement loaded: …", and
        // any other text yields npos. On failure the actual status is printed.
        EXPECT_EQ(c.status(*w).rfind(c.says, 0), 0u) << c.status(*w);
        // The shown list belongs to the WindowTest fixture; an empty list means the press raised
        // no dialog.
        EXPECT_TRUE(ui.dialogs.shown.empty());
        // The folder is shared by all rows, so a file written by one row also fails every row
        // after it.
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
        EXPECT_TRUE(sound.played.empty());
        // The label becomes the picture name. For example, "transient Simu > Memo 1" becomes
        // "idle_transient_Simu___Memo_1", because every space and ">" turns into '_'.
        std::string png = std::string("idle_") + c.what;
        // The cast to unsigned char is needed because std::isalnum is undefined for negative char
        // values.
        std::replace_if(png.begin(), png.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        // The window is grabbed after its press and checks; an empty result from GrabToPng fails
        // the row.
        EXPECT_FALSE(testkit::GrabToPng(w.get(), png).empty());
        // The window is hidden before the unique_ptr destroys it at the end of the iteration.
        w->Hide();
    }
}

}  // namespace
