/*
 * Paints the wizard's shape icons and dimension drawings from one set of outlines kept in a unit
 * box. outline() picks the path for a shape; shapeIcon() fits it into a square pixmap, while
 * paintEvent() stretches it to the widget and adds the lettered lines. The end points of those
 * lines are written as unit-box numbers that repeat the outline's own corners, so a changed
 * outline needs its dimension lines changed with it. Whole and hole drawings share the same box,
 * which is what makes them line up when one lies over the other.
 */
#include "ui/wizard/drawings.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace wizard {

namespace {

// Outlines in a unit box (0..1 across, 0..1 down), shared by the icons and the drawings.
QPainterPath trapezoid(double top, double bottom, double x0, double x1, double y0, double y1)
{
    // `top` and `bottom` are edge widths centred between x0 and x1. The whole, with widths 0.52
    // and 0.42 and x from 0.26 to 0.78, has its middle at 0.52, so its top edge runs from 0.26 to
    // 0.78 and its bottom edge from 0.31 to 0.73.
    const double mid = (x0 + x1) / 2;
    QPainterPath p;
    p.moveTo(mid - top / 2, y0);
    p.lineTo(mid + top / 2, y0);
    p.lineTo(mid + bottom / 2, y1);
    p.lineTo(mid - bottom / 2, y1);
    p.closeSubpath();
    return p;
}

struct IShape {
    double x0, x1;          // top flange
    double web0, web1;      // web
    double b0, b1;          // bottom flange
    double y0, y1, y2, y3;  // top, top flange bottom, web bottom, bottom
};

// All three pairs of x values are centred on 0.52, the same axis as the other shapes, and the y
// values must rise from y0 to y3 for the outline not to cross itself.
constexpr IShape kI{0.26, 0.78, 0.46, 0.58, 0.3, 0.74, 0.2, 0.32, 0.73, 0.85};

// Walks the twelve corners clockwise from the top left one.
QPainterPath iSection(const IShape& s)
{
    QPainterPath p;
    p.moveTo(s.x0, s.y0);
    p.lineTo(s.x1, s.y0);
    p.lineTo(s.x1, s.y1);
    p.lineTo(s.web1, s.y1);
    p.lineTo(s.web1, s.y2);
    p.lineTo(s.b1, s.y2);
    p.lineTo(s.b1, s.y3);
    p.lineTo(s.b0, s.y3);
    p.lineTo(s.b0, s.y2);
    p.lineTo(s.web0, s.y2);
    p.lineTo(s.web0, s.y1);
    p.lineTo(s.x0, s.y1);
    p.closeSubpath();
    return p;
}

QPainterPath outline(int shape, bool hole)
{
    // Any hole shape other than 0 gets the ellipse here, so the caller has to sort out the "None"
    // hole first, as paintEvent() does.
    if (hole) {
        if (shape == 0) return trapezoid(0.16, 0.22, 0.26, 0.78, 0.4, 0.62);
        QPainterPath p;
        p.addEllipse(QRectF(0.42, 0.4, 0.2, 0.22)); // centred like the whole
        return p;
    }
    switch (shape) {
    case 0: return trapezoid(0.52, 0.42, 0.26, 0.78, 0.2, 0.85);
    case 1: {
        QPainterPath p;
        p.addEllipse(QRectF(0.26, 0.2, 0.52, 0.65));
        return p;
    }
    default: return iSection(kI);
    }
}

// A dimension line with an arrowhead at each end and its letter beside the middle.
void dimension(QPainter& g, QPointF a, QPointF b, const QString& letter, QPointF labelOffset, double along = 0.5)
{
    g.drawLine(a, b);
    const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
    // Two equal points have no direction, and dividing by their distance would give no usable
    // arrowheads; then only the line and the letter are drawn.
    if (len > 0) {
        const QPointF u((b.x() - a.x()) / len, (b.y() - a.y()) / len);
        const QPointF n(-u.y(), u.x());
        // Heads are 5 pixels long, but at most a third of the line so that the two never meet: a
        // line of 12 pixels gets heads of 4 with 4 left between them.
        const double s = std::min(5.0, len / 3);
        for (auto [tip, dir] : {std::pair{a, u}, std::pair{b, -u}}) {
            QPolygonF head;
            head << tip << tip + dir * s + n * (s / 2.2) << tip + dir * s - n * (s / 2.2);
            g.drawPolygon(head);
        }
    }
    // `along` slides the letter from a (0) towards b (1) before the pixel offset is added.
    const QPointF mid = a + (b - a) * along + labelOffset;
    const QFontMetricsF fm(g.font());
    const QRectF box(mid.x() - fm.horizontalAdvance(letter) / 2, mid.y() - fm.height() / 2,
                     fm.horizontalAdvance(letter), fm.height());
    g.drawText(box, Qt::AlignCenter, letter);
}

} // namespace

QIcon shapeIcon(int shape, bool hole, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter g(&pm);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor c = hole ? kHoleColor : kWholeColor;
    QColor fill = c;
    fill.setAlpha(60);
    g.setPen(QPen(c, std::max(1.5, size / 22.0)));
    g.setBrush(fill);
    // The icon shows the plain shape, fitted into the button with a margin.
    const QPainterPath p = outline(shape, false);
    const QRectF r = p.boundingRect();
    const double m = 0.12;
    // The steps act on a point in reverse order: the shape moves to the origin, is scaled, then is
    // shifted by the margin. At size 48 the margin is 5.76 pixels and the shape fills 36.48 both
    // ways, so proportions are not kept.
    QTransform fit;
    fit.translate(m * size, m * size);
    fit.scale((1 - 2 * m) * size / r.width(), (1 - 2 * m) * size / r.height());
    fit.translate(-r.left(), -r.top());
    g.drawPath(fit.map(p));
    return QIcon(pm);
}

