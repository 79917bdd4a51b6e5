// The two symbol-generating windows used as a user does: the schematic's
// terminals in the grid, the symbol saved (an existing file only after OK, a file
// that cannot be written not offered again), and a library's sub-circuit listed
// and handed to the place-symbol mode from the system's temporary folder.
#include "mainwindow/D_CreateSub_FromLib.h"
#include "mainwindow/D_SchemaToSym.h"
#include "mainwindow/canvas_state.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "testkit/testkit.h"
#include "util/clock.h"
#include "util/file_io.h"
#include "util/globals.h"
#include "util/text_words.h"

#include <filesystem>
#include <fstream>
#include <random>

namespace {

using namespace testkit;

class SymbolGenerators : public WindowTest {
protected:
    void SetUp() override {
        std::random_device rd;
        // The random suffix gives each run its own folder, so runs side by side do not share
        // files.
        dir_ = (std::filesystem::temp_directory_path() / ("rudevi_symgen_" + std::to_string(rd()))).string();
        std::filesystem::create_directories(dir_);
        previous_ = CurrentDir();
        // Making the folder both the current folder and the start folder means every default or
        // relative save path lands inside it.
        ChangeCurrentDir(dir_);
        Util().StartDir = dir_;
        InitSchematicUnit();
        ResetFrameGlobals();
        ResetSymbolTools();
        // A fixed clock keeps any date written into generated text the same on every run.
        SetNowDateTimeSource([] { return std::string("01/02/2024 10:20:30"); });
    }
    void TearDown() override {
        // The previous folder is made current again before the removal, so the removal never
        // deletes the current folder; the error_code overload of remove_all reports a failure
        // there instead of throwing.
        ChangeCurrentDir(previous_);
        ResetSymbolTools();
        ResetFrameGlobals();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Adds an I/O terminal symbol with one pin at (x, 0) tied to the given node. It relies on
    // SymbolCount indexing the symbol AddSymbol just created and on Pins[1] being its first pin.
    static void Connector(const std::string& name, int x, int node) {
        std::int32_t err = 0;
        AddSymbol(name, err);
        Sch().Symbols[Sch().SymbolCount].Kind = skIO;
        AddPin(Sch().SymbolCount, x, 0, '?', name, err);
        Sch().Symbols[Sch().SymbolCount].Pins[1].Node = node;
    }
    std::string Path(const std::string& name) const { return JoinPath(dir_, name); }
    static std::string Read(const std::string& p) { return ReadTextFile(p); }

    std::string dir_, previous_;
};

// The grid lists one row per terminal below a header row. The default save path comes from the
// circuit name. OK asks before replacing a file and reports a file it cannot create.
TEST_F(SymbolGenerators, SchematicToSymbolSavesAskingBeforeReplacing) {
    Sch().ViewWindow = {0, 0, 100, 100};
    Sch().CircuitName = "amp";
    Connector("in", 10, 1);
    Connector("out", 90, 2);
    TFormSchToSym w;
    w.UpdateOptions();
    EXPECT_EQ(w.StringGrid1->Cells(0, 0), "Pin Name");
    // Column 2 holds the side. In a 0..100 view, the pin at x = 10 is expected on the left ("L")
    // and the one at x = 90 on the right ("R").
    EXPECT_EQ(w.StringGrid1->Cells(0, 1) + w.StringGrid1->Cells(2, 1), "inL");
    EXPECT_EQ(w.StringGrid1->Cells(0, 2) + w.StringGrid1->Cells(2, 2), "outR");
    EXPECT_EQ(SymbolTools().IOPinCount, 2);
    // The default path is the circuit name plus ".sym" in the start folder: "amp" gives
    // <dir>/amp.sym.
    EXPECT_EQ(w.EditSave->Text(), Path("amp.sym"));
    w.BuildSymbol(0);
    // BuildSymbol fills the text box, and its line count must match the count the symbol tools
    // report.
    EXPECT_EQ(w.richEdit->Lines().Count(), SymbolTools().SubcircuitLineCount);
    GrabToPng(&w, "schematic_to_symbol");

    // An existing file: Cancel keeps it, OK replaces it.
    std::ofstream(Path("amp.sym")) << "mine\n";
    // The queued answer is used by the next message box, here the overwrite question.
    ui.dialogs.AnswerMessage(IDCANCEL);
    EXPECT_FALSE(w.OKBtnClick());
    EXPECT_EQ(Read(Path("amp.sym")), "mine\n");
    // A cancelled save must not record the file as the last symbol file.
    EXPECT_EQ(FrameGlobals().LastSymbolFile, "");
    ui.dialogs.AnswerMessage(IDOK);
    EXPECT_TRUE(w.OKBtnClick());
    EXPECT_EQ(Read(Path("amp.sym")).substr(0, 25), "USER SYMBOL by Rudevi 2.9");
    EXPECT_EQ(FrameGlobals().LastSymbolFile, Path("amp.sym"));
    // Both OK clicks raised the same overwrite question, so exactly two messages exist at this
    // point.
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Messages()[0], "This file already exist. Will you overwrite it?");

