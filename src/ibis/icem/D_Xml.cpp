/*
 * Builds the XML export window and keeps three views of the extracted schematic in step: the
 * symbol grid, the header edits and the markup text. UpdateOptions tidies the wires and extracts
 * the circuit, then refills the grid, resets the header from the schematic's file name and the
 * technology supply, and regenerates the markup. The grid is filled before the markup so the
 * export markers land in existing rows. "Update XML" rebuilds the markup from the edited header,
 * and "Generate XML" saves whatever the text view holds, hand edits included.
 */
#include "ibis/icem/D_Xml.h"

#include "platform/form_builder.h"
#include "schematic/extraction.h"
#include "schematic/messages.h"
#include "schematic/technology.h"
#include "schematic/wire_edit.h"
#include "schematic/wire_merge.h"
#include "util/clock.h"
#include "util/file_io.h"

namespace {
// Five titles, matching the grid's five columns and the loop that writes them.
const char* const kSymbolHeaders[] = {"Title", "Name", "Pins", "Nodes", "XML"};
}

TFormXml::TFormXml() : Form(nullptr, "FormXml") {
    SetCaption("XML export");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(1040, 640);

    plat::FormBuilder b(this);
    auto* generator = b.Add<plat::GroupBox>("GroupGenerator", "XML Generator", {6, 4, 450, 590});
    b.On(generator);
    StringSymbols = b.Add<plat::StringGrid>("StringSymbols", {8, 20, 434, 250});
    StringSymbols->SetColCount(5);
    // Only the title row at first; DumpDataBase adds a row per symbol.
    StringSymbols->SetRowCount(1);
    StringSymbols->SetFixedCols(0);
    StringSymbols->SetDefaultColWidth(80);
    StringSymbols->SetDefaultRowHeight(20);
    for (int c = 0; c < 5; ++c) StringSymbols->SetCells(c, 0, kSymbolHeaders[c]);

    auto* header = b.Add<plat::GroupBox>("GroupHeader", "Header", {8, 276, 434, 226});
    b.On(header);
    int y = 20;
    // The label's name is the edit's name with its first four characters replaced, so
    // "EditFilename" gives "LabelFilename"; each row sits 28 pixels under the previous one through
    // the shared y.
    auto field = [&](const std::string& name, const std::string& caption) {
        b.AddLabel("Label" + name.substr(4), caption, {8, y + 4, 150, 18});
        plat::Edit* e = b.AddEdit(name, {160, y, 264, 22});
        y += 28;
        return e;
    };
    EditFilename = field("EditFilename", "File name:");
    EditVersion = field("EditVersion", "Version:");
    EditAuthor = field("EditAuthor", "Author:");
    EditDUT = field("EditDUT", "DUT:");
    EditValidVdd = field("EditValidVdd", "Voltage validity (V):");
    EditFreqRange = field("EditFreqRange", "Freq Range (Hz):");
    EditNotes = field("EditNotes", "References:");

    b.On(generator);
    RadioType = b.Add<plat::RadioGroup>("RadioType", "Type of model", {8, 506, 434, 76});
    RadioType->SetColumns(2);
    RadioType->Items().Assign(
        {"ICEM-CE in CEML format", "ICIM-CI in CIML format", "ICEM-RE", "ICIM-RI"});
    RadioType->SetItemIndex(0);

    b.On(this);
    auto* output = b.Add<plat::GroupBox>("GroupOutput", "XML output", {462, 4, 572, 590});
    b.On(output);
    RichEditXML = b.Add<plat::RichEdit>("RichEditXML", {8, 20, 556, 562});
    RichEditXML->SetWordWrap(false);
    RichEditXML->SetScrollBars(plat::ScrollStyle::Both);

    b.On(this);
    sbUpdate = b.AddSpeedButton("sbUpdate", "Update XML", {6, 602, 120, 30}, [this] { sbUpdateClick(); });
    sbXML = b.AddSpeedButton("sbXML", "Generate XML", {134, 602, 120, 30}, [this] { sbXMLClick(); });
    sbOk = b.AddSpeedButton("sbOk", "OK", {914, 602, 120, 30}, [this] { sbOkClick(); });

    SaveDialogXML.Filter = CemlSaveFilter;
    // Saving over an existing file asks first.
    SaveDialogXML.Options = plat::ofOverwritePrompt;
}

