/*
 * Implements the canvas on top of QPainter. Each drawing call asks Begin for a painter: Begin runs
 * OnPrepare, opens the painter lazily on an image, but on a persistent printer device draws only
 * while Open has started it. The call then sets pen, brush and composition mode from the public
 * Pen, Brush and Font fields, clips or clamps coordinates, draws, and calls OnChange. Reading or
 * writing pixels and handing out the image go through Flush, which ends an image canvas's painter
 * so the QImage holds every finished operation; the next drawing call reopens it. Free helpers
 * convert colours and fonts for the rest of the platform layer.
 */
#include "platform/canvas.h"

#include "platform/bitmap.h"
#include "platform/qt_convert.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <optional>

namespace plat {

namespace {

// Drawing is clipped to the surface grown by this margin on every side: far
// enough out that clipped edges and line ends never show, near enough that the
// rasteriser's fixed-point arithmetic stays exact whatever a zoom produced.
constexpr double kClipMargin = 4096.0;
// Figures that are not clipped (ellipses, arcs) get their coordinates clamped here.
constexpr double kCoordLimit = 1 << 22;

using Box = detail::ClipArea;

// Keeps a coordinate within plus or minus kCoordLimit (4194304); used for ellipse corners and arc
// reference points, which are not clipped.
double Clamp(double v) { return std::clamp(v, -kCoordLimit, kCoordLimit); }

// Liang-Barsky: the part of the segment inside the box, or nothing.
std::optional<QLineF> ClipSegment(double ax, double ay, double bx, double by, const Box& box) {
    // The visible part is the parameter range [t0, t1] of from + t·(to − from), and each side
    // narrows it. Example: (−10, 0) to (10, 0) against x0 = 0 gives p = −20, q = −10, r = 0.5, so
    // t0 = 0.5 and the result starts at (0, 0).
    double t0 = 0.0, t1 = 1.0;
    const double dx = bx - ax, dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - box.x0, box.x1 - ax, ay - box.y0, box.y1 - ay};
    for (int i = 0; i < 4; ++i) {
        // A zero p means the segment runs parallel to this side: it is wholly outside when its
        // start lies beyond the side, otherwise this side cannot cut it. A zero-length segment
        // inside the box comes back as a single point.
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return std::nullopt;
            continue;
        }
        const double r = q[i] / p[i];
        // Negative p means the segment enters across this side, so r raises the start; positive p
        // means it leaves, so r lowers the end. Once the two ranges stop overlapping the segment
        // misses the box.
        if (p[i] < 0.0) {
            if (r > t1) return std::nullopt;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return std::nullopt;
            t1 = std::min(t1, r);
        }
    }
    return QLineF(ax + t0 * dx, ay + t0 * dy, ax + t1 * dx, ay + t1 * dy);
}

// Sutherland-Hodgman against the four sides of the box.
QPolygonF ClipPolygon(const std::vector<TPoint>& points, const Box& box) {
    QPolygonF poly;
    for (const auto& pt : points) poly << QPointF(pt.x, pt.y);
    // One clipping pass over a half-plane. Each edge prev→cur is walked, with the first vertex
    // paired with the last so the polygon stays closed. Inside vertices are kept, and a crossing
    // point is added wherever an edge enters or leaves. An empty input yields an empty output.
    auto clipSide = [](const QPolygonF& in, auto inside, auto cross) {
        QPolygonF out;
        for (int i = 0; i < in.size(); ++i) {
            const QPointF cur = in[i];
            const QPointF prev = in[(i + in.size() - 1) % in.size()];
            const bool ci = inside(cur), pi = inside(prev);
            if (ci) {
                if (!pi) out << cross(prev, cur);
                out << cur;
            } else if (pi) {
                out << cross(prev, cur);
            }
        }
        return out;
    };
    // The crossing of edge a→b with a vertical line, by linear interpolation. It is called only
    // for edges whose ends lie on opposite sides of that line, so b.x − a.x is not zero; atY
    // mirrors it for horizontal lines.
    auto atX = [](double x) {
        return [x](QPointF a, QPointF b) { return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x())); };
    };
    auto atY = [](double y) {
        return [y](QPointF a, QPointF b) { return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y); };
    };
    // The four passes run in turn, each on the previous result; a polygon wholly outside the box
    // ends empty.
    poly = clipSide(poly, [&](QPointF p) { return p.x() >= box.x0; }, atX(box.x0));
    poly = clipSide(poly, [&](QPointF p) { return p.x() <= box.x1; }, atX(box.x1));
    poly = clipSide(poly, [&](QPointF p) { return p.y() >= box.y0; }, atY(box.y0));
    poly = clipSide(poly, [&](QPointF p) { return p.y() <= box.y1; }, atY(box.y1));
    return poly;
}

