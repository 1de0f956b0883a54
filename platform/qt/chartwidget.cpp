#include "platform/qt/chartwidget.h"

#include "platform/core/numtext.h"
#include "platform/qt/qthost.h"
#include "platform/qt/qtext.h"

#include <QFontMetricsF>
#include <QHash>
#include <QMouseEvent>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QStaticText>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace tavo {

namespace {

// Colours the chart gives series whose colour is automatic, by series order.
constexpr std::array<std::array<int, 3>, 8> kAutoColors = {{
    {0, 0, 255}, {220, 0, 0}, {0, 160, 0}, {200, 120, 0},
    {150, 0, 150}, {0, 150, 150}, {100, 100, 100}, {120, 80, 40},
}};

QColor qcolor(const Color& c, const QColor& fallback)
{
    return c.automatic ? fallback : QColor(c.red, c.green, c.blue);
}

QColor autoSeriesColor(int xColumn)
{
    const auto& c = kAutoColors[static_cast<std::size_t>((xColumn - 1) / 2) % kAutoColors.size()];
    return QColor(c[0], c[1], c[2]);
}

Qt::PenStyle qpenStyle(int style)
{
    switch (style) {
    case penStyle::Null: return Qt::NoPen;
    case penStyle::Dashed: return Qt::DashLine;
    case penStyle::Dotted: return Qt::DotLine;
    default: return Qt::SolidLine;
    }
}

// Everything physical (twips, points) is turned into the painter's units through its dpi.
struct Units {
    double dpi = 96;
    double twips(double t) const { return t * dpi / 1440.0; }
    // Pens never vanish: at least one device pixel.
    double penWidth(int t) const { return std::max(1.0, twips(t)); }
};

QPen makePen(const ChartPen& p, const QColor& autoColor, const Units& u)
{
    QPen pen(qcolor(p.color, autoColor));
    pen.setStyle(qpenStyle(p.style));
    pen.setWidthF(u.penWidth(p.width));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::BevelJoin);
    return pen;
}

QFont makeFont(const ChartFont& f, QPaintDevice* device)
{
    QFont font = f.name.empty() ? QFont() : QFont(toQString(f.name));
    font.setPointSizeF(f.size > 0 ? f.size : 8);
    font.setBold(f.bold);
    return QFont(font, device);
}

// Tick labels come back at every repaint, and measuring a text means shaping it: widths are
// kept per font and device resolution.
class TextWidths {
public:
    TextWidths(const QFont& font, QPaintDevice* device) : fm_(font)
    {
        static std::map<QString, QHash<QString, double>> cache; // node-based: entries stay put
        // The chart's few fonts come back at every layout: the last ones are found without
        // spelling out their keys.
        struct Recent {
            QFont font;
            int dpi = -1;
            QHash<QString, double>* widths = nullptr;
        };
        static std::array<Recent, 4> recent;
        static std::size_t next = 0;
        const int dpi = device ? device->logicalDpiY() : 0;
        for (const Recent& r : recent)
            if (r.widths && r.dpi == dpi && r.font == font) {
                widths_ = r.widths;
                return;
            }
        widths_ = &cache[font.key() + QLatin1Char('/') + QString::number(dpi)];
        if (widths_->size() > 4096) widths_->clear();
        recent[next++ % recent.size()] = {font, dpi, widths_};
    }
    double operator()(const QString& text) const
    {
        if (const auto it = widths_->constFind(text); it != widths_->constEnd()) return *it;
        const double w = fm_.horizontalAdvance(text);
        widths_->insert(text, w);
        return w;
    }

private:
    QFontMetricsF fm_;
    QHash<QString, double>* widths_;
};

// Tick labels in the general number form; a tick that rounding left next to zero reads "0".
QString tickLabel(double v, double step)
{
    if (std::abs(v) < std::abs(step) * 1e-9) v = 0;
    return QString::fromStdString(formatGeneral(v));
}

AxisRange rangeFrom(const ChartValueScale& s)
{
    AxisRange r;
    const double step = (s.Maximum - s.Minimum) / std::max(1, s.MajorDivision);
    // Data near the ends of the double range can leave no drawable scale: show 0..1 then.
    if (!std::isfinite(s.Minimum) || !std::isfinite(s.Maximum) || !(step > 0) || !std::isfinite(step)) {
        r.step = 0.2;
        return r;
    }
    r.minimum = s.Minimum;
    r.maximum = s.Maximum;
    r.step = step;
    r.firstTick = r.minimum;
    return r;
}

