#pragma once
// The grid control on screen: a QTableView over a FlexGrid model. The fixed rows and columns
// are the view's headers, so they stay in place while the rest scrolls; the current cell, the
// selection block, colours, alignment and sizes (twips) all come from the model. Keyboard and
// mouse events reach the window in the control's own terms through the callbacks below.
#include "platform/controls/flexgrid.h"

#include <QTableView>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

class QKeyEvent;
class QPainter;
class QFontMetricsF;

namespace tavo {

// Key codes, shift bits and mouse buttons as the runtime numbers them.
namespace vbKey {
constexpr int Back = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Menu = 18;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int F1 = 112;
constexpr int F2 = 113;
} // namespace vbKey
namespace vbShift {
constexpr int Shift = 1;
constexpr int Ctrl = 2;
constexpr int Alt = 4;
} // namespace vbShift
namespace vbButton {
constexpr int Left = 1;
constexpr int Right = 2;
constexpr int Middle = 4;
} // namespace vbButton

// The runtime's key code of a Qt key (0 for keys it has none for) and shift state.
int vbKeyCode(int qtKey);
int vbShiftState(Qt::KeyboardModifiers modifiers);
// The character code a key types (Enter 13, Backspace 8, Escape 27), 0 for none (Tab, arrows).
int vbKeyAscii(const QKeyEvent& e);

class FlexGridTableModel;

class FlexGridView : public QTableView, private FlexGridObserver {
    Q_OBJECT
public:
    // A view over its own grid model.
    explicit FlexGridView(QWidget* parent = nullptr);
    // A view over a model that outlives the view.
    explicit FlexGridView(FlexGrid& grid, QWidget* parent = nullptr);
    ~FlexGridView() override;

    FlexGrid& grid() { return *grid_; }
    const FlexGrid& grid() const { return *grid_; }

    // Events of the control. KeyDown comes first and may set keyCode to 0 to stop the grid's own
    // handling of the key (arrows, page keys, Home, End); KeyPress follows for keys that type a
    // character (Enter 13, Backspace 8, Escape 27 included) and may set it to 0 as well.
    std::function<void(int& keyCode, int shift)> KeyDown;
    std::function<void(int& keyAscii)> KeyPress;
    // Button (vbButton), shift state, position in twips from the grid's top left corner.
    std::function<void(int button, int shift, double x, double y)> MouseDown;
    std::function<void(int button, int shift, double x, double y)> MouseUp;
    std::function<void()> Click;
    std::function<void()> DblClick;
    std::function<void()> Scroll;       // TopRow or LeftCol changed by the user
    std::function<void()> RowColChange; // the current cell changed
    std::function<void()> SelChange;    // the selection changed

    // The control's own geometry, in twips.
    double Width() const;
    double Height() const;
    // Position of a row's top (a column's left) edge from the grid's top (left) edge, for the
    // rows shown at TopRow; a scrolled-away row gives its position as if above the top.
    double RowPos(int row) const;
    double ColPos(int col) const;
    // The same were the rows shown from `topRow` (the columns from `leftCol`).
    double RowPos(int row, int topRow) const;
    double ColPos(int col, int leftCol) const;
    // True when the row (column) is shown whole on screen.
    bool RowIsVisible(int row) const;
    bool ColIsVisible(int col) const;

    // The current cell's box in twips from the grid's top left corner, as the in-cell editors
    // are placed; 0 when the cell is not on screen.
    double CellLeft() const;
    double CellTop() const;
    double CellWidth() const;
    double CellHeight() const;
    // A cell's box in this widget's pixels (fixed cells included); empty when not on screen.
    QRect cellRect(int row, int col) const;

    // Size of the grid's picture in twips: the fixed rows and columns and every shown row and
    // column from TopRow and LeftCol on.
    double pictureWidth() const;
    double pictureHeight() const;
    // What a cell of `width` shows of its text: all of it when it fits. A number that does not
    // fit keeps its magnitude with fewer digits ("-1.448E-04", "0.00173"), or shows "#" marks
    // where not even one digit and its exponent fit; other text ends in an elision mark ("…").
    // The cell itself, its tool tip and a copy keep the whole text.
    static QString shownText(const QString& text, const QFontMetricsF& metrics, double width);
    // Paints the picture with its top left corner at the painter's origin, one unit = one twip,
    // leaving out what lies beyond `limitWidth` x `limitHeight` twips.
    void paintPicture(QPainter& painter, double limitWidth, double limitHeight) const;

    // The text of a fixed cell, as the headers and the corner show it.
    QString fixedText(int row, int col) const;

    // Rows appended while the view is shown reach the screen together, at most a tenth of a
    // second later, so a table growing one row per step is laid out a few times a second and
    // not once per row. This shows them now.
    void flushRows();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    // FlexGridObserver
    void cellsChanged(int row1, int col1, int row2, int col2) override;
    void rowsInserted(int first, int count) override;
    void rowsRemoved(int first, int count) override;
    void colsInserted(int first, int count) override;
    void colsRemoved(int first, int count) override;
    void fixedChanged() override;
    void colLayoutChanged(int col) override;
    void rowLayoutChanged(int row) override;
    void selectionChanged() override;
    void scrollChanged() override;
    void redrawChanged(bool on) override;
    void scrollBarsChanged() override;

    void init();
    void syncColumns();
    void syncRows();
    void syncColumn(int col);
    void syncRow(int row);
    void syncHeaders();
    void syncScroll();
    void syncCurrent();
    void syncScrollBars();
    void readScroll();
    void moveCursor(int key, int shift);
    void ensureShown(int row, int col);
    void cellAt(QObject* area, const QPoint& pos, int& row, int& col) const;
    void pressCell(int row, int col, Qt::KeyboardModifiers mods);
    void fireMouse(const std::function<void(int, int, double, double)>& f, QMouseEvent* e, QObject* area);

    void postFlush();
    void flushCells();

    // The rows shown whole at a scroll position (RowIsVisible), while the row sizes stay.
    struct VisibleRows {
        int top = -1;
        double client = -1;
        unsigned long long geometry = 0;
        int rows = -1;
        int last = -1;       // the last row shown whole
        double sum = 0;      // the heights of the fixed rows and of TopRow .. last
        bool ranOut = false; // the rows ended before the view did
    };
    mutable VisibleRows visibleRows_;
    unsigned long long rowGeometry_ = 0; // counts changes of row sizes, fixed rows, rows moved
    bool cellsDirty_ = false; // cells changed since the last flush
    bool currentMoved_ = false; // the current cell or the selection moved since then
    unsigned long long writtenSeen_ = 0; // the grid's count of forgotten parts after our last flush
    bool flushPosted_ = false;
    bool redrawPending_ = false; // Redraw switched since the last flush
    bool updatesOff_ = false;    // painting held back while Redraw is off

    std::unique_ptr<FlexGrid> own_;
    FlexGrid* grid_;
    FlexGridTableModel* model_ = nullptr;
    QWidget* corner_ = nullptr;
    QTimer flushTimer_;
    int pending_ = 0; // rows appended to the grid and not yet to the table model
    bool syncing_ = false;
    bool layoutPending_ = false;
    bool scrollPending_ = false;
    bool dragging_ = false;
    int lastRow_ = -1;
    int lastCol_ = -1;
};

} // namespace tavo