// Inclusive on all four sides; DrawSegment uses it to skip clipping when both ends already lie in
// the box.
bool InBox(int x, int y, const Box& b) { return x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1; }

// Maps each pen mode onto the Qt raster operation with the same bitwise effect. pmCopy, and pmNop,
// fall back to ordinary source-over drawing; the callers that apply Pen.Mode return before drawing
// when it is pmNop.
QPainter::CompositionMode ModeFor(TPenMode m) {
    switch (m) {
        case pmBlack: return QPainter::RasterOp_ClearDestination;
        case pmWhite: return QPainter::RasterOp_SetDestination;
        case pmNot: return QPainter::RasterOp_NotDestination;
        case pmNotCopy: return QPainter::RasterOp_NotSource;
        case pmMergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
        case pmMaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
        case pmMergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
        case pmMaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
        case pmMerge: return QPainter::RasterOp_SourceOrDestination;
        case pmNotMerge: return QPainter::RasterOp_NotSourceAndNotDestination;
        case pmMask: return QPainter::RasterOp_SourceAndDestination;
        case pmNotMask: return QPainter::RasterOp_NotSourceOrNotDestination;
        case pmXor: return QPainter::RasterOp_SourceXorDestination;
        case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
        case pmCopy:
        case pmNop: break;
    }
    return QPainter::CompositionMode_SourceOver;
}

// Dash patterns in units of the pen width.
QList<qreal> DashPattern(TPenStyle s) {
    switch (s) {
        case psDash: return {18, 6};
        case psDot: return {3, 3};
        case psDashDot: return {9, 6, 3, 6};
        case psDashDotDot: return {9, 3, 3, 3, 3, 3};
        default: return {};
    }
}

}  // namespace

// Matches the name case-insensitively against the table, so "ARIAL" and "Arial" give the same
// installed family; an unmatched name is returned with its original spelling.
std::string SubstituteFontFamily(const std::string& name) {
    static const struct {
        const char* classic;
        const char* installed;
    } table[] = {
        {"arial", "Liberation Sans"},           {"arial narrow", "Liberation Sans Narrow"},
        {"tahoma", "DejaVu Sans"},              {"ms sans serif", "Liberation Sans"},
        {"microsoft sans serif", "Liberation Sans"}, {"courier new", "Liberation Mono"},
        {"courier", "Liberation Mono"},         {"times new roman", "Liberation Serif"},
    };
    std::string lower = name;
    // Each byte passes through unsigned char so bytes above 127 are valid arguments to tolower.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& e : table)
        if (lower == e.classic) return e.installed;
    return name;
}

QFont MakeQtFont(const TFont& f, int pixelSize) {
    QFont q;
    // The substituted family is listed first and DejaVu Sans second, so Qt can fall back to the
    // second when the first is not installed.
    q.setFamilies({QString::fromStdString(SubstituteFontFamily(f.Name)), QStringLiteral("DejaVu Sans")});
    // The pixel size is held at 1 or more, so a zero or negative size from PointsToPixels still
    // gives a usable font.
    q.setPixelSize(std::max(1, pixelSize));
    q.setBold((f.Style & fsBold) != 0);
    q.setItalic((f.Style & fsItalic) != 0);
    q.setUnderline((f.Style & fsUnderline) != 0);
    q.setStrikeOut((f.Style & fsStrikeOut) != 0);
    q.setStyleStrategy(QFont::NoAntialias);
    return q;
}