DimensionDrawing::DimensionDrawing(int shape, bool hole, QWidget* parent)
    : QWidget(parent), shape_(shape), hole_(hole)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void DimensionDrawing::paintEvent(QPaintEvent*)
{
    if (hole_ && shape_ != 0 && shape_ != 1)
        return; // the "None" hole has no picture
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const double w = width(), h = height();
    const auto at = [w, h](double x, double y) { return QPointF(x * w, y * h); };
    const QColor c = hole_ ? kHoleColor : kWholeColor;
    QFont f = font();
    f.setBold(true);
    g.setFont(f);

    QPen thick(c, 1.6);
    QPen thin(c, 1);
    QPen dashed(c, 1, Qt::DashLine);
    QColor fill = c;
    fill.setAlpha(hole_ ? 0 : 28);

    const QPainterPath unit = outline(shape_, hole_);
    // The path is scaled instead of the painter, so pen widths and text keep their pixel sizes.
    const QPainterPath path = QTransform::fromScale(w, h).map(unit);
    g.setPen(thick);
    // A hole is filled with opaque white to cover the tint of the whole drawing beneath it.
    g.setBrush(hole_ ? QBrush(Qt::white) : QBrush(fill));
    g.drawPath(path);

    g.setBrush(c);
    // Multiplying by w again below gives pixels: lx * w * 0.55 is 7.7 pixels at any width from 1
    // up.
    const double lx = 14.0 / std::max(1.0, w); // label offset in unit box
    const double ly = 9.0 / std::max(1.0, h);
    if (!hole_) {
        // The datum from which both top depths are measured.
        g.setPen(dashed);
        g.drawLine(at(0.02, 0.05), at(0.98, 0.05));
        g.setPen(thin);
        dimension(g, at(0.05, 0.05), at(0.05, 0.2), "P", QPointF(lx * w * 0.55, 0));
        g.setPen(QPen(c, 1, Qt::DotLine));
        g.drawLine(at(0.03, 0.2), at(0.26, 0.2));
        g.setPen(thin);
        switch (shape_) {
        case 0:
            dimension(g, at(0.26, 0.13), at(0.78, 0.13), "A", QPointF(0, -ly * h * 0.7));
            dimension(g, at(0.31, 0.92), at(0.73, 0.92), "B", QPointF(0, ly * h * 0.75));
            dimension(g, at(0.86, 0.2), at(0.86, 0.85), "C", QPointF(lx * w * 0.55, 0));
            break;
        case 1:
            dimension(g, at(0.26, 0.13), at(0.78, 0.13), "A", QPointF(0, -ly * h * 0.7));
            dimension(g, at(0.86, 0.2), at(0.86, 0.85), "C", QPointF(lx * w * 0.55, 0));
            break;
        default:
            dimension(g, at(kI.x0, 0.13), at(kI.x1, 0.13), "A", QPointF(0, -ly * h * 0.7));
            dimension(g, at(kI.web0, 0.52), at(kI.web1, 0.52), "B", QPointF(-lx * w * 1.2, 0));
            dimension(g, at(kI.b0, 0.92), at(kI.b1, 0.92), "C", QPointF(0, ly * h * 0.75));
            dimension(g, at(0.86, kI.y0), at(0.86, kI.y1), "D", QPointF(lx * w * 0.55, 0));
            dimension(g, at(0.86, kI.y1), at(0.86, kI.y2), "E", QPointF(lx * w * 0.55, 0));
            dimension(g, at(0.86, kI.y2), at(0.86, kI.y3), "F", QPointF(lx * w * 0.55, 0));
            break;
        }
        return;
    }
    g.setPen(thin);
    const QRectF r = unit.boundingRect();
    // The trapezoid hole's bounding box is as wide as its bottom edge, 0.41 to 0.63, so the "a"
    // line is pulled in by 0.035 at each end to lie near the top edge, 0.44 to 0.6.
    dimension(g, at(r.left() + (shape_ == 0 ? 0.035 : 0), r.top() + 0.05),
              at(r.right() - (shape_ == 0 ? 0.035 : 0), r.top() + 0.05), "a", QPointF(0, ly * h * 0.75));
    if (shape_ == 0)
        dimension(g, at(r.left(), r.bottom() + 0.045), at(r.right(), r.bottom() + 0.045), "b",
                  QPointF(0, ly * h * 0.75));
    dimension(g, at(r.right() + 0.035, r.top()), at(r.right() + 0.035, r.bottom()), "c",
              QPointF(lx * w * 0.5, 0));
    // The hole's top depth is measured from the datum too, not from the whole's top.
    dimension(g, at(0.16, 0.05), at(0.16, r.top()), "p", QPointF(lx * w * 0.5, 0), 0.72);
    g.setPen(QPen(c, 1, Qt::DotLine));
    // The dotted line ends where the hole's top is: near the left corner of a trapezoid, at the
    // middle of an ellipse.
    g.drawLine(at(0.14, r.top()), at(r.left() + (shape_ == 0 ? 0.035 : r.width() / 2), r.top()));
}

} // namespace wizard