// Spreads a range about its middle to `span`, keeping the tick step; ticks stay on multiples of
// the step so the widened axis still reads in round numbers.
void widen(AxisRange& r, double span)
{
    const double mid = (r.minimum + r.maximum) / 2;
    r.minimum = mid - span / 2;
    r.maximum = mid + span / 2;
    // A much wider axis takes the next round step (1, 2, 5 times a power of ten) until it
    // has at most a dozen divisions again.
    for (int i = 0; i < 100 && span / r.step > 12; ++i) {
        const double mag = std::pow(10.0, std::floor(std::log10(r.step)));
        const double m = r.step / mag;
        r.step = (m < 1.5 ? 2 : m < 3.5 ? 5 : 10) * mag;
    }
    const double eps = r.step * 1e-9;
    r.firstTick = std::ceil((r.minimum - eps) / r.step) * r.step;
}

// Liang-Barsky: clips segment a-b to rect; false when nothing of it is inside.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& rect)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(),
                         rect.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
    }
    const QPointF a0 = a;
    a = a0 + QPointF(dx * t0, dy * t0);
    b = a0 + QPointF(dx * t1, dy * t1);
    return true;
}

void drawMarker(QPainter& p, int style, const QPointF& c, double size)
{
    const double h = size / 2;
    switch (style) {
    case markerStyle::FilledCircle:
        p.drawEllipse(c, h, h);
        break;
    case markerStyle::FilledSquare:
        p.drawRect(QRectF(c.x() - h, c.y() - h, size, size));
        break;
    case markerStyle::FilledDiamond:
        p.drawPolygon(QPolygonF({c + QPointF(0, -h), c + QPointF(h, 0), c + QPointF(0, h),
                                 c + QPointF(-h, 0)}));
        break;
    case markerStyle::FilledUpTriangle:
        p.drawPolygon(QPolygonF({c + QPointF(0, -h), c + QPointF(h, h), c + QPointF(-h, h)}));
        break;
    case markerStyle::FilledDownTriangle:
        p.drawPolygon(QPolygonF({c + QPointF(-h, -h), c + QPointF(h, -h), c + QPointF(0, h)}));
        break;
    default: // null marker and styles we do not offer: nothing
        break;
    }
}

double dpiOf(QPainter& painter)
{
    QPaintDevice* d = painter.device();
    return d ? d->logicalDpiY() : 96;
}

} // namespace

std::vector<double> AxisRange::ticks() const
{
    std::vector<double> out;
    if (!(step > 0) || !std::isfinite(step)) return out;
    const double eps = step * 1e-9;
    for (int i = 0; i <= 1000; ++i) {
        const double v = firstTick + i * step;
        if (v > maximum + eps) break;
        out.push_back(v);
    }
    return out;
}

ChartWidget::ChartWidget(Chart& chart, QWidget* parent) : QWidget(parent), chart_(chart)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(40, 40);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        scheduled_ = false;
        chart_.rearmData(this);
        // A paint asked for directly may have shown the changes already.
        if (unpainted_) update();
    });
    sincePaint_.start();
    dataOnce_ = true;
    chart_.addObserver(this);
}

ChartWidget::~ChartWidget() { chart_.removeObserver(this); }

void ChartWidget::startRepaintTimer()
{
    scheduled_ = true;
    const qint64 wait = kRefreshMs - sincePaint_.elapsed();
    timer_.start(static_cast<int>(std::clamp<qint64>(wait, 0, kRefreshMs)));
}

// ---------------------------------------------------------------------------------------------
// The geometry pass: scales, ticks, labels and mapped points for one rectangle and device.

// A text laid out once, as the same labels and titles come back at every repaint. Drawn from
// its top left corner it gives drawText's pixels, but for glyphs cut at the device's edge: a
// text not wholly inside the chart's rectangle is drawn as before.
struct LaidOutText {
    QStaticText text;
    bool whole = false;
};

struct ChartLabel {
    QPointF at; // baseline start
    QString text;
    LaidOutText shown;
};

struct AxisLayout {
    bool line = false;
    QPen linePen;
    bool grid = false;
    QPen gridPen;
    std::vector<double> ticks; // on screen: x for the X axis, y for the Y axis
    QFont labelFont;
    double labelAscent = 0;
    QColor labelColor;
    std::vector<ChartLabel> labels;
    QFont titleFont;
    double titleAscent = 0;
    QColor titleColor;
    QString title;
    LaidOutText titleShown;
    QPointF titleAt; // X: baseline start; Y: the rotation's origin
};