// Adds full alpha and swaps the red and blue bytes: pure red, TColor 0x000000FF, becomes
// 0xFFFF0000.
unsigned TColorToRgb(TColor c) {
    return 0xFF000000u | (static_cast<unsigned>(ColorRed(c)) << 16) | (static_cast<unsigned>(ColorGreen(c)) << 8) |
           static_cast<unsigned>(ColorBlue(c));
}

// Drops the alpha byte; for opaque colours this undoes TColorToRgb.
TColor RgbToTColor(unsigned rgb) { return RGBColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The image is also the paint device, and the canvas is not persistent, so Begin may open the
// painter by itself.
Canvas::Canvas(QImage* image) : image_(image), device_(image) {}

// There is no image here, so pixel reads give clPixelInvalid, and Begin draws only while Open has
// started the painter.
Canvas::Canvas(QPaintDevice* device, int pixelsPerInch) : device_(device), ppi_(pixelsPerInch), persistent_(true) {}

Canvas::~Canvas() { Close(); }

// OnPrepare runs first so a surface sized there reports its new size. The device size is divided
// by the scale and truncated: a 2480-pixel page at scale 3.0 is 826 units wide.
int Canvas::Width() const {
    Prepare();
    return device_ ? static_cast<int>(device_->width() / scale_) : 0;
}
int Canvas::Height() const {
    Prepare();
    return device_ ? static_cast<int>(device_->height() / scale_) : 0;
}

// A zero or negative scale falls back to 1. An active painter gets the new transform at once;
// otherwise ApplyScale runs when the painter next begins.
void Canvas::SetScale(double scale) {
    scale_ = scale > 0.0 ? scale : 1.0;
    if (painter_ && painter_->isActive()) ApplyScale(*painter_);
}

void Canvas::ApplyScale(QPainter& p) const { p.setWorldTransform(QTransform::fromScale(scale_, scale_)); }

// Rounded to nearest: 8 points at 96 pixels per inch give 8 × 96 / 72 = 10.67, so 11 pixels.
int Canvas::PointsToPixels(int points) const {
    return static_cast<int>(std::lround(static_cast<double>(points) * ppi_ / 72.0));
}

void Canvas::Prepare() const {
    if (OnPrepare) OnPrepare();
}

// An image canvas whose image is null has nothing to draw on and yields nullptr. The QPainter
// object is created once and reused across begin and end.
QPainter* Canvas::Begin() const {
    Prepare();
    if (image_ && image_->isNull()) return nullptr;
    if (!painter_) painter_ = std::make_unique<QPainter>();
    if (!painter_->isActive()) {
        if (persistent_ || !device_) return nullptr;  // a printer draws only between BeginDoc and EndDoc
        // QPainter::begin resets the painter's state, so the scale transform is set again each
        // time it begins.
        if (!painter_->begin(device_)) return nullptr;
        ApplyScale(*painter_);
    }
    // Set on every call, whether the painter was just begun or already open. Antialiased edges
    // would keep a figure drawn twice in XOR mode from cancelling exactly.
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, false);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
    return painter_.get();
}

// Unlike Begin, this also opens the painter on a persistent device. It returns whether a painter
// is active afterwards, including one that was already open; Begin then reuses it until Close.
bool Canvas::Open() {
    if (!painter_) painter_ = std::make_unique<QPainter>();
    if (!painter_->isActive() && device_ && painter_->begin(device_)) ApplyScale(*painter_);
    return painter_->isActive();
}

