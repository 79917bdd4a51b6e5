// The spectrum tools read the simulator's print table through the shared reader
// with their own limits: five signals of up to 262144 samples, named as ngspice
// writes them.
#include "common/test_folder.h"

#include "simresults/result_readers.h"
#include "spectrum/emission/emission_spectrum.h"

#include <gtest/gtest.h>

TEST(SpectrumRead, PrintTableUpToTheSpectrumLimits) {
    TestFolder folder{"rudevi_spectrum_read_"};
    std::string text = "  title\n  Transient Analysis\n----\nIndex   time            ";
    for (const char* c : {"v(out)", "vcurrx1#branch", "l2#branch", "v(4)", "v(5)", "v(6)"}) text += std::string(c) + "  ";
    text += "\n----\n";
    const int rows = 262150;
    text.reserve(static_cast<std::size_t>(rows) * 40);
    for (int i = 0; i < rows; ++i) {
        const std::string n = std::to_string(i);
        text += n + "\t" + n + "e-12\t" + n + ".5\t1\t2\t3\t4\t5\t\n";
    }
    const SimResult r = ReadTranTxtSimuFile(folder.Write("big.txt", text), SpectrumToolOptions());
    ASSERT_TRUE(r.Read()) << r.Message;
    ASSERT_EQ(r.NbSignals(), 5);
    EXPECT_EQ(r.Signals[0].Name, "v(out)");
    EXPECT_EQ(r.Signals[1].Name, "x1");
    EXPECT_EQ(r.Signals[1].Kind, SignalKind::Current);
    EXPECT_EQ(r.Signals[2].Name, "I(l2)");
    ASSERT_EQ(r.NbPt(), 262144);
    EXPECT_DOUBLE_EQ(r.Signals[0].Values.back(), 262143.5);

    KeptSignals kept;
    ASSERT_TRUE(SkipInputData(r, 1e-12, kept));
    EXPECT_EQ(kept.Count(), 262143);
    EXPECT_EQ(FFTSizeList(kept.Count()).back(), 131072);
}