struct SeriesLayout {
    int xc = 0; // the series' X column
    QPen linePen;
    std::vector<QPolygonF> runs; // polylines, broken at empty cells and where they leave the plot
    bool straight = true;        // every segment along an axis
    // A solid straight series as the rectangles its pen covers (square ends, so corners close):
    // filling them is many times faster than stroking, which counts for thousands of fibres.
    std::vector<QRectF> bands;
    bool markers = false;
    int markerStyle = markerStyle::Null;
    double markerSize = 0;
    QPen markerPen;
    QColor markerFill;
    std::vector<QPointF> markerAt;
    // Where the walk over the rows can go on when rows from `resumeRow` on are written (a
    // series growing by a point per step): the rows after it held no point of this series.
    bool resumable = false;
    int resumeRow = 1;
    std::size_t resumeRuns = 0;  // runs finished before it
    bool resumeLineInRuns = false; // the polyline open there is the last run
    QPolygonF resumeLine;        // else the open polyline itself (at most one point)
    QPointF resumePrev;
    bool resumeHavePrev = false;
    bool resumeOpen = false;
};

struct ChartLayout {
    QRectF rect;
    double dpiX = 0;
    double dpiY = 0;
    ChartValueScale scaleX; // the scales it was laid out for
    ChartValueScale scaleY;
    QColor backdrop;
    ChartGeometry g;
    AxisLayout axes[2];
    std::vector<SeriesLayout> series;
    QFont titleFont;
    double titleAscent = 0;
    QString title;
    LaidOutText titleShown;
    QPointF titleAt;
};

