// The model viewer's rules: the ranges, steps and labels a drawing computes
// for each kind of data, the "Ion" and "Full" views, the reference line and the
// overlay in the picture, and the two forms of overlay file.
#include "ibis/reader/ibis_viewer.h"

#include "common/test_folder.h"
#include "plot/pixel.h"
#include "util/field_reader.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using plat::clRed;

IbisCurve Curve(std::vector<IbisPoint> points) {
    IbisCurve c;
    for (const IbisPoint& p : points) c.Point(++c.Count) = p;
    return c;
}

// A model whose pullup or rising table is given as (value, sweep) pairs.
IbisModel ModelWith(IbisCurveKind k, std::vector<IbisPoint> points) {
    IbisModel m;
    m.Vref = 3.3;
    const IbisCurve c = Curve(std::move(points));
    switch (k) {
        case IbisCurveKind::Pullup: m.Pullup = c; break;
        case IbisCurveKind::Pulldown: m.Pulldown = c; break;
        case IbisCurveKind::GndClamp: m.GndClamp = c; break;
        case IbisCurveKind::PowerClamp: m.PowerClamp = c; break;
        case IbisCurveKind::Rising: m.RisingWaveform = c; break;
        case IbisCurveKind::Falling: m.FallingWaveform = c; break;
    }
    return m;
}

IbisView Draw(IbisViewerState& s, const IbisModel& m, IbisCurveKind k, bool rescale = true, bool autoFit = true,
              bool sign = false) {
    IbisViewRequest r;
    r.Model = &m;
    r.Curve = k;
    r.Sign = sign;
    r.Rescale = rescale;
    r.AutoFit = autoFit;
    r.Width = 560;
    r.Height = 346;
    r.TechVdd = 1.5;
    return DrawIbisModel(s, r);
}

