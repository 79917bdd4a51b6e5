// The model commands of the "Package Generation" tab: "...", "Import Geo
// Model", "Generate Geo Model" and "Modify Geo Model". No file is held open
// while the BGA editor is shown: a generated or edited model is built as text
// and written whole once the editor has been closed.
#include "package/bga/D_BGAModel.h"
#include "package/extraction/D_Pck.h"
#include "package/bga/bga_design.h"
#include "package/extraction/extraction.h"
#include "package/extraction/extraction_results.h"
#include "package/extraction/geometry_check.h"
#include "package/model/geo_file.h"
#include "package/model/lead_generators.h"
#include "package/model/pck_commands.h"
#include "platform/window_registry.h"
#include "util/clock.h"
#include "util/file_io.h"

#include <algorithm>

TFormPck::~TFormPck() = default;

void TFormPck::WireModelCommands() {
    SaveDialogPackage.DefaultExt = "geo";
    SaveDialogPackage.Filter = "Geometry File .geo|*.geo";
    OpenDialogGeo.DefaultExt = "geo";
    OpenDialogGeo.Filter = "Geometry File .geo|*.geo";
    SpeedButtonGeoFile->OnClick = [this] { SpeedButtonGeoFileClick(); };
    sbImportGeoModel->OnClick = [this] { sbImportGeoModelClick(); };
    sbGenerateModel->OnClick = [this] { sbGenerateModelClick(); };
    sbModifyGeoModel->OnClick = [this] { sbModifyGeoModelClick(); };
}

TFormBGAModel& TFormPck::BgaEditor() {
    if (auto* registered = plat::Registry().Get<TFormBGAModel>("FormBGAModel")) return *registered;
    if (!ownEditor_) ownEditor_ = std::make_unique<TFormBGAModel>();
    return *ownEditor_;
}

PckDescriptionTexts TFormPck::DescriptionTexts() const {
    PckDescriptionTexts t;
    t.type = ComboBoxPckType->Text();
    t.pins = EditPinNumber->Text();
    t.width = EditX->Text();
    t.length = EditY->Text();
    t.thickness = EditPckThick->Text();
    t.dieHeight = EditDieHeight->Text();
    t.cavityWidth = EditCavityWidth->Text();
    t.cavityLength = EditCavityLength->Text();
    t.cavityPitch = EditCavPitch->Text();
    t.dieWidth = EditDiewidth->Text();
    t.dieLength = EditDieLength->Text();
    t.pinWidth = Edit_pinwidth->Text();
    t.pinHeight = Edit_pinheigth->Text();
    t.leadFrameHeight = EditHeightLeadFrame->Text();
    t.pinExtLength = Edit_lgpin_ext->Text();
    t.pitch = EditPitch->Text();
    t.bondDiameter = Editbonddiam->Text();
    t.ballDiameter = EditBalldiam->Text();
    t.viaDiameter = EditViadiam->Text();
    return t;
}

void TFormPck::SpeedButtonGeoFileClick() {
    if (!OpenDialogGeo.Execute()) return;
    Package().SelectedGeoFile = OpenDialogGeo.FileName;
    EditGeoFile->SetText(OpenDialogGeo.FileName);
}

void TFormPck::sbImportGeoModelClick() {
    if (!ReadGeoFile(Package().SelectedGeoFile, Package())) return;
    RefreshAfterModel();
    StatusAdvPack->SetSimpleText(ImportedStatusText(Package()));
}

// A new model in place: its tabs shown, the viewer drawing it, the results of
// the previous model forgotten.
void TFormPck::RefreshAfterModel() {
    TabViewer->SetTabVisible(true);
    TabCompute->SetTabVisible(true);
    PageControlPck->SetActivePage(TabGeneration);
    PaintBox3d->Redraw();
    Results().Release();
    Results().CurveCount = 0;
    Extraction().ResultsAvailable = false;
    ClearResults();
    ComboBoxTypeCoupl->Items().Clear();
    ComboBoxpin->Items().Clear();
}

TFormBGAModel& TFormPck::BgaEditorWithFields() {
    TFormBGAModel& editor = BgaEditor();
    editor.Source = {EditDieHeight->Text(), EditDiewidth->Text(), EditDieLength->Text(), EditBalldiam->Text(),
                     EditViadiam->Text()};
    return editor;
}

void TFormPck::sbGenerateModelClick() {
    if (!DescriptionFieldsRead(false)) return;
    PackageState& p = Package();
    const PackageDescription d = ReadPackageDescription(DescriptionTexts());
    // The model changes only once the file to write is known.
    if (!SaveDialogPackage.Execute()) return;
    const std::string path = SaveDialogPackage.FileName;
    if (d.PackageType != "BGA") {
        GeneratePackageFile(d, path, p);
        RefreshAfterModel();
        StatusAdvPack->SetSimpleText(GeneratedStatusText(p));
        // The model is kept as the layout gives it (R needs no room between
        // leads); the user learns now that C and L will refuse it.
        if (const std::string warning = TouchingLeadsWarning(p); !warning.empty())
            plat::MessageBox(warning, "Warning", MB_OK | MB_ICONWARNING);
        return;
    }
    // The package lines now; the dies and pins come from the editor.
    GeneratePackageModel(d, NowDateTimeText(), p);
    p.GeneratedGeoFile = p.CurrentGeoFile = path;
    TFormBGAModel& editor = BgaEditorWithFields();
    editor.UpdateOptions();
    editor.ShowModal();
    std::string text;
    if (editor.Saved) {
        text = BgaGeometryText(p, std::max(p.PinCount, p.LeadCount), NowDateTimeText());
    } else {
        // Closed without saving: the file holds the package lines only.
        WriteGeoHeader(p, NowDateTimeText(), text);
        WriteGeoEnd(text);
    }
    WriteTextFileAtomic(path, text);
    RefreshAfterModel();
    StatusAdvPack->SetSimpleText(GeneratedStatusText(p));
}

void TFormPck::sbModifyGeoModelClick() {
    if (!DescriptionFieldsRead(true)) return;
    PackageState& p = Package();
    ReadPackageDimensions(DescriptionTexts(), p);
    if (p.Dies.size() < 7) p.Dies.resize(7);
    if (ComboBoxPckType->Text() != "BGA") return;
    TFormBGAModel& editor = BgaEditorWithFields();
    if (!editor.ReadGeo()) {
        plat::MessageBox("This file does not exist?", "Warning", MB_OKCANCEL | MB_ICONQUESTION);
        return;
    }
    const std::string read = p.CurrentGeoFile;
    editor.ShowModal();
    if (editor.Saved) {
        // The edited model goes to the file read, or to another the user names.
        SaveDialogPackage.FileName = read;
        if (SaveDialogPackage.Execute()) {
            p.CurrentGeoFile = SaveDialogPackage.FileName;
            WriteTextFileAtomic(p.CurrentGeoFile, BgaGeometryText(p, p.LeadCount, NowDateTimeText()));
        }
    }
    RefreshAfterModel();
}