namespace {

struct LayoutContext {
    const Chart& chart;
    QPaintDevice* device;
    Units u;
    double pad;
    double tick;
};

// Plot rectangle and axis ranges; uniform axes widen the shorter one.
ChartGeometry plotGeometry(const LayoutContext& c, const QRectF& rect, const ChartValueScale& scaleX,
                           const ChartValueScale& scaleY)
{
    const ChartAxisStyle& ax = c.chart.axis(chartAxis::X);
    const ChartAxisStyle& ay = c.chart.axis(chartAxis::Y);
    const QFontMetricsF xTitle(makeFont(ax.titleFont, c.device));
    const QFontMetricsF yTitle(makeFont(ay.titleFont, c.device));
    const QFont xLabelFont = makeFont(ax.labelFont, c.device);
    const QFont yLabelFont = makeFont(ay.labelFont, c.device);
    const QFontMetricsF xLabel(xLabelFont);
    const QFontMetricsF yLabel(yLabelFont);
    const TextWidths xWidth(xLabelFont, c.device);
    const TextWidths yWidth(yLabelFont, c.device);

    ChartGeometry g;
    g.x = rangeFrom(scaleX);
    g.y = rangeFrom(scaleY);

    auto widest = [](const AxisRange& r, const TextWidths& width) {
        double w = 0;
        for (double v : r.ticks()) w = std::max(w, width(tickLabel(v, r.step)));
        return w;
    };

    double top = c.pad + yLabel.height() / 2;
    if (!c.chart.TitleText().empty()) top += xTitle.height() + c.pad;
    const double bottom = c.pad + (ax.title.empty() ? 0 : xTitle.height() + c.pad / 2) +
                          xLabel.height() + c.tick;
    const double leftFixed = c.pad + (ay.title.empty() ? 0 : yTitle.height() + c.pad / 2) +
                             c.tick + c.pad / 2;

    // Uniform axes change the Y labels, which change the plot's width: two rounds settle it.
    double yLabelWidth = widest(g.y, yWidth);
    for (int round = 0; round < 2; ++round) {
        const double left = leftFixed + yLabelWidth;
        const double right = c.pad + std::max(widest(g.x, xWidth) / 2, c.pad);
        g.plot = QRectF(rect.left() + left, rect.top() + top,
                        std::max(1.0, rect.width() - left - right),
                        std::max(1.0, rect.height() - top - bottom));
        g.x = rangeFrom(scaleX);
        g.y = rangeFrom(scaleY);
        if (c.chart.UniformAxis()) {
            const double ux = (g.x.maximum - g.x.minimum) / g.plot.width();
            const double uy = (g.y.maximum - g.y.minimum) / g.plot.height();
            if (ux > uy)
                widen(g.y, ux * g.plot.height());
            else if (uy > ux)
                widen(g.x, uy * g.plot.width());
        }
        const double w = widest(g.y, yWidth);
        if (w <= yLabelWidth) break;
        yLabelWidth = w;
    }
    return g;
}

// Labels that would run into each other are thinned to every n-th tick; thinned labels fall on
// multiples of the wider step, so that 0 keeps its label.
std::vector<std::size_t> labelledTicks(const std::vector<double>& ticks, double step,
                                       double spacing, double need)
{
    const int every = spacing > 0 ? std::max(1, static_cast<int>(std::ceil(need / spacing))) : 1;
    std::size_t first = 0;
    for (std::size_t i = 0; every > 1 && i < std::min<std::size_t>(every, ticks.size()); ++i) {
        const double k = ticks[i] / step;
        if (std::abs(k) < 1e15 && std::abs(k - std::round(k)) < 1e-6 && std::llround(k) % every == 0) {
            first = i;
            break;
        }
    }
    std::vector<std::size_t> out;
    for (std::size_t i = first; i < ticks.size(); i += static_cast<std::size_t>(every)) out.push_back(i);
    return out;
}

AxisLayout axisLayout(const LayoutContext& c, const ChartGeometry& g, const QRectF& rect, int id)
{
    const ChartAxisStyle& a = c.chart.axis(id);
    const AxisRange& r = id == chartAxis::X ? g.x : g.y;
    const bool isX = id == chartAxis::X;
    const QColor grey(128, 128, 128);
    AxisLayout out;
    out.line = a.axisPen.style != penStyle::Null;
    out.linePen = makePen(a.axisPen, Qt::black, c.u);
    out.grid = a.gridPen.style != penStyle::Null;
    out.gridPen = makePen(a.gridPen, grey, c.u);
    const std::vector<double> values = r.ticks();
    for (double v : values) out.ticks.push_back(isX ? g.map(v, 0).x() : g.map(0, v).y());

    out.labelFont = makeFont(a.labelFont, c.device);
    out.labelColor = qcolor(a.labelFont.color, Qt::black);
    const QFontMetricsF fm(out.labelFont);
    out.labelAscent = fm.ascent();
    const TextWidths width(out.labelFont, c.device);
    const double spacing = out.ticks.size() > 1 ? std::abs(out.ticks[1] - out.ticks[0]) : 0;
    double need = 1.25 * fm.height();
    if (isX) {
        need = 0;
        for (double v : values) need = std::max(need, width(tickLabel(v, r.step)));
        need += c.pad;
    }
    for (std::size_t i : labelledTicks(values, r.step, spacing, need)) {
        const QString text = tickLabel(values[i], r.step);
        const double w = width(text);
        if (isX)
            out.labels.push_back({QPointF(out.ticks[i] - w / 2, g.plot.bottom() + c.tick + fm.ascent()), text, {}});
        else
            out.labels.push_back({QPointF(g.plot.left() - c.tick - c.pad / 2 - w,
                                          out.ticks[i] - fm.height() / 2 + fm.ascent()),
                                  text, {}});
    }

    if (!a.title.empty()) {
        out.titleFont = makeFont(a.titleFont, c.device);
        out.titleColor = qcolor(a.titleFont.color, Qt::black);
        out.title = toQString(a.title);
        const QFontMetricsF tm(out.titleFont);
        out.titleAscent = tm.ascent();
        const double tw = TextWidths(out.titleFont, c.device)(out.title);
        out.titleAt = isX ? QPointF(g.plot.center().x() - tw / 2, rect.bottom() - c.pad - tm.descent())
                          : QPointF(rect.left() + c.pad + tm.ascent(), g.plot.center().y() + tw / 2);
    }
    return out;
}

// One series' polylines: runs of points break at every empty cell, segments are clipped to a
// margin around the plot, and points within half a pixel of the last one drawn are dropped.
// `resume`: go on from the series' resume point instead of starting at the first row.
void lineRuns(const Chart& chart, const ChartGeometry& g, const QRectF& clip, int xc, SeriesLayout& s,
              bool resume = false)
{
    const int rows = chart.RowCount();
    // Most segments lie wholly inside: they need no clipping.
    const double inLeft = clip.left(), inRight = clip.right(), inTop = clip.top(), inBottom = clip.bottom();
    auto inside = [&](const QPointF& p) {
        return p.x() >= inLeft && p.x() <= inRight && p.y() >= inTop && p.y() <= inBottom;
    };
    QPolygonF line;
    QPointF prev;
    bool havePrev = false;
    bool open = false; // the polyline goes on from prev
    int first = 1;
    if (resume) {
        s.runs.resize(s.resumeRuns + (s.resumeLineInRuns ? 1 : 0));
        if (s.resumeLineInRuns) {
            line = std::move(s.runs.back());
            s.runs.pop_back();
        } else {
            line = s.resumeLine;
        }
        prev = s.resumePrev;
        havePrev = s.resumeHavePrev;
        open = s.resumeOpen;
        first = s.resumeRow;
    }
    auto flush = [&] {
        if (line.size() > 1) s.runs.push_back(std::move(line));
        line = QPolygonF();
    };
    // Taken where a block of empty rows starts and at the end, just before the open polyline
    // is finished: the last one taken has nothing but empty rows after it.
    auto keepResumePoint = [&](int row) {
        s.resumeRow = row;
        s.resumeRuns = s.runs.size();
        s.resumeLineInRuns = line.size() > 1;
        s.resumeLine = s.resumeLineInRuns ? QPolygonF() : line;
        s.resumePrev = prev;
        s.resumeHavePrev = havePrev;
        s.resumeOpen = open;
    };
    if (!resume) keepResumePoint(first);
    bool prevIn = havePrev && inside(prev);
    for (int r = first; r <= rows; ++r) {
        const double* row = chart.rawRow(r);
        const double vx = row[xc - 1], vy = row[xc];
        if (std::isnan(vx) || std::isnan(vy)) {
            if (havePrev) keepResumePoint(r);
            flush();
            havePrev = open = false;
            continue;
        }
        const QPointF pt = g.map(vx, vy);
        const bool in = inside(pt);
        if (havePrev) {
            if (pt.x() != prev.x() && pt.y() != prev.y()) s.straight = false;
            if (prevIn && in) {
                // Unclipped, the segment's ends are the points themselves.
                if (!open) {
                    flush();
                    line << prev;
                }
                const QPointF d = pt - line.back();
                if (std::abs(d.x()) + std::abs(d.y()) >= 0.5) line << pt;
                open = true;
            } else if (QPointF a = prev, b = pt; clipSegment(a, b, clip)) {
                if (!open || a != prev) {
                    flush();
                    line << a;
                }
                const QPointF d = b - line.back();
                if (b != pt || std::abs(d.x()) + std::abs(d.y()) >= 0.5) line << b;
                open = b == pt;
            } else {
                flush();
                open = false;
            }
        }
        prev = pt;
        prevIn = in;
        havePrev = true;
    }
    if (havePrev) keepResumePoint(rows + 1);
    flush();
}

void markerPoints(const Chart& chart, const ChartGeometry& g, int xc, SeriesLayout& s)
{
    // Markers on the plot's edge are drawn whole; beyond it they are left out.
    const QRectF visible = g.plot.adjusted(-0.5, -0.5, 0.5, 0.5);
    for (int r = 1; r <= chart.RowCount(); ++r) {
        const double* row = chart.rawRow(r);
        if (std::isnan(row[xc - 1]) || std::isnan(row[xc])) continue;
        const QPointF pt = g.map(row[xc - 1], row[xc]);
        if (visible.contains(pt)) s.markerAt.push_back(pt);
    }
}

// Series outside the columns `keepOutside` names are taken from `kept` (laid out over the same
// geometry, their cells unchanged) instead of being laid out again.
struct KeptSeries {
    std::vector<SeriesLayout>* series = nullptr;
    int changedLo = 0;
    int changedHi = 0;
    int changedRow = 1; // no row before it was written
};

// The kept layout of the series of column xc, or null; kept series are in column order.
SeriesLayout* keptSeries(std::vector<SeriesLayout>& old, std::size_t& next, int xc)
{
    while (next < old.size() && old[next].xc < xc) ++next;
    return next < old.size() && old[next].xc == xc ? &old[next] : nullptr;
}

std::vector<SeriesLayout> seriesLayout(const LayoutContext& c, const ChartGeometry& g, KeptSeries kept = {})
{
    std::vector<SeriesLayout> out;
    const QRectF clip = g.plot.adjusted(-c.u.twips(300), -c.u.twips(300), c.u.twips(300), c.u.twips(300));
    std::size_t next = 0;
    for (int xc = 1; xc < c.chart.ColumnCount(); xc += 2) {
        SeriesLayout* old = kept.series ? keptSeries(*kept.series, next, xc) : nullptr;
        if (kept.series && (xc + 1 < kept.changedLo || xc > kept.changedHi)) {
            if (old) out.push_back(std::move(*old));
            continue; // a series that drew nothing still draws nothing
        }
        // Only rows from its resume point on were written: the walk goes on from there.
        if (old && old->resumable && kept.changedRow >= old->resumeRow) {
            lineRuns(c.chart, g, clip, xc, *old, true);
            out.push_back(std::move(*old));
            continue;
        }
        const ChartSeries& cs = c.chart.series(xc);
        const QColor color = autoSeriesColor(xc);
        SeriesLayout s;
        s.xc = xc;
        if (cs.showLine && cs.pen.style != penStyle::Null) {
            s.linePen = makePen(cs.pen, color, c.u);
            lineRuns(c.chart, g, clip, xc, s);
            s.resumable = true;
            if (s.straight && s.linePen.style() == Qt::SolidLine) {
                const double h = s.linePen.widthF() / 2;
                for (const QPolygonF& run : s.runs)
                    for (qsizetype i = 1; i < run.size(); ++i)
                        s.bands.push_back(QRectF(run[i - 1], run[i]).normalized().adjusted(-h, -h, h, h));
                s.runs.clear();
                s.resumable = false;
            }
        }
        const ChartMarker& m = cs.marker;
        if (m.visible && m.style != markerStyle::Null) {
            s.markers = true;
            s.markerStyle = m.style;
            s.markerPen = makePen(m.pen, qcolor(m.fillColor, color), c.u);
            // The outline lies inside the marker's size, so a marker twice as large covers
            // four times the area.
            const double outer = c.u.twips(m.size);
            s.markerSize = std::max(1.0, outer - (s.markerPen.style() == Qt::NoPen ? 0 : s.markerPen.widthF()));
            s.markerPen.setCapStyle(Qt::SquareCap);
            s.markerPen.setJoinStyle(Qt::MiterJoin);
            s.markerFill = qcolor(m.fillColor, color);
            markerPoints(c.chart, g, xc, s);
            s.resumable = false;
        }
        if (!s.runs.empty() || !s.bands.empty() || !s.markerAt.empty()) out.push_back(std::move(s));
    }
    return out;
}

// `text` laid out for drawing at `baseline` (through `place`, the painter's transform there),
// taken from `before` (the texts of the last layout, laid out with the same font) when it is there.
LaidOutText laidOut(const QString& text, const QFont& font, double ascent, const QPointF& baseline,
                    const QTransform& place, const QRectF& rect, const std::vector<const QStaticText*>& before)
{
    LaidOutText out;
    const auto it = std::find_if(before.begin(), before.end(), [&](const QStaticText* t) { return t->text() == text; });
    if (it != before.end()) {
        out.text = **it;
    } else {
        out.text = QStaticText(text);
        out.text.setTextFormat(Qt::PlainText);
        out.text.prepare(QTransform(), font);
    }
    out.whole = rect.contains(place.mapRect(QRectF(baseline - QPointF(0, ascent), out.text.size())));
    return out;
}

// Lays out the labels and titles of `l` for drawing, reusing those of `before` (a layout for the
// same device) whose font and text are the same.
void prepareTexts(ChartLayout& l, const ChartLayout* before)
{
    const bool sameDevice = before && before->dpiX == l.dpiX && before->dpiY == l.dpiY;
    auto from = [&](bool sameFont, auto each) {
        std::vector<const QStaticText*> out;
        if (sameDevice && sameFont) each(out);
        return out;
    };
    for (int id = 0; id < 2; ++id) {
        AxisLayout& a = l.axes[id];
        const AxisLayout* b = before ? &before->axes[id] : nullptr;
        const auto labels = from(b && b->labelFont == a.labelFont, [&](auto& out) {
            for (const ChartLabel& k : b->labels) out.push_back(&k.shown.text);
        });
        for (ChartLabel& k : a.labels)
            k.shown = laidOut(k.text, a.labelFont, a.labelAscent, k.at, QTransform(), l.rect, labels);
        if (!a.title.isEmpty()) {
            const auto titles =
                from(b && b->titleFont == a.titleFont, [&](auto& out) { out.push_back(&b->titleShown.text); });
            // The Y title is drawn turned about its origin.
            const bool x = id == chartAxis::X;
            const QTransform place = x ? QTransform() : QTransform().translate(a.titleAt.x(), a.titleAt.y()).rotate(-90);
            a.titleShown = laidOut(a.title, a.titleFont, a.titleAscent, x ? a.titleAt : QPointF(), place, l.rect, titles);
        }
    }
    if (!l.title.isEmpty()) {
        const auto titles =
            from(before && before->titleFont == l.titleFont, [&](auto& out) { out.push_back(&before->titleShown.text); });
        l.titleShown = laidOut(l.title, l.titleFont, l.titleAscent, l.titleAt, QTransform(), l.rect, titles);
    }
}

bool sameAxis(const AxisRange& a, const AxisRange& b)
{
    return a.minimum == b.minimum && a.maximum == b.maximum && a.step == b.step && a.firstTick == b.firstTick;
}

// `previous`: the layout of the same rectangle and device before only the cells of the columns
// in `kept` changed; its series are reused where their cells and the scales are unchanged.
// `texts`: the last layout, whose laid-out texts are reused where they are the same.
std::unique_ptr<ChartLayout> computeLayout(const Chart& chart, QPaintDevice* device, const QRectF& rect,
                                           ChartLayout* previous = nullptr, KeptSeries kept = {},
                                           const ChartLayout* texts = nullptr)
{
    auto l = std::make_unique<ChartLayout>();
    const Units u{device ? double(device->logicalDpiY()) : 96.0};
    const LayoutContext c{chart, device, u, u.twips(90), u.twips(60)};
    l->rect = rect;
    l->dpiX = device ? device->logicalDpiX() : 96;
    l->dpiY = device ? device->logicalDpiY() : 96;
    l->backdrop = qcolor(chart.backdropColor(), Qt::white);
    l->scaleX = chart.drawnScale(chartAxis::X);
    l->scaleY = chart.drawnScale(chartAxis::Y);
    // Only cells changed since `previous`: with the scales as they were, so are the plot, the
    // axes and the titles.
    const bool sameScales = previous && previous->scaleX == l->scaleX && previous->scaleY == l->scaleY;
    if (sameScales) {
        l->g = previous->g;
        for (int id = 0; id < 2; ++id) l->axes[id] = std::move(previous->axes[id]);
        l->titleFont = previous->titleFont;
        l->titleAscent = previous->titleAscent;
        l->title = previous->title;
        l->titleShown = previous->titleShown;
        l->titleAt = previous->titleAt;
    } else {
        l->g = plotGeometry(c, rect, l->scaleX, l->scaleY);
        for (int id = 0; id < 2; ++id) l->axes[id] = axisLayout(c, l->g, rect, id);
        if (!chart.TitleText().empty()) {
            l->titleFont = makeFont(chart.axis(chartAxis::X).titleFont, device);
            l->title = toQString(chart.TitleText());
            const QFontMetricsF fm(l->titleFont);
            l->titleAscent = fm.ascent();
            l->titleAt =
                QPointF(rect.center().x() - fm.horizontalAdvance(l->title) / 2, rect.top() + c.pad + fm.ascent());
        }
        prepareTexts(*l, texts);
    }
    const bool sameGeometry = previous && previous->g.plot == l->g.plot && sameAxis(previous->g.x, l->g.x) &&
                              sameAxis(previous->g.y, l->g.y);
    if (sameGeometry) kept.series = &previous->series;
    else kept = {};
    l->series = seriesLayout(c, l->g, kept);
    return l;
}

// ---------------------------------------------------------------------------------------------
// The draw functions: each paints one part of what the geometry pass laid out.

void drawGrid(QPainter& p, const ChartLayout& l)
{
    const QRectF& plot = l.g.plot;
    for (int id = 0; id < 2; ++id) {
        const AxisLayout& a = l.axes[id];
        if (!a.grid) continue;
        p.setPen(a.gridPen);
        for (double t : a.ticks) {
            if (id == chartAxis::X)
                p.drawLine(QPointF(t, plot.top()), QPointF(t, plot.bottom()));
            else
                p.drawLine(QPointF(plot.left(), t), QPointF(plot.right(), t));
        }
    }
}

void drawMarkers(QPainter& p, const SeriesLayout& s)
{
    p.setPen(s.markerPen);
    p.setBrush(s.markerFill);
    for (const QPointF& at : s.markerAt) drawMarker(p, s.markerStyle, at, s.markerSize);
    p.setBrush(Qt::NoBrush);
}

// Lines clipped to the plot, markers whole. Lines along the axes (section outlines) lose
// nothing without antialiasing.
void drawSeries(QPainter& p, const ChartLayout& l)
{
    p.setClipRect(l.g.plot.adjusted(-1, -1, 1, 1));
    for (const SeriesLayout& s : l.series) {
        if (!s.bands.empty()) {
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(Qt::NoPen);
            p.setBrush(s.linePen.color());
            p.drawRects(s.bands.data(), static_cast<int>(s.bands.size()));
            p.setBrush(Qt::NoBrush);
        }
        if (!s.runs.empty()) {
            p.setRenderHint(QPainter::Antialiasing, !s.straight);
            p.setPen(s.linePen);
            for (const QPolygonF& run : s.runs) p.drawPolyline(run);
        }
        if (!s.markerAt.empty()) {
            p.setClipping(false);
            p.setRenderHint(QPainter::Antialiasing, true);
            drawMarkers(p, s);
            p.setClipping(true);
        }
    }
    p.setClipping(false);
}

// Axis lines along the plot's left and bottom edges with their tick marks outside.
void drawAxisLines(QPainter& p, const ChartLayout& l, double tick)
{
    const QRectF& plot = l.g.plot;
    for (int id = 0; id < 2; ++id) {
        const AxisLayout& a = l.axes[id];
        if (!a.line) continue;
        p.setPen(a.linePen);
        if (id == chartAxis::X) {
            p.drawLine(plot.bottomLeft(), plot.bottomRight());
            for (double t : a.ticks) p.drawLine(QPointF(t, plot.bottom()), QPointF(t, plot.bottom() + tick));
        } else {
            p.drawLine(plot.topLeft(), plot.bottomLeft());
            for (double t : a.ticks) p.drawLine(QPointF(plot.left() - tick, t), QPointF(plot.left(), t));
        }
    }
}

void drawText(QPainter& p, const QPointF& baseline, double ascent, const QString& text, const LaidOutText& shown)
{
    if (shown.whole)
        p.drawStaticText(baseline - QPointF(0, ascent), shown.text);
    else
        p.drawText(baseline, text);
}

void drawLabels(QPainter& p, const ChartLayout& l)
{
    for (const AxisLayout& a : l.axes) {
        p.setFont(a.labelFont);
        p.setPen(a.labelColor);
        for (const ChartLabel& label : a.labels) drawText(p, label.at, a.labelAscent, label.text, label.shown);
    }
}

void drawTitles(QPainter& p, const ChartLayout& l)
{
    for (int id = 0; id < 2; ++id) {
        const AxisLayout& a = l.axes[id];
        if (a.title.isEmpty()) continue;
        p.setFont(a.titleFont);
        p.setPen(a.titleColor);
        if (id == chartAxis::X) {
            drawText(p, a.titleAt, a.titleAscent, a.title, a.titleShown);
        } else {
            p.save();
            p.translate(a.titleAt);
            p.rotate(-90);
            drawText(p, QPointF(0, 0), a.titleAscent, a.title, a.titleShown);
            p.restore();
        }
    }
    if (!l.title.isEmpty()) {
        p.setFont(l.titleFont);
        p.setPen(Qt::black);
        drawText(p, l.titleAt, l.titleAscent, l.title, l.titleShown);
    }
}

} // namespace