    // A file that cannot be created is reported and not offered.
    w.EditSave->SetText(Path("missing/folder/b.sym"));
    EXPECT_FALSE(w.OKBtnClick());
    // The last symbol file still names the earlier save, so the failed path is not offered.
    EXPECT_EQ(FrameGlobals().LastSymbolFile, Path("amp.sym"));
    // The error message names the file that failed.
    EXPECT_NE(ui.Messages().back().find("b.sym"), std::string::npos);
}

TEST_F(SymbolGenerators, LibrarySubcircuitIsListedAndPlaced) {
    // The library holds two sub-circuits whose keywords differ in case. "buf" has three pads and
    // "amp2" two, and amp2 has a "+" continuation line.
    std::ofstream(Path("parts.lib")) << ".SUBCKT buf in out vdd\nR1 in out 1\n.ENDS\n.subckt amp2 a b\n+ G=2\n.ends\n";
    std::int32_t err = 0;
    // A ".lib" text on the schematic is where the window finds the library path.
    AddText(0, 0, ".lib " + Path("parts.lib"), err);
    TFormCreateSubFromLib w;
    w.UpdateOptions();
    EXPECT_EQ(w.EditLibFile->Text(), Path("parts.lib"));
    ASSERT_EQ(w.ComboBoxSelSub->Items().Count(), 2);
    // The first sub-circuit is chosen on opening, so its three pads (in, out, vdd) are shown.
    EXPECT_EQ(w.EditNbPad->Text(), "3");
    EXPECT_EQ(w.LabelNbSubckt->Caption(), "Number of loaded subcircuits: 2");
    SelectComboItem(w.ComboBoxSelSub, 1);
    // Choosing amp2 updates the pad count to its two pads (a, b).
    EXPECT_EQ(w.EditNbPad->Text(), "2");
    GrabToPng(&w, "subcircuit_from_library");

    w.sbInsertSubClick();
    const std::string temp = FrameGlobals().CurrentSymbolFile;
    // The trailing "/" makes ExtractDirPart return the temporary folder itself rather than its
    // parent.
    EXPECT_EQ(ExtractDirPart(temp), ExtractDirPart(std::filesystem::temp_directory_path().string() + "/"));
    EXPECT_TRUE(FileExists(temp));
    EXPECT_NE(Read(temp).find("SYM  #amp2"), std::string::npos);
    // The placed symbol's file must not be written in the current folder.
    EXPECT_FALSE(FileExists(Path("temp_sym_file.sym")));
    EXPECT_EQ(Sch().EditMode, emPlaceSymbol);
    EXPECT_EQ(FrameGlobals().LastSymbolFile, temp);
    // The temporary file lies outside dir_, so TearDown would not remove it.
    std::remove(temp.c_str());

    // A pad count that is zero writes nothing.
    w.EditNbPad->SetText("0");
    // A file answer is queued so that any save dialog can return a path, yet no file may appear.
    ui.dialogs.AnswerFile(Path("x.sym"));
    w.sbSaveSymFileClick();
    EXPECT_FALSE(FileExists(Path("x.sym")));
}

}  // namespace