// Only an image canvas ends its painter here; a printer's painter stays open until Close.
void Canvas::Flush() const {
    if (!persistent_ && painter_ && painter_->isActive()) painter_->end();
}

// Ends the painter on either kind of canvas; the destructor calls it, so the painter is ended
// before the canvas goes away.
void Canvas::Close() {
    if (painter_ && painter_->isActive()) painter_->end();
}

// Prepare may size the image first, and Flush ends drawing so the returned pixels include every
// finished operation; a device canvas yields nullptr.
const QImage* Canvas::Image() const {
    Prepare();
    Flush();
    return image_;
}

void Canvas::Changed() const {
    if (OnChange) OnChange();
}

// The surface in drawing units, grown by kClipMargin plus the pen width. On a 100 × 50 surface
// with a 3-pixel pen that is −4099 to 4199 across and −4099 to 4149 down.
Box Canvas::ClipBox(int penWidth) const {
    const double m = kClipMargin + penWidth;
    return {-m, -m, Width() + m, Height() + m};
}

// A clear style or the nop mode leaves no mark. LineTo and Polyline then skip drawing, and the
// filled figures draw without an outline.
bool Canvas::PenVisible() const { return Pen.Style != psClear && Pen.Mode != pmNop; }

// Widths of 0 and below draw as one pixel.
int Canvas::PenWidth() const { return std::max(1, Pen.Width); }

// Raster operations apply only on an image; any other device draws plain source-over whatever the
// mode.
void Canvas::ApplyMode(QPainter& p, TPenMode mode) const {
    p.setCompositionMode(image_ ? ModeFor(mode) : QPainter::CompositionMode_SourceOver);
}