TEST(IbisViewer, RangesStepsAndLabelsFromTheData) {
    using K = IbisCurveKind;
    struct Case {
        const char* name;
        K kind;
        std::vector<IbisPoint> points;  // (value, sweep)
        double lo, hi, step;            // current (I-V) or voltage (waveform) range after widening
        std::string labelV, yFrom, yTo, firstGridLabel;
        double tmin = 0, tmax = 0;
    };
    const std::vector<Case> cases = {
        // No table and no overlay: 0 to the technology supply, 0 to 0.1 A widened one step each way.
        {"no tables", K::Pullup, {}, -0.1, 0.2, 0.1, "X from 0.0 to 1.5V", "0.000", "0.100", "-100.0"},
        {"narrow span", K::Pulldown, {{0, -1}, {0.02, 0}, {0.05, 2}}, -0.01, 0.06, 0.01, "X from -1.0 to 2.0V",
         "0.000", "0.050", "-10.0"},
        // Ymax at 0.4 A or more: whole milliamperes.
        {"wide span", K::Pullup, {{-0.1, -2}, {0.5, 5}}, -0.2, 0.6, 0.1, "X from -2.0 to 5.0V", "-0.100", "0.500",
         "-200"},
        {"amperes", K::GndClamp, {{-2, -5}, {3, 0}}, -3, 4, 1, "X from -5.0 to 0.0V", "-2.000", "3.000", "-3000"},
        {"flat table", K::PowerClamp, {{0.0002, 0}, {0.0005, 1}}, 0, 0.01, 0.001, "X from 0.0 to 1.0V", "0.000",
         "0.001", "0.0"},
        {"rising waveform", K::Rising, {{0.1, 0}, {1.2, 1e-9}, {3.0, 2e-9}}, -1, 4, 1, "X from 0.0 to 2.0ns", "", "",
         "0.0", 0, 2e-9},
        // The label of the bottom line has no room below the plot's edge: the next one is the lowest.
        {"flat waveform", K::Falling, {{1.0, 1e-9}, {1.05, 3e-9}}, 1.0, 2.0, 0.1, "X from 1.0 to 3.0ns", "", "",
         "1.1", 1e-9, 3e-9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IbisViewerState s;
        const IbisModel m = ModelWith(c.kind, c.points);
        const IbisView v = Draw(s, m, c.kind);
        const bool wave = IsWaveform(c.kind);
        EXPECT_NEAR(wave ? s.Xmin : s.Ymin, c.lo, 1e-12);
        EXPECT_NEAR(wave ? s.Xmax : s.Ymax, c.hi, 1e-12);
        EXPECT_NEAR(wave ? s.Xstep : s.Ystep, c.step, 1e-12);
        EXPECT_EQ(v.LabelV, c.labelV);
        // The edits show the range before it is widened, width 5 with 3 decimals.
        auto trim = [](std::string t) { return t.erase(0, t.find_first_not_of(' ')); };
        EXPECT_EQ(trim(v.YFrom), c.yFrom);
        EXPECT_EQ(trim(v.YTo), c.yTo);
        if (wave) {
            EXPECT_DOUBLE_EQ(s.Tmin, c.tmin);
            EXPECT_DOUBLE_EQ(s.Tmax, c.tmax);
            EXPECT_DOUBLE_EQ(s.XScale, 560 / (c.tmax - c.tmin));
            EXPECT_DOUBLE_EQ(s.YScale, 346 / (c.hi - c.lo));
        } else {
            EXPECT_DOUBLE_EQ(s.YScale, 346 / (c.hi - c.lo));
        }
        // A label of the horizontal grid (mA on current plots).
        RecordingCanvas rec;
        rec.Calls = v.Picture;
        const std::vector<std::string> texts = rec.Texts();
        const std::string axisTitle = wave ? "" : "I(mA)";
        bool found = false;
        for (const std::string& t : texts) found = found || trim(t) == c.firstGridLabel;
        EXPECT_TRUE(found) << c.firstGridLabel;
        if (!wave) {
            EXPECT_EQ(texts.back(), axisTitle);
        }
    }
}

TEST(IbisViewer, OnCurrentAndFullVoltageViews) {
    IbisModel m = ModelWith(IbisCurveKind::Pullup, {{0, 0}, {0.03, 3.3}});
    m.PullupCurrent = 0.03;
    m.PulldownCurrent = -0.02;
    IbisViewerState s;
    struct Case {
        IbisCurveKind kind;
        double current;
        std::optional<std::pair<double, double>> range;  // none: nothing changes
    };
    const Case cases[] = {{IbisCurveKind::Pullup, 0.03, {{-0.006, 0.036}}},
                          {IbisCurveKind::Pulldown, -0.02, {{-0.024, 0.004}}},
                          {IbisCurveKind::GndClamp, 0, {{0, 0}}},
                          {IbisCurveKind::Pullup, 1e-6, std::nullopt}};
    for (const Case& c : cases) {
        m.PullupCurrent = c.current;
        m.PulldownCurrent = c.current;
        s.Ymin = 7;
        s.Ymax = 8;
        EXPECT_EQ(ZoomOnCurrent(s, m, c.kind), c.range.has_value());
        const auto [lo, hi] = c.range.value_or(std::pair{7.0, 8.0});
        EXPECT_NEAR(s.Ymin, lo, 1e-15);
        EXPECT_NEAR(s.Ymax, hi, 1e-15);
    }
    // A zero range after "Ion" on a clamp falls back to 0 to 10 mA.
    s.Ymin = s.Ymax = 0;
    Draw(s, m, IbisCurveKind::GndClamp, true, false);
    EXPECT_DOUBLE_EQ(s.Ymax, 0.01);

    EXPECT_EQ(ViewFullVoltage(s, m, 1.5, 560), "X from -VDD to 2.VDD (3.30V)");
    EXPECT_DOUBLE_EQ(s.Xmin, -3.3);
    EXPECT_DOUBLE_EQ(s.Xmax, 6.6);
    EXPECT_DOUBLE_EQ(s.XScale, 560 / 9.9);
    m.Vref = 0;
    EXPECT_EQ(ViewFullVoltage(s, m, 1.5, 560), "X from -VDD to 2.VDD (0.00V)");
    EXPECT_DOUBLE_EQ(s.Xmax, 3.0);

    FieldReader good;
    SetCurrentRange(s, "-20m", "1k", good);
    EXPECT_TRUE(good.Ok());
    EXPECT_DOUBLE_EQ(s.Ymin, -0.02);
    EXPECT_DOUBLE_EQ(s.Ymax, 100);
    // An unreadable bound or a downward range is refused and changes nothing.
    for (const auto& [from, to] : {std::pair{"-20m", "x"}, {"nan", "1"}, {"", "1"}, {"2", "1"}}) {
        FieldReader fields;
        SetCurrentRange(s, from, to, fields);
        EXPECT_FALSE(fields.Ok()) << from << " " << to;
        EXPECT_DOUBLE_EQ(s.Ymin, -0.02);
        EXPECT_DOUBLE_EQ(s.Ymax, 100);
    }
}

// The x of a red vertical line across the plot, if any.
std::vector<int> RedVerticals(const IbisView& v, int height) {
    std::vector<int> xs;
    for (size_t i = 0; i + 1 < v.Picture.size(); ++i) {
        const CanvasCall &a = v.Picture[i], &b = v.Picture[i + 1];
        if (a.Op == "MoveTo" && b.Op == "LineTo" && a.Pen == clRed && a.Y1 == 0 && b.Y1 == height && a.X1 == b.X1)
            xs.push_back(a.X1);
    }
    return xs;
}

TEST(IbisViewer, ReferenceLineAndSignedOverlay) {
    const std::vector<IbisPoint> table = {{-0.05, -3.3}, {0.05, 3.3}};
    for (IbisCurveKind k : {IbisCurveKind::Pullup, IbisCurveKind::GndClamp}) {
        IbisViewerState s;
        const IbisView v = Draw(s, ModelWith(k, table), k);
        const double at = k == IbisCurveKind::GndClamp ? -3.3 : 3.3;
        EXPECT_EQ(RedVerticals(v, 346), std::vector<int>{Pixel((at - s.Xmin) * s.XScale)});
    }
    // The overlay in red, its values negated with "-sign"; a waveform plot leaves it out.
    IbisViewerState s;
    s.Overlay = {{0.01, 0}, {0.02, 1}};
    const IbisModel m = ModelWith(IbisCurveKind::Pullup, table);
    for (bool sign : {false, true}) {
        const IbisView v = Draw(s, m, IbisCurveKind::Pullup, false, false, sign);
        std::vector<int> ys;
        for (const CanvasCall& c : v.Picture)
            if (c.Pen == clRed && c.PenWidth == 2) ys.push_back(c.Y1);
        const double f = sign ? -1 : 1;
        EXPECT_EQ(ys, (std::vector<int>{346 - Pixel((f * 0.01 - s.Ymin) * s.YScale),
                                        346 - Pixel((f * 0.02 - s.Ymin) * s.YScale)}));
    }
    const IbisView wave = Draw(s, ModelWith(IbisCurveKind::Rising, {{0, 0}, {1, 1e-9}}), IbisCurveKind::Rising);
    for (const CanvasCall& c : wave.Picture) EXPECT_FALSE(c.Pen == clRed && c.PenWidth == 2);
}

TEST(IbisViewer, DamagedRangesDrawABoundedGrid) {
    IbisViewerState s;
    const IbisModel m = ModelWith(IbisCurveKind::Rising, {{0, 0}, {1, 10.0}});  // ten seconds
    const IbisView v = Draw(s, m, IbisCurveKind::Rising);
    EXPECT_LT(v.Picture.size(), 30000u);
}

TEST(IbisViewer, OverlayFileForms) {
    TestFolder dir("rudevi_overlay_");
    const std::string header = "title\nline 2\nline 3\nline 4\nline 5\n";
    const std::string three = dir.Write("sim.txt", header + "0 0.0 1m\n1 1.0 2m\n2 2,5 bad\n3 2.0 4m\n");
    const std::string two = dir.Write("meas.dat", header + "0.5 10m\n1.5 20m\n");
    struct Case {
        const std::string& path;
        int option;
        std::vector<std::pair<double, double>> points;  // (sweep, value)
    };
    const Case cases[] = {
        {three, 1, {{0, 1e-3}, {1, 2e-3}, {2, 4e-3}}},
        {two, 1, {}},                             // two words: not a simulator's output
        {two, 2, {{0.5, 0.01}, {1.5, 0.02}}},
        {three, 2, {{0, 0}, {1, 1}, {2, 2.5}, {3, 2}}},  // the first two words of each line
    };
    for (const Case& c : cases) {
        const IbisOverlayFile f = ReadIbisOverlay(c.path, c.option);
        EXPECT_TRUE(f.Found);
        std::vector<std::pair<double, double>> got;
        for (const IbisPoint& p : f.Points) got.emplace_back(p.Sweep, p.Value);
        ASSERT_EQ(got.size(), c.points.size()) << c.path << " " << c.option;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, c.points[i].first, 1e-12);
            EXPECT_NEAR(got[i].second, c.points[i].second, 1e-12);
        }
    }
    EXPECT_FALSE(ReadIbisOverlay(dir.Path() + "/missing.txt", 1).Found);
    // At most 512 points are kept.
    std::string many = header;
    for (int i = 0; i < 600; ++i) many += std::to_string(i) + " " + std::to_string(i) + " 1m\n";
    EXPECT_EQ(ReadIbisOverlay(dir.Write("many.txt", many), 1).Points.size(), 512u);
}

}  // namespace
