// The IBIS window's "One pin into RLC" and "Supply merged into RLC" buttons on a
// real file: the selected pin's circuit and the chosen supply's branch
// placed on the schematic, and a message, with nothing placed, when nothing is
// selected.
#include "common/test_folder.h"
#include "testkit/testkit.h"

#include "ibis/reader/D_Ibis.h"
#include "ibis/reader/ibis_tables.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "util/globals.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

class IbisPinButtons : public testkit::WindowTest {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        fs::copy(fs::path(RUDEVI_SOURCE_DIR) / "data" / "IEEE", fs::path(folder.Path()) / "IEEE");
        Util().StartDir = folder.Path();
        InitSchematicUnit();
        ::ResetIbisData(w.Doc);
        w.UpdateOptions();
    }
    static int CountKind(std::int32_t kind) {
        int n = 0;
        for (int i = 1; i <= Sch().SymbolCount; ++i) n += Sch().Symbols[i].Kind == kind;
        return n;
    }
    TestFolder folder{"rudevi_pins_"};
    TFormIbis w;
};

TEST_F(IbisPinButtons, PinAndSupplyArePlacedAndAnEmptySelectionIsRefused) {
    // Nothing loaded: nothing selected in either list.
    testkit::Click(w.sbPinToRlc);
    testkit::Click(w.sbConvertSupply);
    EXPECT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(Sch().SymbolCount, 0);

    ASSERT_TRUE(w.ImportIbisCommand(std::string(RUDEVI_SOURCE_DIR) + "/tests/ibis/data/ibis_v5_1.ibs"));
    // Pin B2, signal DQ0: its model "DQ" names a model selector, not a model, so
    // no clamp is placed even when asked for.
    testkit::SelectComboItem(w.ComboPins, 3);
    w.CheckClamp->SetChecked(true);
    testkit::Click(w.sbPinToRlc);
    ASSERT_GE(Sch().TextCount, 1);
    EXPECT_EQ(Sch().Texts[1].Text, "DQ0(DQ) - Pin B2");
    EXPECT_EQ(CountKind(skDiode), 0);
    EXPECT_EQ(CountKind(skIO), 1);
    // The file's 1.05nH without its unit: a number the netlist writes as it stands.
    bool package = false;
    for (int i = 1; i <= Sch().SymbolCount; ++i)
        package |= Sch().Symbols[i].SymbolName == "LDQ0" && Sch().Symbols[i].Props[1] == "1.05n";
    EXPECT_TRUE(package);

    // The supply entry of the VSS pin gathers the pins of model GND.
    const int before = Sch().TextCount;
    testkit::SelectComboItem(w.ComboSupply, 0);
    const std::string supply = w.ComboSupply->Text();
    testkit::Click(w.sbConvertSupply);
    ASSERT_EQ(Sch().TextCount, before + 1);
    EXPECT_EQ(Sch().Texts[before + 1].Text, "(1 pins with model name \"" + supply + "\")");
    EXPECT_EQ(ui.Messages().size(), 2u);
}

}  // namespace