void Canvas::ApplyPen(QPainter& p) const {
    if (!PenVisible()) {
        p.setPen(Qt::NoPen);
        return;
    }
    const int w = PenWidth();
    QPen pen(ToQColor(Pen.Color));
    pen.setWidth(w);
    // A one-pixel pen is exact to the pixel; a stroke wider on the device joins
    // the next one without a notch.
    const bool thin = w == 1 && scale_ == 1.0;
    pen.setCapStyle(thin ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(thin ? Qt::MiterJoin : Qt::RoundJoin);
    const QList<qreal> dashes = DashPattern(Pen.Style);
    if (!dashes.isEmpty()) pen.setDashPattern(dashes);
    p.setPen(pen);
}

// Only bsSolid fills; any other brush style leaves closed figures hollow.
void Canvas::ApplyFill(QPainter& p) const {
    if (Brush.Style == bsSolid)
        p.setBrush(ToQColor(Brush.Color));
    else
        p.setBrush(Qt::NoBrush);
}

void Canvas::MoveTo(int x, int y) { penPos_ = {x, y}; }

// The pen position moves before any check, so it advances even when nothing is drawn.
void Canvas::LineTo(int x, int y) {
    const TPoint from = penPos_;
    penPos_ = {x, y};
    if (!PenVisible()) return;
    QPainter* p = Begin();
    if (!p) return;
    ApplyPen(*p);
    ApplyMode(*p, Pen.Mode);
    DrawSegment(*p, ClipBox(PenWidth()), from, {x, y});
    Changed();
}

// One line as LineTo draws it, with the painter already set up.
void Canvas::DrawSegment(QPainter& p, const Box& box, TPoint from, TPoint to) const {
    // A segment wholly inside the box is drawn with integer coordinates. Any other goes through
    // ClipSegment and is drawn in floating point, or skipped when it misses the box.
    if (InBox(from.x, from.y, box) && InBox(to.x, to.y, box)) {
        p.drawLine(QLine(from.x, from.y, to.x, to.y));
    } else if (auto seg = ClipSegment(from.x, from.y, to.x, to.y, box)) {
        p.drawLine(*seg);
    }
}

// The lines LineTo would draw one by one, with the painter set up once: a long
// curve costs its lines, not a pen and a repaint request for each.
void Canvas::Polyline(const std::vector<TPoint>& points) {
    // Fewer than two points draw nothing; every segment is clipped against the one box computed
    // for this call.
    if (points.size() < 2 || !PenVisible()) return;
    QPainter* p = Begin();
    if (!p) return;
    ApplyPen(*p);
    ApplyMode(*p, Pen.Mode);
    const Box box = ClipBox(PenWidth());
    for (std::size_t i = 1; i < points.size(); ++i) DrawSegment(*p, box, points[i - 1], points[i]);
    Changed();  // the pen stays where it was
}

void Canvas::Polygon(const std::vector<TPoint>& points) {
    // Unlike the lines, no PenVisible check here: with a clear pen the polygon is still filled,
    // just without an outline.
    if (points.size() < 2 || Pen.Mode == pmNop) return;
    QPainter* p = Begin();
    if (!p) return;
    // A polygon wholly outside the box returns without setting pen or brush and without calling
    // OnChange. The odd-even rule leaves the overlap of self-intersecting parts unfilled.
    const QPolygonF poly = ClipPolygon(points, ClipBox(PenWidth()));
    if (poly.isEmpty()) return;
    ApplyPen(*p);
    ApplyFill(*p);
    ApplyMode(*p, Pen.Mode);
    p->drawPolygon(poly, Qt::OddEvenFill);
    Changed();
}

// A rectangle in the form QPainter strokes: its outline covers the pixels from
// (l, t) to (r - 1, b - 1), so the right and bottom edges stay exclusive.
std::optional<QRect> Canvas::OutlineRect(int x1, int y1, int x2, int y2, int grow) const {
    // Corners may come in either order. A zero width or height, or a rectangle wholly outside the
    // grown box, gives nothing. Example: (10, 20)-(15, 23) gives QRect(10, 20, 4, 2), which Qt
    // strokes over columns 10 to 14 and rows 20 to 22.
    const Box box = ClipBox(grow);
    double l = std::min<double>(x1, x2), r = std::max<double>(x1, x2);
    double t = std::min<double>(y1, y2), b = std::max<double>(y1, y2);
    if (r <= l || b <= t) return std::nullopt;
    if (r < box.x0 || l > box.x1 || b < box.y0 || t > box.y1) return std::nullopt;
    l = std::max(l, box.x0);
    t = std::max(t, box.y0);
    r = std::min(r, box.x1);
    b = std::min(b, box.y1);
    return QRect(static_cast<int>(l), static_cast<int>(t), static_cast<int>(r - l) - 1, static_cast<int>(b - t) - 1);
}

// Shrinks a stroked rectangle so that a wide inside-frame pen stays inside it.
QRect Canvas::FrameAdjusted(QRect r) const {
    // Only psInsideFrame pens of width 2 or more move inward: a pixels on the left and top, c on
    // the right and bottom. Width 3 gives a = 1 and c = 1; width 4 gives a = 2 and c = 1.
    const int w = PenWidth();
    if (Pen.Style != psInsideFrame || w < 2) return r;
    const int a = w / 2, c = (w - 1) / 2;
    return r.adjusted(a, a, -c, -c);
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
    // The fill is painted before the outline, and the pen mode set once governs both.
    if (Pen.Mode == pmNop) return;
    const auto rect = OutlineRect(x1, y1, x2, y2, PenWidth());
    if (!rect) return;
    QPainter* p = Begin();
    if (!p) return;
    ApplyMode(*p, Pen.Mode);
    if (Brush.Style == bsSolid) {
        // Inside the one-pixel outline only, so an XOR outline and fill never overlap.
        const QRect inner = PenVisible() && PenWidth() == 1 ? rect->adjusted(1, 1, 0, 0) : rect->adjusted(0, 0, 1, 1);
        // Without a visible one-pixel pen the fill covers the whole rectangle: QRect(10, 20, 4, 2)
        // widened to 5 × 3 fills columns 10 to 14 and rows 20 to 22.
        if (inner.width() > 0 && inner.height() > 0) p->fillRect(inner, ToQColor(Brush.Color));
    }
    if (PenVisible()) {
        ApplyPen(*p);
        p->setBrush(Qt::NoBrush);
        p->drawRect(FrameAdjusted(*rect));
    }
    Changed();
}

// Shared by FillRect and FrameRect. Pen.Mode is ignored in favour of copy, the rectangle comes
// back in QPainter's outline form, and grow widens the clip box by that many pixels.
QPainter* Canvas::BeginCopy(const TRect& r, int grow, QRect& rect) const {
    const auto outline = OutlineRect(r.Left, r.Top, r.Right, r.Bottom, grow);
    if (!outline) return nullptr;
    QPainter* p = Begin();
    if (!p) return nullptr;
    ApplyMode(*p, pmCopy);
    rect = *outline;
    return p;
}

void Canvas::FillRect(const TRect& r) {
    QRect rect;
    QPainter* p = BeginCopy(r, 0, rect);
    if (!p || Brush.Style != bsSolid) return;
    // Widening the outline form by one pixel fills exactly Left to Right − 1 by Top to Bottom − 1.
    // A clear brush returns above without drawing or calling OnChange.
    p->fillRect(rect.adjusted(0, 0, 1, 1), ToQColor(Brush.Color));
    Changed();
}

void Canvas::FrameRect(const TRect& r) {
    QRect rect;
    QPainter* p = BeginCopy(r, 1, rect);
    if (!p) return;
    // A one-pixel pen in the brush colour, whatever Pen holds.
    p->setPen(QPen(ToQColor(Brush.Color), 1));
    p->setBrush(Qt::NoBrush);
    p->drawRect(rect);
    Changed();
}

void Canvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (Pen.Mode == pmNop) return;
    // Outlined with the pen and filled with the brush; a bounding box under one pixel wide or high
    // draws nothing.
    const auto rect = EllipseRect(x1, y1, x2, y2);
    if (!rect) return;
    QPainter* p = Begin();
    if (!p) return;
    ApplyPen(*p);
    ApplyFill(*p);
    ApplyMode(*p, Pen.Mode);
    p->drawEllipse(*rect);
    Changed();
}

