/*
 * Plots one table of an IBIS buffer model. DrawIbisModel picks the curve with CurveOf and, when
 * asked, refits the ranges kept in the one shared IbisViewerState. It turns those ranges into
 * pixel scales through Plot, then records the table, the overlay, the axes and a labelled dotted
 * grid as canvas calls. ZoomOnCurrent, ViewFullVoltage and SetCurrentRange only change that state,
 * so a later DrawIbisModel with Rescale is what turns their ranges into grid steps and scales.
 * ReadIbisOverlay returns the points that the caller keeps in Overlay.
 */
#include "ibis/reader/ibis_viewer.h"

#include "plot/pixel.h"
#include "schematic/spice_names.h"
#include "util/eng_number.h"
#include "util/field_reader.h"
#include "util/file_io.h"
#include "util/global_state.h"
#include "util/globals.h"
#include "util/rounding.h"
#include "util/text_words.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace plat;  // the colour names

// One viewer state for the whole program, created on first use.
IbisViewerState& State() {
    static IbisViewerState s;
    return s;
}
// Registers a callback that replaces the state with a default-constructed one, so ranges, scales
// and the overlay start afresh whenever that reset runs.
const GlobalStateReset reset([] { State() = IbisViewerState{}; });

// The grid step of a range: 0.001 below 0.01, 0.01 below 0.1, 0.1 below 1, else 1.
double StepOf(double d) { return d < 0.01 ? 0.001 : d < 0.1 ? 0.01 : d < 1 ? 0.1 : 1; }

// A range widened to whole steps, one more step at each end.
void Widen(double& lo, double& hi, double step) {
    // Example: lo 0, hi 3.3 and step 1 give -1 and 4, so the data never touches the edge of the
    // box.
    lo = static_cast<double>(Round(lo / step) - 1) * step;
    hi = static_cast<double>(Round(hi / step) + 1) * step;
}

// Whether a grid value is the zero line (grid values are lo + k step, so a
// rounding remainder stands in for zero).
bool IsZero(double v, double step) { return std::fabs(v) < step * 1e-6; }

// Maps model values to pixels through the scales held in the state. A waveform plot takes Tmin as
// the time origin and puts the voltage range (Xmin) on the y axis; an I-V plot uses Xmin and Ymin.
// Pixel y grows downward, so values are subtracted from Height. Plot holds references and must not
// outlive the state and request it was given.
class Plot {
public:
    Plot(const IbisViewerState& s, const IbisViewRequest& r) : s_(s), r_(r), wave_(IsWaveform(r.Curve)) {}
    // Pixels of a time or voltage (x) and of a voltage or current (y).
    int X(double v) const { return Pixel((v - (wave_ ? s_.Tmin : s_.Xmin)) * s_.XScale); }
    int Y(double v) const { return r_.Height - Pixel((v - (wave_ ? s_.Xmin : s_.Ymin)) * s_.YScale); }

private:
    const IbisViewerState& s_;
    const IbisViewRequest& r_;
    bool wave_;
};

// Draws the points as one connected line with each value multiplied by sign. A point with a
// non-finite sweep or value is skipped and its neighbours are joined; the first finite point is
// moved to, not drawn to.
void Polyline(RecordingCanvas& c, const Plot& p, const std::vector<IbisPoint>& points, double sign) {
    bool first = true;
    for (const IbisPoint& pt : points) {
        const double y = sign * pt.Value;
        if (!std::isfinite(pt.Sweep) || !std::isfinite(y)) continue;
        if (first)
            c.MoveTo(p.X(pt.Sweep), p.Y(y));
        else
            c.LineTo(p.X(pt.Sweep), p.Y(y));
        first = false;
    }
}

void Line(RecordingCanvas& c, int x1, int y1, int x2, int y2) {
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}

// A grid label, never left of the plot's edge nor running out at its bottom
// (a label whose 10-point line would not fit there is left out).
void Label(RecordingCanvas& c, int x, int y, const std::string& text, int height) {
    // 13 pixels is the room one line of the 10-point font needs.
    if (y + 13 > height) return;
    x = std::max(0, x);
    c.SetBrushColor(clWhite);
    c.SetFontColor(clBlack);
    c.TextOut(x, y, text);
}

// The grid values lo, lo + step, ... below hi, at most `limit` of them.
template <class F>
void ForEachGridValue(double lo, double hi, double step, int limit, F&& take) {
    // A zero, negative or NaN step, or a non-finite end, would never reach hi, so nothing is
    // drawn; limit caps the count even for a tiny positive step over a huge range.
    if (!(step > 0) || !std::isfinite(lo) || !std::isfinite(hi)) return;
    for (int k = 0; k < limit; ++k) {
        const double v = lo + k * step;
        if (!(v < hi)) return;
        take(v);
    }
}