const ChartLayout& ChartWidget::layout(QPainter& painter, const QRectF& rect) const
{
    QPaintDevice* device = painter.device();
    const double dpiX = device ? device->logicalDpiX() : 96;
    const double dpiY = device ? device->logicalDpiY() : 96;
    const bool sameFrame = layout_ && layout_->rect == rect && layout_->dpiX == dpiX && layout_->dpiY == dpiY;
    if (stale_ || !sameFrame) {
        // Only some cells changed since our last layout of this frame: keep the other series.
        const auto [lo, hi] = chart_.changedColumns();
        const bool keep = sameFrame && !allStale_ && chart_.changeResets() == changeResetsSeen_;
        layout_ = computeLayout(chart_, device, rect, keep ? layout_.get() : nullptr,
                                KeptSeries{nullptr, lo, hi, chart_.firstChangedRow()}, layout_.get());
        chart_.forgetChanges();
        changeResetsSeen_ = chart_.changeResets();
        stale_ = allStale_ = false;
        // From here on the next data change must be heard, whoever draws.
        chart_.rearmData(const_cast<ChartWidget*>(this));
    }
    return *layout_;
}

ChartGeometry ChartWidget::geometry(QPainter& painter, const QRectF& rect) const
{
    return layout(painter, rect).g;
}