// The path rectangle of an ellipse bounded by (x1, y1)-(x2, y2), right and bottom
// exclusive: shifted by half a pixel, the aliased outline covers exactly the
// columns x1 .. x2 - 1 and the rows y1 .. y2 - 1. Far corners are clamped.
std::optional<QRectF> Canvas::EllipseRect(int x1, int y1, int x2, int y2) const {
    // Example: (0, 0)-(10, 6) gives the path rectangle (0.5, 0.5, 9, 5), whose aliased outline
    // covers columns 0 to 9 and rows 0 to 5. An inside-frame pen of width 3 moves each side in by
    // a = 1.
    const double l = Clamp(std::min<double>(x1, x2)), r = Clamp(std::max<double>(x1, x2));
    const double t = Clamp(std::min<double>(y1, y2)), b = Clamp(std::max<double>(y1, y2));
    if (r - l < 1 || b - t < 1) return std::nullopt;
    QRectF rect(l + 0.5, t + 0.5, r - l - 1, b - t - 1);
    const int w = PenWidth();
    if (Pen.Style == psInsideFrame && w > 1) {
        const double a = (w - 1) / 2.0;
        rect.adjust(a, a, -a, -a);
    }
    return rect;
}

void Canvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    DrawArcShape(ArcKind::Arc, x1, y1, x2, y2, x3, y3, x4, y4);
}

void Canvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    DrawArcShape(ArcKind::Pie, x1, y1, x2, y2, x3, y3, x4, y4);
}

void Canvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    DrawArcShape(ArcKind::Chord, x1, y1, x2, y2, x3, y3, x4, y4);
}

