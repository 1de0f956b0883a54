#pragma once
// Our chart control: a QWidget that paints a tavo::Chart (platform/controls/chart.h) with
// QPainter. Writers change the model only; the widget hears of it and repaints at most about
// 30 times a second, so a running analysis never waits for painting.
#include "platform/controls/chart.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

class QPainter;

namespace tavo {

// One value axis as drawn: its range and where its major ticks fall.
struct AxisRange {
    double minimum = 0;
    double maximum = 1;
    double step = 1;      // distance between ticks
    double firstTick = 0; // lowest tick; equals minimum unless uniform axes widened the range
    std::vector<double> ticks() const;
};

// Where the chart lands inside a drawing rectangle, in the painter's units.
struct ChartGeometry {
    QRectF plot; // the area inside the axes
    AxisRange x;
    AxisRange y;
    // Inline: painting maps every point.
    QPointF map(double vx, double vy) const
    {
        const double sx = plot.left() + (vx - x.minimum) / (x.maximum - x.minimum) * plot.width();
        const double sy = plot.bottom() - (vy - y.minimum) / (y.maximum - y.minimum) * plot.height();
        return {sx, sy};
    }
};

struct ChartLayout; // what one paint draws, worked out by the geometry pass

class ChartWidget : public QWidget, private ChartObserver {
    Q_OBJECT
public:
    explicit ChartWidget(Chart& chart, QWidget* parent = nullptr);
    ~ChartWidget() override;

    Chart& chart() { return chart_; }
    const Chart& chart() const { return chart_; }

    // Draws the whole chart into `rect` on any paint device (widget, image, printer page). Pens,
    // markers and fonts keep their physical size on that device. The layout is worked out once
    // per change of the chart, rectangle or device resolution; a repaint only draws it.
    void drawChart(QPainter& painter, const QRectF& rect) const;
    // The layout drawChart uses for `rect` on `painter`'s device.
    ChartGeometry geometry(QPainter& painter, const QRectF& rect) const;
    // The chart as a picture laid out at `size` (the widget's size when empty), 96 dpi, with
    // `devicePixelRatio` device pixels per pixel.
    QImage toImage(QSize size = QSize(), qreal devicePixelRatio = 1) const;
    // The chart onto the clipboard as a picture (the main window's Copy).
    void copyToClipboard() const;

    // Shortest time between two repaints while the data change.
    static constexpr int kRefreshMs = 33;
    // Paint events so far (tests watch the throttle with it).
    int paintCount() const { return paintCount_; }

signals:
    void doubleClicked();
    // A button press, with every button held at that moment.
    void mousePressed(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void dataChanged(int, int, int, int) override { changed(); }
    // Rows added at the end hold no point yet: nothing to draw until they are written.
    void sizeChanged(int oldRows, int oldCols) override
    {
        if (oldCols != chart_.ColumnCount() || oldRows > chart_.RowCount()) changed(true);
    }
    void styleChanged() override { changed(true); }
    // `everything`: not only cell values changed, so no series layout can be kept.
    void changed(bool everything = false)
    {
        stale_ = true;
        if (everything) allStale_ = true;
        unpainted_ = true;
        scheduleRepaint();
    }
    const ChartLayout& layout(QPainter& painter, const QRectF& rect) const;
    // Every point written notifies: the first since the last repaint starts the timer, the
    // rest only find it started.
    void scheduleRepaint()
    {
        if (!scheduled_) startRepaintTimer();
    }
    void startRepaintTimer();

    Chart& chart_;
    QTimer timer_;
    QElapsedTimer sincePaint_;
    int paintCount_ = 0;
    bool scheduled_ = false;
    mutable bool stale_ = true; // the layout no longer matches the chart
    mutable bool allStale_ = true; // ... and more than cell values changed
    mutable unsigned long long changeResetsSeen_ = 0; // the chart's count after our last reset
    bool unpainted_ = true;     // changes the widget has not painted yet
    mutable std::unique_ptr<ChartLayout> layout_;
};

} // namespace tavo