void ChartWidget::drawChart(QPainter& painter, const QRectF& rect) const
{
    const ChartLayout& l = layout(painter, rect);
    const Units u{dpiOf(painter)};
    painter.save();
    painter.fillRect(rect, l.backdrop);
    painter.fillRect(l.g.plot, Qt::white);
    // Grid lines first, so series and axes lie over them.
    painter.setRenderHint(QPainter::Antialiasing, false);
    drawGrid(painter, l);
    drawSeries(painter, l);
    painter.setRenderHint(QPainter::Antialiasing, false);
    drawAxisLines(painter, l, u.twips(60));
    drawLabels(painter, l);
    drawTitles(painter, l);
    painter.restore();
}

QImage ChartWidget::toImage(QSize size, qreal devicePixelRatio) const
{
    if (size.isEmpty()) size = this->size();
    size = size.expandedTo(QSize(1, 1));
    const qreal dpr = std::max<qreal>(1, devicePixelRatio);
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.setDotsPerMeterX(3780); // 96 dpi
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter p(&image);
    drawChart(p, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

// As sharp as the screen shows it, laid out at the widget's own size.
void ChartWidget::copyToClipboard() const
{
    QtHost::setClipboardImage(toImage(size(), devicePixelRatioF()));
}

void ChartWidget::paintEvent(QPaintEvent*)
{
    ++paintCount_;
    unpainted_ = false;
    sincePaint_.restart();
    QPainter p(this);
    drawChart(p, QRectF(rect()));
}

void ChartWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) emit doubleClicked();
}

void ChartWidget::mousePressEvent(QMouseEvent* event)
{
    emit mousePressed(event->buttons(), event->modifiers(), event->pos());
}

} // namespace tavo
