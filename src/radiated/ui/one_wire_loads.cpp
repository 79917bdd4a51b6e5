/*
 * Builds and drives the load editor of a single-wire line, with one kind list and six value edits
 * per end, kept in Combo and Fields by end. Choosing a kind calls UpdateLoadDisplay, which enables
 * only the edits that kind uses through the bit table kLoadFields. SetDefaults and Read rely on
 * Build having filled both arrays first.
 */
#include "radiated/ui/one_wire_loads.h"

#include "radiated/immunity/ri_setup.h"

namespace {

// The entry order is the list index that kLoadFields and Read follow. Bit k of a kLoadFields entry
// stands for field k, so "RC series" (0b000101) enables Rs and Cs, and "RC parallel" (0b101000)
// enables Rp and Cp.
const char* const kLoadItems[] = {"R",           "L",          "C",           "RC series",    "RC parallel",
                                  "RL series",   "RL parallel", "LC series",  "LC parallel",  "RLC series",
                                  "RLC_parallel", "RL ser C par ", "RL ser RC par"};
// The value fields (Rs, Ls, Cs, Rp, Lp, Cp) each load kind uses, by list index.
constexpr unsigned kLoadFields[13] = {0b000001, 0b000010, 0b000100, 0b000101, 0b101000, 0b000011, 0b011000,
                                      0b000110, 0b110000, 0b000111, 0b111000, 0b100011, 0b101011};

}  // namespace

void OneWireLoadEditor::Build(plat::FormBuilder& b, int x0, int y0) {
    const char* names[6] = {"Rs", "Ls", "Cs", "Rp", "Lp", "Cp"};
    for (int end = 0; end < 2; ++end) {
        const int x = x0 + end * 346;
        const std::string n = std::to_string(end + 1);
        b.AddLabel("LabelLoad" + n, end == 0 ? "Load 1 (x=-L/2):" : "Load 2 (x=+L/2):", {x, y0, 130, 18});
        auto* combo = b.Add<plat::ComboBox>("ComboBoxLoad" + n, {x + 136, y0 - 4, 150, 24});
        combo->SetStyle(plat::ComboStyle::DropDownList);
        for (const char* item : kLoadItems) combo->Items().Add(item);
        combo->OnChange = [this, end] { UpdateLoadDisplay(end + 1); };
        Combo[end] = combo;
        for (int k = 0; k < 6; ++k) {
            // k/3 puts the series values Rs, Ls and Cs in the left column and the parallel ones
            // 170 pixels to the right; k%3 picks the row, 30 pixels apart.
            const int cx = x + (k / 3) * 170, y = y0 + 32 + (k % 3) * 30;
            Fields[end][k] = b.AddLabelledEdit(std::string("Label") + names[k] + n, kOneWireLoadCaptions[k], cx,
                                               std::string("Edit") + names[k] + n, {cx + 80, y, 76, 24});
        }
    }
}

void OneWireLoadEditor::UpdateLoadDisplay(int NumLoad) {
    if (NumLoad != 1 && NumLoad != 2) return;
    const int i = Combo[NumLoad - 1]->ItemIndex();
    // An index of -1, meaning nothing is chosen, or one past the thirteen kinds leaves the fields
    // as they are.
    if (i < 0 || i > 12) return;
    for (int k = 0; k < 6; ++k) Fields[NumLoad - 1][k]->SetEnabled((kLoadFields[i] >> k) & 1u);
}

void OneWireLoadEditor::SetDefaults() {
    const char* values[6] = {"50.00", "10.00", "10.00", "1000.00", "10.00", "10.00"};
    for (int end = 0; end < 2; ++end) {
        Combo[end]->SetItemIndex(0);
        for (int k = 0; k < 6; ++k) Fields[end][k]->SetText(values[k]);
        UpdateLoadDisplay(end + 1);
    }
}

// The values are the raw edit texts, unparsed, and include those of disabled fields.
void OneWireLoadEditor::Read(int index[2], std::string values[2][6]) const {
    for (int end = 0; end < 2; ++end) {
        index[end] = Combo[end]->ItemIndex();
        for (int k = 0; k < 6; ++k) values[end][k] = Fields[end][k]->Text();
    }
}
