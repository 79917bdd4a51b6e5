// rudevi-check sch render: a schematic drawn offscreen to a PNG of the asked size.
#include "run_check.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

class CheckRender : public check_test::FolderTest {};

// One resistor, with a contact at its pin b (20,-5) where three wires start.
const char* const kSchematic =
    "Rudevi 2.9\n"
    "BB(0,0,60,40)\n"
    "SYM  #R1\n"
    "BB(0,-10,20,0)\n"
    "TITLE 1 -1  #res\n"
    "MODEL 920\n"
    "PROP   1k \n"
    "REC(0,-10,20,10,g)\n"
    "VIS 2\n"
    "PIN(0,-5,0,0)a\n"
    "PIN(20,-5,0,0)b\n"
    "LIG(4,-5,16,-5)\n"
    "FSYM\n"
    "CNC(20 -5)\n"
    "LIG(20,-5,40,-5)\n"
    "LIG(20,-5,20,20)\n"
    "LIG(20,-5,30,-5)\n"
    "TEXT 0 30  #.tran 1n 10n\n"
    "FFIG t.sch\n";

// Width and height from a PNG's header chunk.
bool PngSize(const std::string& bytes, std::uint32_t& w, std::uint32_t& h) {
    // Checks "PNG" at bytes 1 to 3 and the IHDR chunk type at byte 12. A text shorter than 24
    // bytes, or either mismatch, returns false and leaves w and h unchanged.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0) return false;
    auto be32 = [&](size_t at) {
        std::uint32_t v = 0;
        // Builds a big-endian 32-bit value; for example, the bytes 00 00 03 20 give 800.
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    w = be32(16);
    h = be32(20);
    return true;
}

TEST_F(CheckRender, WritesAPictureOfTheAskedSize) {
    const std::string in = Write("t.sch", kSchematic);
    struct Case {
        std::vector<std::string> size;
        std::uint32_t w, h;
    };
    // With no size arguments the picture is 800 by 600.
    for (const Case& c : {Case{{}, 800, 600}, Case{{"320", "200"}, 320, 200}}) {
        // The width is in the file name, so the two cases write different files.
        const std::string out = Folder() + "/t" + std::to_string(c.w) + ".png";
        std::vector<std::string> args{"sch", "render", in, out};
        args.insert(args.end(), c.size.begin(), c.size.end());
        const check_test::DriverRun run = check_test::RunCheck(args);
        ASSERT_EQ(run.code, 0) << run.err;
        // Standard output names the loaded schematic, then the written file and its size.
        EXPECT_EQ(run.out, "Loaded " + in + "\n" + out + " " + std::to_string(c.w) + "x" + std::to_string(c.h) + "\n");
        std::uint32_t w = 0, h = 0;
        ASSERT_TRUE(PngSize(check_test::Slurp(out), w, h));
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
}

TEST_F(CheckRender, ReportsBadInput) {
    const std::string in = Write("t.sch", kSchematic);
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err;  // the start of what it writes to standard error
    };
    const std::string missing = Folder() + "/none.sch";
    // A missing output path, a zero width and a lone width are usage errors with code 2. An
    // unreadable input and a file with no box line are errors with code 1.
    const std::vector<Case> cases = {
        {{"sch", "render", in}, 2, "rudevi-check: usage: sch render"},
        {{"sch", "render", in, Folder() + "/o.png", "0", "100"}, 2, "rudevi-check: usage: sch render"},
        {{"sch", "render", in, Folder() + "/o.png", "100"}, 2, "rudevi-check: usage: sch render"},
        {{"sch", "render", missing, Folder() + "/o.png"}, 1, "rudevi-check: Read error of " + missing},
        {{"sch", "render", Write("bad.sch", "no box here\n"), Folder() + "/o.png"}, 1, "rudevi-check: Format error in "},
    };
    for (const Case& c : cases) {
        const check_test::DriverRun run = check_test::RunCheck(c.args);
        EXPECT_EQ(run.code, c.code) << c.args.back();
        // rfind with position 0 matches only at the start, so this tests that err begins with the
        // expected text.
        EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
    }
    // No failing case leaves the output picture behind.
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/o.png"));
}

}  // namespace
