// The power-ground plane window's file dialogs: port coordinates and the
// configuration in and out, and the Touchstone, SPICE subcircuit and curve
// exports, each after the overwrite question.
#include "interconnect/planes/D_PGPlane.h"

#include "interconnect/planes/D_PGPlane_shared.h"
#include "interconnect/planes/pg_plane_export.h"
#include "interconnect/planes/pg_plane_files.h"
#include "interconnect/planes/pg_plane_spice.h"
#include "plot/Graph2D.h"
#include "util/clock.h"
#include "util/file_io.h"
#include "util/text_words.h"

using namespace pg_plane_window;

// ---- exports ----------------------------------------------------------------

void TFormPGPlane::sbExportPortCoordClick() {
    if (!ModelCreated) return;
    // The second argument gives the suggested file name; an empty result means no file was chosen,
    // and then nothing is written.
    const std::string file = plat::ChooseFileToWrite(SaveTxtFile, PortCoordinateFileName);
    if (!file.empty()) ExportPortCoordinate(*PGPlaneModel, file);
}

void TFormPGPlane::sbImportPortCoordClick() {
    if (!ModelCreated || !OpenTxtFile.Execute()) return;
    // The port table and the board drawing are refreshed even when the chosen file no longer
    // exists and nothing was read.
    if (FileExists(OpenTxtFile.FileName)) ImportPortCoordinate(*PGPlaneModel, OpenTxtFile.FileName);
    UpdateStringGridPort();
    UpdatePaintBoxShowGeo();
}

void TFormPGPlane::sbExportConfigClick() {
    if (!ModelCreated) return;
    const std::string file = plat::ChooseFileToWrite(SaveDialogConfig, PGConfigFileName);
    if (!file.empty()) ExportPortConfig(*PGPlaneModel, file);
}

void TFormPGPlane::sbImportConfigClick() {
    if (!ModelCreated || !OpenDialogConfig.Execute() || !FileExists(OpenDialogConfig.FileName)) return;
    if (!ImportConfig(*PGPlaneModel, OpenDialogConfig.FileName)) {
        // The model is left as it was; the reader says why.
        plat::MessageBox(PGPlaneModel->MessageError, "Warning", WarningFlags);
        return;
    }
    // On success the port table, board drawing, load table, board parameters and solver settings
    // are each rebuilt from the model the reader just changed.
    UpdateStringGridPort();
    UpdatePaintBoxShowGeo();
    UpdateStringGridLoad();
    UpdatePCB_Geometry_ElecParams();
    UpdateSolverConfig();
}

void TFormPGPlane::sbSaveTouchstoneClick() {
    if (!HasResult()) return;
    const bool pgOnly = CheckBoxExportTouchPGOnly->Checked();
    // Item 0 of the format group is S and item 1 is Z, so any index other than 1, including none
    // chosen, writes S data.
    const bool sFormat = RadioGroupExportTouchstoneFormat->ItemIndex() != 1;
    Sparam set(2);
    // The set is filled before the file is chosen because the suggested name is built from its
    // port count, set.NbPort.
    PGFillTouchstoneSet(*PGPlaneModel, pgOnly, sFormat, NowDateTimeText(), set);
    const std::string file =
        plat::ChooseFileToWrite(SaveDialogTouchstone, [&](const std::string& chosen) { return TouchstoneFileName(chosen, set.NbPort); });
    if (!file.empty()) set.WriteTouchstone(file);
}

void TFormPGPlane::sbSaveSubSPICEClick() {
    if (!HasResult()) return;
    const std::string file = plat::ChooseFileToWrite(SaveDialogSPICE, PGSubcircuitFileName);
    if (file.empty()) return;
    const PGSubcircuitExport r = ExportSPICESubcircuit(*PGPlaneModel, file);
    // An export refused by the model (a board it cannot model, a circuit too
    // large for a symbol) says why.
    if (!r.Written) plat::MessageBox(r.Message, "Warning", WarningFlags);
}

void TFormPGPlane::sbSaveCurveClick() {
    if (!GraphCreated || !HasResult()) return;
    const Graph2D& g = *ResultGraph;
    // Only simulation curves are saved; memorised curves and the template curves are left out.
    const int n = g.ReturnNbCourbesSource(Simu);
    if (n < 1) {
        Status("No curve to save: press \"Add Result\" first.");
        return;
    }
    const std::string file = plat::ChooseFileToWrite(SaveDialogCurves, [](const std::string& chosen) {
        return StripExtension(chosen) + ".txt";
    });
    if (file.empty()) return;
    std::vector<PGCurveColumn> curves;
    // Curves and their points are numbered from 1 in the graph; each column keeps only the y
    // values of one curve, under that curve's name.
    for (int k = 1; k <= n; ++k) {
        PGCurveColumn c{g.Properties(CurveFamily::Simu, k)->Name, {}};
        for (int i = 1; i <= g.ReturnNbPtCourbesSource(Simu, k); ++i) c.Values.push_back(g.ReturnPointSource(Simu, k, i).y);
        curves.push_back(std::move(c));
    }
    // The whole text is built from the model and the columns first, then written in a single call.
    WriteTextFileAtomic(file, PGCurveFileText(*PGPlaneModel, curves));
}
