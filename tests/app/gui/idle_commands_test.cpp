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
#include "spectrum/spectrogram/D_Sonagram.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

struct IdleCase {
    const char* what;
    std::function<std::unique_ptr<plat::Form>()> open;  // as its menu item refreshes it
    std::function<void(plat::Form&)> press;
    std::function<std::string(plat::Form&)> status;  // what the window shows of it
    const char* says;
};

template <class W>
std::function<std::unique_ptr<plat::Form>()> Opened() {
    return [] {
        auto w = std::make_unique<W>();
        w->UpdateOptions();
        w->Show();
        return w;
    };
}

template <class W>
std::function<void(plat::Form&)> Press(plat::SpeedButton* W::*button) {
    return [button](plat::Form& f) { testkit::Click(static_cast<W&>(f).*button); };
}

template <class W>
W& As(plat::Form& f) {
    return static_cast<W&>(f);
}

class IdleCommands : public testkit::WindowTest {
protected:
    void SetUp() override { previousSound = plat::SetSoundBackend(&sound); }
    void TearDown() override { plat::SetSoundBackend(previousSound); }
    TestFolder folder{"rudevi_idle_commands_"};  // the working folder while the test runs
    plat::RecordingSoundBackend sound;
    plat::SoundBackend* previousSound = nullptr;
};

TEST_F(IdleCommands, ButtonWithNothingToActOnSaysWhyAndWritesNothing) {
    Sch().CurrentFileName = JoinPath(folder.Path(), "idle.sch");
    const auto fitStatus = [](plat::Form& f) { return As<TFormFit>(f).StatusBarFit->SimpleText(); };
    const auto deembedStatus = [](plat::Form& f) { return As<TFormDeembed>(f).StatusBarDeembed->SimpleText(); };
    const auto planeStatus = [](plat::Form& f) { return As<TFormPGPlane>(f).LabelStatus->Caption(); };
    const IdleCase cases[] = {
        {"spectrogram Play Sound", Opened<TFormSonagram>(), Press(&TFormSonagram::sbPlaySound),
         [](plat::Form& f) { return As<TFormSonagram>(f).StatusBarSonagram->SimpleText(); },
         "No signal in the FFT window: no sound written."},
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
             const TFormParamS2& w = As<TFormParamS2>(f);
             return w.LabelErrorStatus->Caption() + "|" + w.RichEditErrorMessage->Text();
         },
         "|No simulation/measurement data have been loaded"},
    };
    for (const IdleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<plat::Form> w = c.open();
        c.press(*w);
        EXPECT_EQ(c.status(*w).rfind(c.says, 0), 0u) << c.status(*w);
        EXPECT_TRUE(ui.dialogs.shown.empty());
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
        EXPECT_TRUE(sound.played.empty());
        std::string png = std::string("idle_") + c.what;
        std::replace_if(png.begin(), png.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        EXPECT_FALSE(testkit::GrabToPng(w.get(), png).empty());
        w->Hide();
    }
}

}  // namespace
