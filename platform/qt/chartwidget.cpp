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
        widths_ = &cache[font.key() + QLatin1Char('/') + QString::number(device ? device->logicalDpiY() : 0)];
        if (widths_->size() > 4096) widths_->clear();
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
        update();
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

ChartGeometry ChartWidget::geometry(QPainter& painter, const QRectF& rect) const
{
    const Units u{dpiOf(painter)};
    const ChartAxisStyle& ax = chart_.axis(chartAxis::X);
    const ChartAxisStyle& ay = chart_.axis(chartAxis::Y);
    const QFontMetricsF xTitle(makeFont(ax.titleFont, painter.device()));
    const QFontMetricsF yTitle(makeFont(ay.titleFont, painter.device()));
    const QFont xLabelFont = makeFont(ax.labelFont, painter.device());
    const QFont yLabelFont = makeFont(ay.labelFont, painter.device());
    const QFontMetricsF xLabel(xLabelFont);
    const QFontMetricsF yLabel(yLabelFont);
    const TextWidths xWidth(xLabelFont, painter.device());
    const TextWidths yWidth(yLabelFont, painter.device());
    const double pad = u.twips(90);
    const double tick = u.twips(60);

    // Each scale looks at every point: read them once.
    const ChartValueScale scaleX = chart_.drawnScale(chartAxis::X);
    const ChartValueScale scaleY = chart_.drawnScale(chartAxis::Y);
    ChartGeometry g;
    g.x = rangeFrom(scaleX);
    g.y = rangeFrom(scaleY);

    auto widest = [](const AxisRange& r, const TextWidths& width) {
        double w = 0;
        for (double v : r.ticks()) w = std::max(w, width(tickLabel(v, r.step)));
        return w;
    };

    double top = pad + yLabel.height() / 2;
    if (!chart_.TitleText().empty()) top += xTitle.height() + pad;
    const double bottom = pad + (ax.title.empty() ? 0 : xTitle.height() + pad / 2) +
                          xLabel.height() + tick;
    const double leftFixed = pad + (ay.title.empty() ? 0 : yTitle.height() + pad / 2) + tick +
                             pad / 2;

    // Uniform axes change the Y labels, which change the plot's width: two rounds settle it.
    double yLabelWidth = widest(g.y, yWidth);
    for (int round = 0; round < 2; ++round) {
        const double left = leftFixed + yLabelWidth;
        const double right = pad + std::max(widest(g.x, xWidth) / 2, pad);
        g.plot = QRectF(rect.left() + left, rect.top() + top,
                        std::max(1.0, rect.width() - left - right),
                        std::max(1.0, rect.height() - top - bottom));
        g.x = rangeFrom(scaleX);
        g.y = rangeFrom(scaleY);
        if (chart_.UniformAxis()) {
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

void ChartWidget::drawChart(QPainter& painter, const QRectF& rect) const
{
    painter.save();
    const Units u{dpiOf(painter)};
    const QColor grey(128, 128, 128);
    painter.fillRect(rect, qcolor(chart_.backdropColor(), Qt::white));
    const ChartGeometry g = geometry(painter, rect);
    painter.fillRect(g.plot, Qt::white);

    const ChartAxisStyle* axes[2] = {&chart_.axis(chartAxis::X), &chart_.axis(chartAxis::Y)};
    const AxisRange* ranges[2] = {&g.x, &g.y};
    const double tick = u.twips(60);
    const double pad = u.twips(90);

    // Grid lines first, so series and axes lie over them.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int id = 0; id < 2; ++id) {
        const ChartPen& gp = axes[id]->gridPen;
        if (gp.style == penStyle::Null) continue;
        painter.setPen(makePen(gp, grey, u));
        for (double v : ranges[id]->ticks()) {
            if (id == chartAxis::X) {
                const double sx = g.map(v, 0).x();
                painter.drawLine(QPointF(sx, g.plot.top()), QPointF(sx, g.plot.bottom()));
            } else {
                const double sy = g.map(0, v).y();
                painter.drawLine(QPointF(g.plot.left(), sy), QPointF(g.plot.right(), sy));
            }
        }
    }

    // Series, clipped to the plot. Runs of points break at every empty cell.
    painter.save();
    painter.setClipRect(g.plot.adjusted(-1, -1, 1, 1));
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF clip = g.plot.adjusted(-u.twips(300), -u.twips(300), u.twips(300), u.twips(300));
    const int rows = chart_.RowCount();
    const int cols = chart_.ColumnCount();
    // Most segments lie wholly inside: they need no clipping.
    const double inLeft = clip.left(), inRight = clip.right(), inTop = clip.top(), inBottom = clip.bottom();
    auto inside = [&](const QPointF& p) {
        return p.x() >= inLeft && p.x() <= inRight && p.y() >= inTop && p.y() <= inBottom;
    };
    for (int xc = 1; xc < cols; xc += 2) {
        const ChartSeries& s = chart_.series(xc);
        const QColor color = autoSeriesColor(xc);
        if (s.showLine && s.pen.style != penStyle::Null) {
            painter.setPen(makePen(s.pen, color, u));
            QPolygonF line;
            QPointF prev;
            bool havePrev = false;
            bool open = false; // the polyline goes on from prev
            auto flush = [&] {
                if (line.size() > 1) painter.drawPolyline(line);
                line.clear();
            };
            for (int r = 1; r <= rows; ++r) {
                const double* row = chart_.rawRow(r);
                const double vx = row[xc - 1], vy = row[xc];
                if (std::isnan(vx) || std::isnan(vy)) {
                    flush();
                    havePrev = open = false;
                    continue;
                }
                const QPointF pt = g.map(vx, vy);
                if (havePrev) {
                    QPointF a = prev, b = pt;
                    if ((inside(a) && inside(b)) || clipSegment(a, b, clip)) {
                        if (!open || a != prev) {
                            flush();
                            line << a;
                        }
                        // Points within half a pixel of the last one drawn add nothing to the picture.
                        const QPointF d = b - line.back();
                        if (b != pt || std::abs(d.x()) + std::abs(d.y()) >= 0.5) line << b;
                        open = b == pt;
                    } else {
                        flush();
                        open = false;
                    }
                }
                prev = pt;
                havePrev = true;
            }
            flush();
        }
        const ChartMarker& m = s.marker;
        if (m.visible && m.style != markerStyle::Null) {
            QPen pen = makePen(m.pen, qcolor(m.fillColor, color), u);
            // The outline lies inside the marker's size, so a marker twice as large covers
            // four times the area.
            const double outer = u.twips(m.size);
            const double size = std::max(1.0, outer - (pen.style() == Qt::NoPen ? 0 : pen.widthF()));
            pen.setCapStyle(Qt::SquareCap);
            pen.setJoinStyle(Qt::MiterJoin);
            painter.setPen(pen);
            painter.setBrush(qcolor(m.fillColor, color));
            // Markers on the plot's edge are drawn whole; beyond it they are left out.
            painter.setClipping(false);
            const QRectF visible = g.plot.adjusted(-0.5, -0.5, 0.5, 0.5);
            for (int r = 1; r <= rows; ++r) {
                const double* row = chart_.rawRow(r);
                if (std::isnan(row[xc - 1]) || std::isnan(row[xc])) continue;
                const QPointF pt = g.map(row[xc - 1], row[xc]);
                if (visible.contains(pt)) drawMarker(painter, m.style, pt, size);
            }
            painter.setBrush(Qt::NoBrush);
            painter.setClipRect(g.plot.adjusted(-1, -1, 1, 1));
        }
    }
    painter.restore();

    // Axis lines along the plot's left and bottom edges, tick marks and labels outside them.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int id = 0; id < 2; ++id) {
        const ChartAxisStyle& a = *axes[id];
        const AxisRange& r = *ranges[id];
        const bool isX = id == chartAxis::X;
        if (a.axisPen.style != penStyle::Null) {
            painter.setPen(makePen(a.axisPen, Qt::black, u));
            if (isX) {
                painter.drawLine(g.plot.bottomLeft(), g.plot.bottomRight());
            } else {
                painter.drawLine(g.plot.topLeft(), g.plot.bottomLeft());
            }
            for (double v : r.ticks()) {
                const QPointF p = g.map(isX ? v : r.minimum, isX ? 0 : v);
                if (isX)
                    painter.drawLine(QPointF(p.x(), g.plot.bottom()),
                                     QPointF(p.x(), g.plot.bottom() + tick));
                else
                    painter.drawLine(QPointF(g.plot.left() - tick, p.y()),
                                     QPointF(g.plot.left(), p.y()));
            }
        }
        const QFont labelFont = makeFont(a.labelFont, painter.device());
        const QFontMetricsF fm(labelFont);
        const TextWidths width(labelFont, painter.device());
        painter.setFont(labelFont);
        painter.setPen(qcolor(a.labelFont.color, Qt::black));
        const std::vector<double> ticks = r.ticks();
        // Labels that would run into each other are thinned to every n-th tick.
        double spacing = 0;
        if (ticks.size() > 1) {
            spacing = isX ? std::abs(g.map(ticks[1], 0).x() - g.map(ticks[0], 0).x())
                          : std::abs(g.map(0, ticks[1]).y() - g.map(0, ticks[0]).y());
        }
        double need = 1.25 * fm.height();
        if (isX) {
            need = 0;
            for (double v : ticks) need = std::max(need, width(tickLabel(v, r.step)));
            need += pad;
        }
        const int every = spacing > 0 ? std::max(1, static_cast<int>(std::ceil(need / spacing))) : 1;
        // Thinned labels fall on multiples of the wider step, so that 0 keeps its label.
        std::size_t first = 0;
        for (std::size_t i = 0; every > 1 && i < std::min<std::size_t>(every, ticks.size()); ++i) {
            const double k = ticks[i] / r.step;
            if (std::abs(k) < 1e15 && std::abs(k - std::round(k)) < 1e-6 &&
                std::llround(k) % every == 0) {
                first = i;
                break;
            }
        }
        for (std::size_t i = first; i < ticks.size(); i += static_cast<std::size_t>(every)) {
            const QString text = tickLabel(ticks[i], r.step);
            const double w = width(text);
            if (isX) {
                const double sx = g.map(ticks[i], 0).x();
                painter.drawText(QPointF(sx - w / 2, g.plot.bottom() + tick + fm.ascent()), text);
            } else {
                const double sy = g.map(0, ticks[i]).y();
                painter.drawText(QPointF(g.plot.left() - tick - pad / 2 - w,
                                         sy - fm.height() / 2 + fm.ascent()),
                                 text);
            }
        }
        if (!a.title.empty()) {
            const QFont titleFont = makeFont(a.titleFont, painter.device());
            const QFontMetricsF tm(titleFont);
            const QString title = toQString(a.title);
            painter.setFont(titleFont);
            painter.setPen(qcolor(a.titleFont.color, Qt::black));
            const double tw = tm.horizontalAdvance(title);
            if (isX) {
                painter.drawText(QPointF(g.plot.center().x() - tw / 2,
                                         rect.bottom() - pad - tm.descent()),
                                 title);
            } else {
                painter.save();
                painter.translate(rect.left() + pad + tm.ascent(), g.plot.center().y() + tw / 2);
                painter.rotate(-90);
                painter.drawText(QPointF(0, 0), title);
                painter.restore();
            }
        }
    }
    if (!chart_.TitleText().empty()) {
        const QFont f = makeFont(axes[0]->titleFont, painter.device());
        const QFontMetricsF fm(f);
        const QString t = toQString(chart_.TitleText());
        painter.setFont(f);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(rect.center().x() - fm.horizontalAdvance(t) / 2,
                                 rect.top() + pad + fm.ascent()),
                         t);
    }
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