void TFormXml::UpdateOptions() {
    std::int32_t merged = 0;
    // The wires are merged and tidied before extraction, so the extracted nodes come from the
    // cleaned wiring; the merge count is not used.
    MergeOverlappingLines(merged);
    SmartEditLines();
    ExtractCircuit();
    DumpDataBase();
    // Each refresh rebuilds the header, so edits made to these fields before are lost.
    const CemlHeader h = DefaultCemlHeader(Sch().CurrentFileName, TechVdd());
    EditFilename->SetText(h.FileName);
    EditVersion->SetText(h.Version);
    EditAuthor->SetText(h.Author);
    EditDUT->SetText(h.Dut);
    EditValidVdd->SetText(h.ValidVdd);
    EditFreqRange->SetText(h.FreqRange);
    EditNotes->SetText(h.Notes);
    // The proposal follows the header's file name, so a schematic "amp.sch" proposes "amp.CEML".
    SaveDialogXML.FileName = CemlProposedName(h.FileName);
    ConvertDataBaseIntoXML(RichEditXML);
}

void TFormXml::DumpDataBase() {
    const std::vector<CemlGridRow> rows = CemlSymbolRows(Sch());
    // Rows only grow here: the marker column keeps what earlier exports wrote.
    const int count = static_cast<int>(rows.size()) + 1;
    // One title row plus a row per symbol: 3 symbols give 4 rows.
    if (StringSymbols->RowCount() != count) StringSymbols->SetRowCount(count);
    // The title row is made fixed only when at least one data row lies under it.
    if (count > 1) StringSymbols->SetFixedRows(1);
    for (int r = 1; r < count; ++r)
        for (int c = 0; c < 4; ++c) StringSymbols->SetCells(c, r, rows[static_cast<size_t>(r - 1)][static_cast<size_t>(c)]);
}

CemlHeader TFormXml::Header() const {
    CemlHeader h;
    h.FileName = EditFilename->Text();
    h.Version = EditVersion->Text();
    h.Author = EditAuthor->Text();
    h.Dut = EditDUT->Text();
    // The date comes from the clock, not from a field, so each rebuild of the markup stamps the
    // current time.
    h.Date = NowDateTimeText();
    h.ValidVdd = EditValidVdd->Text();
    h.FreqRange = EditFreqRange->Text();
    h.Notes = EditNotes->Text();
    return h;
}

// The grid must already hold the symbol rows: a marker whose slot has no row is dropped.
void TFormXml::ConvertDataBaseIntoXML(plat::RichEdit* view) {
    const CemlMarkup m = BuildCemlMarkup(Sch(), Header());
    // Replaces the whole text, discarding any hand edits in the view.
    view->Lines().Assign(m.Lines);
    for (const auto& [slot, marker] : m.Markers)
        if (slot < StringSymbols->RowCount()) StringSymbols->SetCells(4, slot, marker);
}

void TFormXml::sbXMLClick() {
    // An empty schematic gives the markup's skeleton only: no model to save.
    if (Sch().SymbolCount == 0) {
        ErrorBox("The schematic holds no element: there is no model to export.");
        return;
    }
    // A cancelled dialog saves nothing and leaves the error code as it was.
    if (!SaveDialogXML.Execute()) return;
    const std::string name = ShortText(SaveDialogXML.FileName);
    try {
        // On success the schematic's error code is cleared; on an I/O error its code is recorded
        // and the exception goes on to the caller.
        WriteTextLinesAtomic(name, RichEditXML->Lines().ToVector());
        Sch().CoreErrorCode = 0;
    } catch (const InOutError& e) {
        Sch().CoreErrorCode = e.Code();
        throw;
    }
}