void Canvas::DrawArcShape(ArcKind kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    if (Pen.Mode == pmNop) return;
    const auto box = EllipseRect(x1, y1, x2, y2);
    if (!box) return;
    const QRectF rect = *box;
    const QPointF c = rect.center();
    // Radii are kept at 0.5 or more because a one-pixel box gives a zero-width rectangle, and
    // angle divides by them.
    const double rx = std::max(rect.width() / 2, 0.5), ry = std::max(rect.height() / 2, 0.5);
    // Qt measures arcs by the ellipse's parametric angle, counter-clockwise as seen
    // on the screen; the radial through a point meets the ellipse at this angle.
    auto angle = [&](double px, double py) {
        return std::atan2(-(Clamp(py) - c.y()) / ry, (Clamp(px) - c.x()) / rx) * 180.0 / M_PI;
    };
    const double a1 = angle(x3, y3);
    double span = angle(x4, y4) - a1;
    while (span <= 0.0) span += 360.0;
    while (span > 360.0) span -= 360.0;

    QPainterPath path;
    // A pie starts at the centre, so arcTo draws the first radial and closeSubpath the second. Arc
    // and chord start on the ellipse through arcMoveTo, and only the chord is closed, by a
    // straight line.
    if (kind == ArcKind::Pie) {
        path.moveTo(c);
        path.arcTo(rect, a1, span);
        path.closeSubpath();
    } else {
        path.arcMoveTo(rect, a1);
        path.arcTo(rect, a1, span);
        if (kind == ArcKind::Chord) path.closeSubpath();
    }
    QPainter* p = Begin();
    if (!p) return;
    ApplyPen(*p);
    // An open arc is never filled, even with a solid brush.
    if (kind == ArcKind::Arc)
        p->setBrush(Qt::NoBrush);
    else
        ApplyFill(*p);
    ApplyMode(*p, Pen.Mode);
    p->drawPath(path);
    Changed();
}

// Font.Size is in points and becomes pixels through this canvas's pixels per inch, so measuring
// and drawing use one size.
QFont Canvas::CurrentFont() const { return MakeQtFont(Font, PointsToPixels(Font.Size)); }

int Canvas::TextWidth(const std::string& text) const {
    const QFont f = CurrentFont();
    // Measured against the device when there is one, so the metrics follow its resolution.
    const QFontMetrics fm = device_ ? QFontMetrics(f, device_) : QFontMetrics(f);
    return fm.horizontalAdvance(QString::fromStdString(text));
}

int Canvas::TextHeight(const std::string& /*text*/) const {
    const QFont f = CurrentFont();
    const QFontMetrics fm = device_ ? QFontMetrics(f, device_) : QFontMetrics(f);
    // The font's line height; the text argument does not change it.
    return fm.height();
}

void Canvas::TextOut(int x, int y, const std::string& text) {
    const QString s = QString::fromStdString(text);
    const QFont f = CurrentFont();
    const QFontMetrics fm = device_ ? QFontMetrics(f, device_) : QFontMetrics(f);
    const int w = fm.horizontalAdvance(s);
    // The pen moves to x plus the advance even when the text is empty or not drawn. The sum is
    // formed in 64 bits and clamped to the int range, so it cannot overflow.
    penPos_ = {static_cast<int>(std::clamp<long long>(static_cast<long long>(x) + w, INT32_MIN, INT32_MAX)), y};
    // Text is not clipped, so a start beyond kCoordLimit on either axis draws nothing.
    if (s.isEmpty() || std::abs(static_cast<double>(x)) > kCoordLimit || std::abs(static_cast<double>(y)) > kCoordLimit)
        return;
    QPainter* p = Begin();
    if (!p) return;
    // save and restore keep the translation and rotation from reaching later drawing. Text always
    // draws source-over, whatever the pen mode.
    p->save();
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->translate(x, y);
    // Orientation counts tenths of a degree counter-clockwise while Qt rotates clockwise, so 900
    // becomes rotate(−90).
    if (Font.Orientation != 0) p->rotate(-Font.Orientation / 10.0);
    if (Brush.Style == bsSolid) p->fillRect(QRect(0, 0, w, fm.height()), ToQColor(Brush.Color));
    p->setFont(f);
    p->setPen(ToQColor(Font.Color));
    // The baseline lies ascent pixels below the cell top, which makes (x, y) the cell's top-left
    // corner.
    p->drawText(QPoint(0, fm.ascent()), s);
    p->restore();
    Changed();
}

