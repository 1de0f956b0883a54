#pragma once
// Our chart control: a QWidget that paints a tavo::Chart (platform/controls/chart.h) with
// QPainter. Writers change the model only; the widget looks at the model's revision about 30
// times a second and repaints when it changed, so a running analysis never waits for painting.
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <vector>

class QPainter;

namespace tavo {

class Chart;

// One value axis as drawn: its range and where its major ticks fall.
struct AxisRange {
    double minimum = 0;
    double maximum = 1;
    int divisions = 1;       // major divisions between minimum and maximum
    double step = 1;         // distance between ticks
    double firstTick = 0;    // lowest tick (equals minimum unless the range was widened)
    std::vector<double> ticks() const;
};

// Readable automatic range over [lo, hi]: ticks every 1, 2 or 5 times a power of ten, the ends
// on ticks, at most maxDivisions divisions. An empty or single-valued range is widened.
AxisRange autoRange(double lo, double hi, int maxDivisions = 8);
// Fixed range with `divisions` equal divisions; nothing is rounded.
AxisRange fixedRange(double minimum, double maximum, int divisions);

// Where the chart lands inside a drawing rectangle; in the painter's units.
struct ChartGeometry {
    QRectF plot;   // the area inside the axes
    AxisRange x;
    AxisRange y;
    QPointF map(double vx, double vy) const;
};

class ChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit ChartWidget(Chart& chart, QWidget* parent = nullptr);
    ~ChartWidget() override;

    Chart& chart() { return chart_; }
    const Chart& chart() const { return chart_; }

    // Draws the whole chart into `rect` on any paint device (widget, image, printer page). Pens,
    // markers and fonts keep their physical size on that device, so a printed page is as
    // readable as the screen.
    void drawChart(QPainter& painter, const QRectF& rect) const;
    // Layout that drawChart would use for `rect` on a device of `dpi` dots per inch.
    ChartGeometry geometry(const QRectF& rect, double dpi) const;
    // The chart as a picture of `size` device-independent pixels (the widget's size when empty).
    QImage toImage(QSize size = QSize()) const;
    // The chart onto the clipboard as a picture (the main window's Copy).
    void copyToClipboard() const;

    // Repaint interval while the data change.
    static constexpr int kRefreshMs = 33;

signals:
    void doubleClicked();
    // A button press, with every button held at that moment.
    void mousePressed(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void poll();

    Chart& chart_;
    QTimer timer_;
    uint64_t paintedRevision_ = ~uint64_t(0);
};

} // namespace tavo
