/*
 * Implements the BGA Utility window. The left grid shows the ball map held in matrix_, with
 * numbered columns and lettered rows. "Load XY" reads a chosen .XY file into matrix_ through
 * LoadBallMap and copies it to the grid. "Generate Ibis" turns matrix_ into IBIS pin lines, writes
 * them to the file that BgaIbisFileName derives from the map's path, and appends them to the text
 * view. Every file read or write goes through WithIoResult, so Sch().CoreErrorCode holds the
 * result of the last operation.
 */
#include "ibis/views/D_BgaUtility.h"

#include "ibis/reader/package_map_style.h"
#include "platform/form_builder.h"
#include "schematic/tables.h"
#include "util/errors.h"
#include "util/file_io.h"
#include "util/path_names.h"

namespace {
// Runs a file operation, keeping its I/O result in CoreErrorCode; a failure
// goes on as the run-time I/O error.
template <class F>
void WithIoResult(F&& f) {
    // On success the code is reset to 0, so a stale failure code does not outlive a later good
    // operation. Only InOutError is recorded before being rethrown; any other exception passes
    // through and leaves the code as it was.
    try {
        f();
        Sch().CoreErrorCode = 0;
    } catch (const InOutError& e) {
        Sch().CoreErrorCode = e.Code();
        throw;
    }
}
}  // namespace

TFormBgaUtility::TFormBgaUtility() : Form(nullptr, "FormBgaUtility") {
    SetCaption("BGA Utility");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(980, 560);

    plat::FormBuilder b(this);
    auto* xy = b.Add<plat::GroupBox>("GroupXY", "XY Matrix", {6, 4, 600, 504});
    b.On(xy);
    StringXY = b.Add<plat::StringGrid>("StringXY", {8, 20, 584, 476});
    // The title row and column and every cell of the largest map.
    StringXY->SetColCount(kBgaMatrixMax + 1);
    StringXY->SetRowCount(kBgaMatrixMax + 1);
    // The fixed first column and first row hold the row letters and column numbers that
    // UpdateOptions writes; the map cells start at 1.
    StringXY->SetFixedCols(1);
    StringXY->SetFixedRows(1);
    StringXY->SetDefaultColWidth(40);
    StringXY->SetDefaultRowHeight(20);

    b.On(this);
    auto* text = b.Add<plat::GroupBox>("GroupIbis", "Ibis Text", {612, 4, 362, 504});
    b.On(text);
    RichEditIbis = b.Add<plat::RichEdit>("RichEditIbis", {8, 20, 346, 476});
    RichEditIbis->SetWordWrap(false);
    RichEditIbis->SetScrollBars(plat::ScrollStyle::Both);

    b.On(this);
    sbDoIt = b.AddSpeedButton("sbDoIt", "Load XY", {6, 520, 120, 30}, [this] { sbDoItClick(); });
    sbDoIt->SetHint("Generate Symbol with leadframe");
    sbIbis = b.AddSpeedButton("sbIbis", "Generate Ibis", {134, 520, 120, 30}, [this] { sbIbisClick(); });
    sbIbis->SetHint("Advanced Ibis");
    sbOk = b.AddSpeedButton("sbOk", "OK", {854, 520, 120, 30}, [this] { sbOkClick(); });

    OpenXY.Filter = "*.XY (XY files)|*.XY|*.* (All files)|*.*";
}

void TFormBgaUtility::UpdateOptions() {
    for (int i = 1; i <= kBgaMatrixMax; ++i) {
        StringXY->SetCells(i, 0, std::to_string(i));
        // The row names use GridRowLabel, the same names the IBIS package map uses, so row 21
        // shows "AA".
        StringXY->SetCells(0, i, GridRowLabel(i));
    }
    for (int c = 1; c <= kBgaMatrixMax; ++c)
        for (int r = 1; r <= kBgaMatrixMax; ++r) matrix_.Cells[c][r].clear();
    ShowMatrix();
    RichEditIbis->Lines().Clear();
}

// Copies every cell from 1 to kBgaMatrixMax in both directions, including empty ones, so cells
// from an earlier, larger map are overwritten.
void TFormBgaUtility::ShowMatrix() {
    for (int c = 1; c <= kBgaMatrixMax; ++c)
        for (int r = 1; r <= kBgaMatrixMax; ++r) StringXY->SetCells(c, r, matrix_.At(c, r));
}

void TFormBgaUtility::sbDoItClick() {
    // Cancelling the dialog leaves both matrix_ and the grid as they were.
    if (!OpenXY.Execute()) return;
    std::vector<std::string> lines;
    // A read failure records its code and leaves this handler by the rethrown exception, before
    // LoadBallMap runs.
    WithIoResult([&] { lines = ReadTextLines(OpenXY.FileName); });
    // A non-empty result is the refusal text. The grid is then not refreshed, and the message box
    // is the only report.
    const std::string refused = LoadBallMap(matrix_, lines);
    if (!refused.empty()) {
        plat::ShowMessage(refused);
        return;
    }
    ShowMatrix();
}

void TFormBgaUtility::sbIbisClick() {
    const std::vector<std::string> pins = BgaIbisPinLines(matrix_);
    // No ball named, or no map file to name the output after: nothing to write.
    if (pins.empty() || PathBaseName(OpenXY.FileName).empty()) {
        plat::ShowMessage("No ball map loaded: press \"Load XY\" first.");
        return;
    }
    const std::string name = BgaIbisFileName(OpenXY.FileName);
    // An existing file (an IBIS file of the user's, say) is replaced only when
    // the user agrees.
    if (!plat::ConfirmOverwrite(name)) return;
    // The lines are written through WriteTextLinesAtomic, and the text view is filled only after
    // the write returns without throwing.
    WithIoResult([&] { WriteTextLinesAtomic(name, pins); });
    // Lines are appended, not replaced, so each generation adds its own header and pin list below
    // the earlier ones.
    plat::StringList& view = RichEditIbis->Lines();
    view.Add("Open \"" + name + "\"");
    view.Add(std::string(25, '-'));
    for (const std::string& line : pins) view.Add(line);
}