// Drawing is ended first so the read sees every finished operation. Outside the image, or on a
// device canvas, the result is clPixelInvalid.
TColor Canvas::Pixel(int x, int y) const {
    Prepare();
    Flush();
    if (!image_ || !image_->valid(x, y)) return clPixelInvalid;
    return RgbToTColor(image_->pixel(x, y));
}

// Writes straight into the image as an opaque colour whatever the pen mode; coordinates outside
// the image are ignored.
void Canvas::SetPixel(int x, int y, TColor c) {
    Prepare();
    Flush();
    if (!image_ || !image_->valid(x, y)) return;
    image_->setPixel(x, y, TColorToRgb(c));
    Changed();
}

void Canvas::DrawImage(const TRect& dest, const QImage& source, const TRect& sourceRect) {
    // Zero-sized destinations draw nothing, and nor do corners beyond kCoordLimit or destinations
    // wholly outside the clip box.
    if (source.isNull() || dest.Width() == 0 || dest.Height() == 0) return;
    const Box box = ClipBox(0);
    if (std::abs(static_cast<double>(dest.Left)) > kCoordLimit || std::abs(static_cast<double>(dest.Top)) > kCoordLimit ||
        std::abs(static_cast<double>(dest.Right)) > kCoordLimit ||
        std::abs(static_cast<double>(dest.Bottom)) > kCoordLimit)
        return;
    // Taking min and max of each pair makes the test hold whichever corner comes first.
    if (std::max(dest.Left, dest.Right) < box.x0 || std::min(dest.Left, dest.Right) > box.x1 ||
        std::max(dest.Top, dest.Bottom) < box.y0 || std::min(dest.Top, dest.Bottom) > box.y1)
        return;
    QPainter* p = Begin();
    if (!p) return;
    // Source mode replaces the destination pixels, alpha included, instead of blending; Qt scales
    // sourceRect onto dest when their sizes differ.
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->drawImage(QRect(dest.Left, dest.Top, dest.Width(), dest.Height()), source,
                 QRect(sourceRect.Left, sourceRect.Top, sourceRect.Width(), sourceRect.Height()));
    Changed();
}

void Canvas::Draw(int x, int y, const Bitmap& source) {
    const QImage& img = source.Image();
    // The whole bitmap, unscaled, with its top-left corner at (x, y).
    DrawImage({x, y, x + img.width(), y + img.height()}, img, {0, 0, img.width(), img.height()});
}

void Canvas::StretchDraw(const TRect& dest, const Bitmap& source) {
    const QImage& img = source.Image();
    // The whole bitmap scaled into dest.
    DrawImage(dest, img, {0, 0, img.width(), img.height()});
}

void Canvas::CopyRect(const TRect& dest, const Canvas& source, const TRect& sourceRect) {
    // Image() flushes the source canvas first. A device canvas has no image, so nothing is copied
    // from it.
    const QImage* img = source.Image();
    if (!img) return;
    if (img == image_) {
        // Copying within one image: take the source pixels first.
        const QImage part = img->copy(sourceRect.Left, sourceRect.Top, sourceRect.Width(), sourceRect.Height());
        DrawImage(dest, part, {0, 0, part.width(), part.height()});
    } else {
        DrawImage(dest, *img, sourceRect);
    }
}

}  // namespace plat