// Whether a label at a pixel keeps its distance from the last one written.
struct LabelSpacing {
    int Gap;
    bool any = false;
    int last = 0;
    // The first label always has room. A refused label does not move last, so distance is measured
    // from the last label actually written; with Gap 30, labels at 0, 20 and 35 write 0 and 35.
    bool Room(int at) {
        if (any && std::abs(at - last) < Gap) return false;
        any = true;
        last = at;
        return true;
    }
};

std::vector<IbisPoint> PointsOf(const IbisCurve& c) {
    std::vector<IbisPoint> out;
    // PointAt counts from 1 up to Count.
    for (int i = 1; i <= c.Count; ++i) out.push_back(c.PointAt(i));
    return out;
}

}  // namespace

IbisViewerState& IbisViewer() { return State(); }

// Pullup leaves the switch and is returned below, so every path returns a table.
const IbisCurve& CurveOf(const IbisModel& m, IbisCurveKind k) {
    switch (k) {
        case IbisCurveKind::Pulldown: return m.Pulldown;
        case IbisCurveKind::GndClamp: return m.GndClamp;
        case IbisCurveKind::PowerClamp: return m.PowerClamp;
        case IbisCurveKind::Rising: return m.RisingWaveform;
        case IbisCurveKind::Falling: return m.FallingWaveform;
        case IbisCurveKind::Pullup: break;
    }
    return m.Pullup;
}

IbisView DrawIbisModel(IbisViewerState& s, const IbisViewRequest& r) {
    static const IbisModel empty;
    // A null model is drawn from a default-constructed static model, so work holds whatever an
    // empty curve gives.
    const IbisModel& model = r.Model ? *r.Model : empty;
    const bool wave = IsWaveform(r.Curve);
    const std::vector<IbisPoint> work = PointsOf(CurveOf(model, r.Curve));
    const int n = static_cast<int>(work.size());
    const double vref = model.Vref;
    const double sign = r.Sign ? -1 : 1;
    const int W = r.Width, H = r.Height;
    IbisView view;

    // AutoFit works only together with Rescale. A waveform takes its voltage range from the
    // smallest and largest value and its time range from the first and last sweep. An I-V table
    // takes the sweep range from its two end points, in either order, and the current range from
    // all values. An I-V table with too few points uses the overlay; failing that, 0..TechVdd and
    // 0..0.1 A.
    if (r.Rescale && r.AutoFit) {
        const auto values = [](const std::vector<IbisPoint>& pts, double& lo, double& hi) {
            lo = hi = pts.front().Value;
            for (const IbisPoint& p : pts) {
                lo = std::min(lo, p.Value);
                hi = std::max(hi, p.Value);
            }
        };
        const auto sweeps = [](const std::vector<IbisPoint>& pts, double& lo, double& hi) {
            lo = std::min(pts.front().Sweep, pts.back().Sweep);
            hi = std::max(pts.front().Sweep, pts.back().Sweep);
        };
        // The lambdas read front(), so each branch first checks the point count it needs.
        if (wave && n >= 1) {
            values(work, s.Xmin, s.Xmax);
            s.Tmin = work.front().Sweep;
            s.Tmax = work.back().Sweep;
        } else if (!wave && n >= 2) {
            sweeps(work, s.Xmin, s.Xmax);
            values(work, s.Ymin, s.Ymax);
        } else if (!wave && s.Overlay.size() >= 2) {
            sweeps(s.Overlay, s.Xmin, s.Xmax);
            values(s.Overlay, s.Ymin, s.Ymax);
        } else {
            s.Xmin = 0;
            s.Xmax = r.TechVdd;
            s.Ymin = 0;
            s.Ymax = 0.1;
        }
    }

    if (r.Rescale) {
        if (wave) {
            // An empty or reversed time span falls back to 0..1 ns, so XScale divides by a
            // positive width.
            if (!(s.Tmin < s.Tmax)) {
                s.Tmin = 0;
                s.Tmax = 1e-9;
            }
            s.XScale = W / (s.Tmax - s.Tmin);
            view.LabelV = "X from " + FixedDot(s.Tmin * 1e9, 3, 1) + " to " + FixedDot(s.Tmax * 1e9, 3, 1) + "ns";
            // A voltage span of at most 0.1 V is opened to 1 V with 0.1 V steps and is not
            // widened. Otherwise, 0..3.3 V for example gets step 1 and the widened range -1..4 V,
            // so YScale is H/5.
            if (s.Xmax <= s.Xmin + 0.1) {
                s.Xmax = s.Xmin + 1;
                s.Xstep = 0.1;
            } else {
                s.Xstep = StepOf(s.Xmax - s.Xmin);
                Widen(s.Xmin, s.Xmax, s.Xstep);
            }
            s.YScale = H / (s.Xmax - s.Xmin);
        } else {
            if (!(s.Xmin < s.Xmax)) {
                s.Xmin = 0;
                s.Xmax = 5;
            }
            s.XScale = W / (s.Xmax - s.Xmin);
            view.LabelV = "X from " + FixedDot(s.Xmin, 3, 1) + " to " + FixedDot(s.Xmax, 3, 1) + "V";
            // YFrom and YTo are taken before the collapse and widening below, so the edits show
            // the data's range rather than the grid's.
            view.YFrom = FixedDot(s.Ymin, 5, 3);
            view.YTo = FixedDot(s.Ymax, 5, 3);
            // A current span of up to 1 mA is replaced by 0..10 mA with 1 mA steps, and the data's
            // own range is dropped.
            if (s.Ymax <= s.Ymin + 0.001) {
                s.Ymin = 0;
                s.Ymax = 0.01;
                s.Ystep = 0.001;
            } else {
                s.Ystep = StepOf(s.Ymax - s.Ymin);
                Widen(s.Ymin, s.Ymax, s.Ystep);
            }
            s.YScale = H / (s.Ymax - s.Ymin);
        }
    }

    RecordingCanvas c;
    c.SetBrushColor(clWhite);
    c.FillRect(0, 0, W, H);
    const Plot p(s, r);
    // The table.
    c.SetPenColor(clBlue);
    c.SetPenWidth(2);
    c.SetPenMode(PortPenMode::Copy);
    c.SetFontSize(10);
    // The table is drawn as read; only the overlay takes the Sign inversion.
    Polyline(c, p, work, 1);
    // The overlay, on current plots only.
    if (!wave) {
        c.SetPenColor(clRed);
        Polyline(c, p, s.Overlay, sign);
    }
    // Axes with their arrowheads.
    c.SetPenColor(clBlack);
    c.SetPenWidth(1);
    // The axes cross at the pixels of value 0; when 0 lies outside the range, they fall outside
    // the box.
    const int x0 = p.X(0), y0 = p.Y(0);
    Line(c, x0, 0, x0, H);
    c.Polyline({{x0 - 5, 5}, {x0, 0}, {x0 + 5, 5}, {x0 + 5, 5}});
    Line(c, 0, y0, W, y0);
    c.Polyline({{W - 5, y0 - 5}, {W, y0}, {W - 5, y0 + 5}, {W - 5, y0 + 5}});

    const int limit = 4 * std::max(W, H);
    const auto gridLine = [&](bool vertical, int at, bool zero) {
        c.SetPenColor(clGray);
        c.SetPenStyle(PortPenStyle::Dot);
        if (vertical)
            Line(c, at, 0, at, H);
        else
            Line(c, 0, at, W, at);
        if (zero) {
            c.SetPenStyle(PortPenStyle::Solid);
            if (vertical)
                Line(c, at + 1, 0, at + 1, H);
            else
                Line(c, 0, at + 1, W, at + 1);
        }
        c.SetPenStyle(PortPenStyle::Solid);
    };
    // Vertical grid; the label column G moves to the zero line. Where grid
    // lines stand closer than a label, only the labels that have room are
    // written (and none over the labels of the horizontal axis).
    int G = 20;
    // Column labels keep 30 pixels apart and row labels 14.
    LabelSpacing columnLabels{30}, rowLabels{14};
    if (wave) {
        // Time lines every 0.2 ns from Tmin, labelled in ns along the time axis.
        ForEachGridValue(s.Tmin, s.Tmax, 2e-10, limit, [&](double t) {
            const int x = p.X(t);
            const bool zero = IsZero(t, 2e-10);
            gridLine(true, x, zero);
            if (zero) G = x;
            if (columnLabels.Room(x)) Label(c, x - 5, y0, FixedDot(t * 1e9, 2, 1), H);
        });
    } else {
        // Starting from Xmin rounded to a whole volt with a 1 V step puts every vertical line on a
        // whole volt.
        ForEachGridValue(static_cast<double>(Round(s.Xmin)), s.Xmax, 1, limit, [&](double v) {
            const int x = p.X(v);
            const bool zero = IsZero(v, 1);
            gridLine(true, x, zero);
            if (zero) G = x;
            if (columnLabels.Room(x)) Label(c, x - 5, y0 + 5, FixedDot(v, 2, 1), H);
        });
        Label(c, W - 40, y0 - 15, "Volt", H);
        // The red line marks the model's Vref. Clamp tables draw it at -Vref, while the label
        // still shows Vref.
        const bool clamp = r.Curve == IbisCurveKind::GndClamp || r.Curve == IbisCurveKind::PowerClamp;
        const int xr = p.X(clamp ? -vref : vref);
        c.SetPenColor(clRed);
        Line(c, xr, 0, xr, H);
        Label(c, xr - 5, y0 + 5, FixedDot(vref, 3, 1), H);
    }
    // Horizontal grid.
    if (wave) {
        ForEachGridValue(s.Xmin, s.Xmax, s.Xstep, limit, [&](double v) {
            const int y = p.Y(v);
            gridLine(false, y, IsZero(v, s.Xstep));
            // A row label within Gap pixels of the horizontal axis is left out so it does not
            // overwrite that axis's labels; G is the zero line's column, or 20 pixels when no zero
            // line was drawn.
            if (std::abs(y - 5 - y0) >= rowLabels.Gap && rowLabels.Room(y)) Label(c, G, y - 5, FixedDot(v, 3, 1), H);
        });
    } else {
        // Current labels are in mA: whole numbers from a 0.4 A top of range up, one decimal below
        // it.
        const int decimals = s.Ymax >= 0.4 ? 0 : 1;
        ForEachGridValue(s.Ymin, s.Ymax, s.Ystep, limit, [&](double i) {
            const int y = p.Y(i);
            gridLine(false, y, IsZero(i, s.Ystep));
            if (std::abs(y - 15 - (y0 + 5)) >= rowLabels.Gap && rowLabels.Room(y))
                Label(c, G + 5, y - 15, FixedDot(i * 1000, 3, decimals), H);
        });
        Label(c, G + 7, 5, "I(mA)", H);
    }
    view.Picture = std::move(c.Calls);
    return view;
}

bool ZoomOnCurrent(IbisViewerState& s, const IbisModel& m, IbisCurveKind k) {
    const double I = k == IbisCurveKind::Pullup ? m.PullupCurrent : k == IbisCurveKind::Pulldown ? m.PulldownCurrent : 0;
    if (I > 1e-6) {
        s.Ymin = -I / 5;
        s.Ymax = 1.2 * I;
    } else if (I < 1e-6) {
        s.Ymin = 1.2 * I;
        s.Ymax = -I / 5;
    } else {
        return false;
    }
    return true;
}

std::string ViewFullVoltage(IbisViewerState& s, const IbisModel& m, double techVdd, int width) {
    // A non-positive Vref falls back to techVdd; 1.8 V gives -1.8..3.6 V. XScale is set here for
    // the given width, without a rescale.
    const double v = m.Vref > 0 ? m.Vref : techVdd;
    s.Xmax = 2 * v;
    s.Xmin = -v;
    s.XScale = width / (s.Xmax - s.Xmin);
    return "X from -VDD to 2.VDD (" + FixedDot(m.Vref, 4, 2) + "V)";
}

void SetCurrentRange(IbisViewerState& s, const std::string& from, const std::string& to, FieldReader& fields) {
    // Values beyond ±100 A are held at the limit before the order check, and the state changes
    // only when the reader reports no error.
    const double lo = std::clamp(fields.Number(from, "Y from"), -100.0, 100.0);
    const double hi = std::clamp(fields.Number(to, "Y to"), -100.0, 100.0);
    fields.Ordered(lo, hi, "Y from", "Y to");
    if (!fields.Ok()) return;
    s.Ymin = lo;
    s.Ymax = hi;
}

IbisOverlayFile ReadIbisOverlay(const std::string& path, int option) {
    IbisOverlayFile out;
    std::vector<std::string> lines;
    try {
        lines = ReadTextLines(path);
    } catch (const InOutError&) {
        return out;
    }
    out.Found = true;
    // LineWords counts from 1: option 2 reads words 1 and 2, any other option words 2 and 3.
    // wordsNeeded is the index of the value word, so a line too short to have it is skipped.
    const int sweepWord = option == 2 ? 1 : 2;
    const size_t wordsNeeded = option == 2 ? 2 : 3;
    // Starting at index 5 passes over the five header lines; reading stops at IbisMaxCurvePoints.
    for (size_t i = 5; i < lines.size() && out.Points.size() < IbisMaxCurvePoints; ++i) {
        SplitLineIntoWords(lines[i]);
        // SplitLineIntoWords leaves the words in the shared Util() state, which is read right
        // after.
        if (static_cast<size_t>(Util().LineWordCount) < wordsNeeded) continue;
        double sweep = 0, value = 0;
        bool okSweep = false, okValue = false;
        ParseSpiceReal(Util().LineWords[sweepWord], sweep, okSweep, -1000, 1000, 1.0);
        ParseSpiceReal(Util().LineWords[sweepWord + 1], value, okValue, -1000, 1000, 0.001);
        // A line whose sweep or value does not parse adds no point; each pair is stored value
        // first.
        if (okSweep && okValue) out.Points.push_back({value, sweep});
    }
    return out;
}
