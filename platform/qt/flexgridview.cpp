/*
 * Shows a FlexGrid in a Qt table view and turns mouse, keyboard and scroll input back into calls
 * on that grid. The grid holds the cells, sizes, selection and scroll position; a table model
 * reads them on demand, while the two headers and the corner button draw the fixed rows and
 * columns. Changes in the grid arrive as observer calls: sizes go to the headers, repaints are
 * gathered into one queued flush, and rows appended to a visible view wait up to 100 ms. The table
 * model can therefore count fewer rows than the grid, so code that needs a late row calls
 * flushRows first. While syncing_ is set, a change passed from one side to the other is not echoed
 * back.
 */
#include "platform/qt/flexgridview.h"

#include "platform/core/numtext.h"
#include "platform/qt/qtext.h"
#include "platform/qt/styles.h"
#include "platform/qt/twips.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractTableModel>
#include <QCache>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace tavo {

// Digits and letters are mapped by their distance from the first of their range: Key_5 gives 48 +
// 5 = 53 and Key_C gives 65 + 2 = 67, whatever the state of Shift. A key without a code gives 0,
// and keyPressEvent then neither fires KeyDown nor moves the cursor.
int vbKeyCode(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 48 + (key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 65 + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return vbKey::F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return vbKey::Back;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own. It shares Tab's code here, and keyPressEvent adds
    // the Shift flag.
    case Qt::Key_Backtab: return vbKey::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbKey::Return;
    case Qt::Key_Shift: return vbKey::Shift;
    case Qt::Key_Control: return vbKey::Control;
    case Qt::Key_Alt: return vbKey::Menu;
    case Qt::Key_Escape: return vbKey::Escape;
    case Qt::Key_Space: return vbKey::Space;
    case Qt::Key_PageUp: return vbKey::PageUp;
    case Qt::Key_PageDown: return vbKey::PageDown;
    case Qt::Key_End: return vbKey::End;
    case Qt::Key_Home: return vbKey::Home;
    case Qt::Key_Left: return vbKey::Left;
    case Qt::Key_Up: return vbKey::Up;
    case Qt::Key_Right: return vbKey::Right;
    case Qt::Key_Down: return vbKey::Down;
    case Qt::Key_Insert: return vbKey::Insert;
    case Qt::Key_Delete: return vbKey::Delete;
    default: return 0;
    }
}

// The character code for KeyPress, or 0 when the key types none; keyPressEvent does not fire
// KeyPress on 0. Tab is among those, so it is seen through KeyDown alone.
int vbKeyAscii(const QKeyEvent& e)
{
    switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0;
    default:
        // A text of 0x7F, the delete character, counts as no character. Of a longer text the first
        // UTF-16 unit is taken, so "é" gives 233.
        if (!e.text().isEmpty() && e.text()[0] != QChar(0x7F))
            return e.text()[0].unicode();
    }
    return 0;
}

// The flags are or-ed together, so Shift+Ctrl gives both bits; other modifiers such as Meta leave
// no trace.
int vbShiftState(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? vbShift::Shift : 0) | (m & Qt::ControlModifier ? vbShift::Ctrl : 0) |
           (m & Qt::AltModifier ? vbShift::Alt : 0);
}

namespace {

// The text matters just for codes outside the nine listed: a number then goes to the right and
// anything else to the left, both centred vertically.
Qt::Alignment alignmentOf(int code, const std::string& text)
{
    switch (code) {
    case flexAlign::LeftTop: return Qt::AlignLeft | Qt::AlignTop;
    case flexAlign::LeftCenter: return Qt::AlignLeft | Qt::AlignVCenter;
    case flexAlign::LeftBottom: return Qt::AlignLeft | Qt::AlignBottom;
    case flexAlign::CenterTop: return Qt::AlignHCenter | Qt::AlignTop;
    case flexAlign::CenterCenter: return Qt::AlignCenter;
    case flexAlign::CenterBottom: return Qt::AlignHCenter | Qt::AlignBottom;
    case flexAlign::RightTop: return Qt::AlignRight | Qt::AlignTop;
    case flexAlign::RightCenter: return Qt::AlignRight | Qt::AlignVCenter;
    case flexAlign::RightBottom: return Qt::AlignRight | Qt::AlignBottom;
    default: return (isNumeric(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
}

QColor qcolor(Color c) { return QColor(c.red, c.green, c.blue); }

// As in the cells, a fixed cell's text wider than the cell shows its beginning, whatever the
// alignment.
Qt::Alignment fitted(Qt::Alignment align, const QString& text, int width, const QWidget* w)
{
    // The style keeps this margin free on both sides, so a 60 pixel cell with a margin of 4 has 52
    // pixels for its text.
    const int margin = w->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, w);
    const QFontMetricsF fm(w->font());
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // One line that is too wide decides for the whole text, since a header draws its lines
        // with a single alignment.
        if (fm.horizontalAdvance(line) > width - 2 * margin) {
            // A header of words breaks between them when its cell is high enough for that.
            const bool words = line.contains(QLatin1Char(' '));
            // The vertical part of the alignment is kept; only the horizontal part is replaced.
            Qt::Alignment left = (align & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
            if (words) // from the top, so the first words show when not all lines fit
                left = (left & ~Qt::AlignVertical_Mask) | Qt::AlignTop | Qt::Alignment(QFlag(Qt::TextWordWrap));
            return left;
        }
    }
    return align;
}

// A header whose thickness is what the model says, not what its texts would like.
class FixedHeader : public QHeaderView {
public:
    using QHeaderView::QHeaderView;
    // In pixels, written by syncHeaders, which calls updateGeometry afterwards so that the new
    // size hint is read.
    int thickness = 0;
    QSize sizeHint() const override
    {
        // The table view takes just the thickness from this hint, the width of the vertical header
        // or the height of the horizontal one, so the other side may stay 0.
        return orientation() == Qt::Vertical ? QSize(thickness, 0) : QSize(0, thickness);
    }
};

// Paints a cell with prepared text: a table shows the same few hundred texts at every repaint,
// and laying each out again is what a plain item delegate spends its time on.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the background first, then the text, then the focus frame, so that neither the text
    // nor the frame is covered. The whole text is measured first, and shown() is asked for a
    // shorter form only when it is too wide for the box.
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override
    {
        if (const QVariant bg = idx.data(Qt::BackgroundRole); bg.isValid())
            p->fillRect(opt.rect, bg.value<QBrush>());
        const QString text = idx.data(Qt::DisplayRole).toString();
        if (!text.isEmpty()) {
            const QVariant fg = idx.data(Qt::ForegroundRole);
            p->setPen(fg.isValid() ? fg.value<QBrush>().color() : opt.palette.color(QPalette::Text));
            const Qt::Alignment align(idx.data(Qt::TextAlignmentRole).toInt());
            const QRect box = opt.rect.adjusted(3, 0, -3, 0);
            // This points into the cache, where a later insertion may evict the entry. The pointer
            // is therefore replaced by the second lookup, not kept beside it.
            const QStaticText* whole = &prepared(text, opt.font);
            if (whole->size().width() > box.width())
                whole = &prepared(shown(text, opt.font, box.width()), opt.font);
            const QStaticText& st = *whole;
            const QSizeF size = st.size();
            double x = box.left();
            // What still does not fit (a "…" or "#" in a cell narrower than that) shows its start.
            const bool fits = size.width() <= box.width();
            // QRect::right() is the last pixel inside, hence the + 1: a box from 3 that is 94 wide
            // has right() 96, so a text 40 wide starts at 57 and ends exactly at 97.
            if (fits && (align & Qt::AlignRight))
                x = box.right() + 1 - size.width();
            else if (fits && (align & Qt::AlignHCenter))
                x = box.left() + (box.width() - size.width()) / 2;
            double y = box.top() + (box.height() - size.height()) / 2;
            if (align & Qt::AlignTop)
                y = box.top();
            else if (align & Qt::AlignBottom)
                y = box.bottom() + 1 - size.height();
            // Saving the painter and clipping cost time at each cell, so they are left to texts
            // that stick out of the box. Intersecting keeps the clip the view has already set.
            const bool clip = size.width() > box.width() || size.height() > box.height();
            if (clip) {
                p->save();
                p->setClipRect(box, Qt::IntersectClip);
            }
            p->drawStaticText(QPointF(x, y), st);
            if (clip)
                p->restore();
        }
        if (opt.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            // Copies the base part of the item's option (state, palette, direction) into the focus
            // option; the lines below then replace what differs.
            focus.QStyleOption::operator=(opt);
            focus.rect = opt.rect.adjusted(1, 1, -1, -1);
            // Some styles draw a focus frame only after the keyboard moved the focus; this flag
            // makes them draw it after a mouse click too.
            focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            focus.backgroundColor = opt.palette.color(QPalette::Base);
            // An option may come without a widget; the application's style then draws the frame.
            const QWidget* w = opt.widget;
            (w ? w->style() : QApplication::style())->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, p, w);
        }
    }

private:
    // The text as the cell's width lets it show, worked out once per text and width.
    const QString& shown(const QString& text, const QFont& font, int width) const
    {
        // The font is not part of the key, so a new font has to empty the cache, or texts cut for
        // the old font would come back.
        if (font != shownFont_) {
            shown_.clear();
            shownFont_ = font;
        }
        // The width comes first and is all digits, so the first bar ends it and a bar inside the
        // text cannot make two keys alike.
        const QString key = QString::number(width) + QLatin1Char('|') + text;
        if (QString* hit = shown_.object(key))
            return *hit;
        auto* s = new QString(FlexGridView::shownText(text, QFontMetricsF(font), width));
        // The cache owns the string from here on. An entry costs 1 of 4000, so the insertion
        // cannot drop the new one, and the reference returned holds until a later insertion evicts
        // it.
        shown_.insert(key, s);
        return *s;
    }

    const QStaticText& prepared(const QString& text, const QFont& font) const
    {
        // As in shown(): the key is the text alone, so a change of font empties the cache.
        if (font != font_) {
            cache_.clear();
            font_ = font;
        }
        if (QStaticText* hit = cache_.object(text))
            return *hit;
        auto* st = new QStaticText(text);
        // Without this a cell holding something like "<b>" would be taken for markup and not drawn
        // as written.
        st->setTextFormat(Qt::PlainText);
        // Does the layout now, for this font and an untransformed painter; drawing with the same
        // font then reuses it.
        st->prepare(QTransform(), font);
        cache_.insert(text, st);
        return *st;
    }
    // Mutable because paint() is const. The limit counts entries, not bytes, and the cache deletes
    // what it evicts.
    mutable QCache<QString, QStaticText> cache_{4000};
    mutable QFont font_;
    mutable QCache<QString, QString> shown_{4000};
    // Kept apart from font_, because prepared() runs for each text and shown() just for those too
    // wide. With one shared field, prepared() would note the new font first and shown_ would keep
    // its old entries.
    mutable QFont shownFont_;
};

} // namespace

// ---------------------------------------------------------------------------------------------

class FlexGridTableModel : public QAbstractTableModel {
public:
    // The view is the QObject parent and also the source of the highlight colours in data().
    FlexGridTableModel(FlexGrid& g, QWidget* view) : QAbstractTableModel(view), g_(g), view_(view)
    {
        counts();
    }

    // A table has no child rows, so a valid parent gives 0. The count is the one last announced to
    // the view, which is lower than the grid's while appended rows are held back.
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : cols_; }
    // Cells are enabled but neither selectable nor editable for Qt; the selection belongs to the
    // grid and is drawn through the colour roles.
    Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled; }

    QVariant data(const QModelIndex& idx, int role) const override
    {
        // Model indexes start after the fixed part: with one fixed row, model row 0 is grid row 1.
        const int r = idx.row() + g_.FixedRows(), c = idx.column() + g_.FixedCols();
        // An index beyond the grid's present size gives no data, so a count not yet brought up to
        // date cannot lead to a read past the end.
        if (r >= g_.Rows() || c >= g_.Cols())
            return {};
        switch (role) {
        case Qt::DisplayRole: return toQString(g_.TextMatrix(r, c));
        // A cell too narrow for its text shows it whole when the pointer rests on it.
        case Qt::ToolTipRole: return g_.TextMatrix(r, c).empty() ? QVariant() : QVariant(toQString(g_.TextMatrix(r, c)));
        case Qt::TextAlignmentRole: return int(alignmentOf(g_.ColAlignment(c), g_.TextMatrix(r, c)));
        case Qt::BackgroundRole:
            // The highlight comes before the cell's own colour, so a coloured cell inside the
            // selection still shows as selected.
            if (highlighted(r, c))
                return view_->palette().brush(QPalette::Highlight);
            if (Color b = g_.cellBackColor(r, c); !b.automatic)
                return QBrush(qcolor(b));
            return {};
        case Qt::ForegroundRole:
            if (highlighted(r, c))
                return view_->palette().brush(QPalette::HighlightedText);
            return {};
        default: return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        const bool across = o == Qt::Horizontal;
        const int n = across ? g_.FixedRows() : g_.FixedCols();
        // The section's number in the grid: a column for the horizontal header, a row for the
        // vertical one. The n fixed cells of that section lie across it and are reached through
        // at(k).
        const int other = section + (across ? g_.FixedCols() : g_.FixedRows());
        if (other >= (across ? g_.Cols() : g_.Rows()) || n == 0)
            return {};
        auto at = [&](int k) -> const std::string& { return across ? g_.TextMatrix(k, other) : g_.TextMatrix(other, k); };
        switch (role) {
        case Qt::DisplayRole: return shownText(across, n, at);
        case Qt::ToolTipRole: return across ? QVariant(shownText(across, n, at).replace(QLatin1Char('\n'), QLatin1Char(' '))) : QVariant();
        case Qt::TextAlignmentRole: {
            const int col = across ? other : 0;
            int width = 0;
            // A column head is as wide as its one column, while a row head spans the fixed columns
            // together, so their widths are added up.
            for (int k = 0; k < (across ? 1 : n); ++k)
                width += twipsToPixels(g_.ColWidth(across ? other : k));
            // Where the alignment depends on the text, the fixed cell next to the data decides:
            // at(n - 1) is the lowest fixed row or the rightmost fixed column.
            return int(fitted(alignmentOf(g_.FixedAlignment(col), at(n - 1)), shownText(across, n, at), width, view_));
        }
        case Qt::BackgroundRole: {
            // A header section has one background, so the colour of its first fixed cell stands
            // for the whole section.
            const Color b = across ? g_.cellBackColor(0, other) : g_.cellBackColor(other, 0);
            return b.automatic ? QVariant() : QVariant(QBrush(qcolor(b)));
        }
        default: return {};
        }
    }

    // Several fixed cells share one header section. Two fixed rows "Force" and "kN" give two lines
    // in the column head; two fixed columns "1" and "A" give "1 A" in the row head.
    template <class At> static QString shownText(bool across, int n, At at)
    {
        QStringList parts;
        for (int k = 0; k < n; ++k)
            parts.append(toQString(at(k)));
        return parts.join(across ? QLatin1Char('\n') : QLatin1Char(' '));
    }

    // The current cell is left out of the highlight, so it stands out in a range, and a selection
    // of a single cell shows no highlight.
    bool highlighted(int r, int c) const
    {
        return !g_.isSingleCell() && g_.selection().contains(r, c) && !(r == g_.Row() && c == g_.Col());
    }

    void resetAll()
    {
        beginResetModel();
        // The counts have to change between the begin and end calls: the view may ask for the old
        // size before and reads the new one after.
        counts();
        endResetModel();
    }
    int shownRows() const { return rows_; }
    void inserted(Qt::Orientation o, int first, int count)
    {
        if (o == Qt::Vertical) {
            beginInsertRows({}, first, first + count - 1);
            // Counted on and not read from the grid, which may already hold further rows that have
            // not been announced. Columns are not held back, so their count can be read afresh.
            rows_ += count;
            endInsertRows();
        } else {
            beginInsertColumns({}, first, first + count - 1);
            cols_ = g_.Cols() - g_.FixedCols();
            endInsertColumns();
        }
    }
    void removed(Qt::Orientation o, int first, int count)
    {
        if (o == Qt::Vertical) {
            beginRemoveRows({}, first, first + count - 1);
            rows_ -= count;
            endRemoveRows();
        } else {
            beginRemoveColumns({}, first, first + count - 1);
            cols_ = g_.Cols() - g_.FixedCols();
            endRemoveColumns();
        }
    }

private:
    void counts()
    {
        rows_ = g_.Rows() - g_.FixedRows();
        cols_ = g_.Cols() - g_.FixedCols();
    }
    FlexGrid& g_;
    QWidget* view_;
    int rows_ = 0;
    int cols_ = 0;
};

// ---------------------------------------------------------------------------------------------

FlexGridView::FlexGridView(QWidget* parent)
    : QTableView(parent), own_(std::make_unique<FlexGrid>()), grid_(own_.get())
{
    init();
}

// The grid is borrowed and has to outlive the view, whose destructor still calls it.
FlexGridView::FlexGridView(FlexGrid& grid, QWidget* parent) : QTableView(parent), grid_(&grid) { init(); }

FlexGridView::~FlexGridView()
{
    // Leaving the observers comes first, so that no notification reaches a view that is half taken
    // down.
    grid_->removeObserver(this);
    // The model reads the grid while the view goes; let it go first.
    setModel(nullptr);
    // The view is also the model's QObject parent. Deleting the model here takes it out of the
    // child list, so it is not deleted a second time.
    delete model_;
}

void FlexGridView::init()
{
    // syncHeaders casts both headers to FixedHeader without a check, so they have to be replaced
    // before any of the sync calls below.
    setHorizontalHeader(new FixedHeader(Qt::Horizontal, this));
    setVerticalHeader(new FixedHeader(Qt::Vertical, this));
    model_ = new FlexGridTableModel(*grid_, this);
    setModel(model_);
    // Qt's own selection stays off, because the grid's selection is drawn by the model and set by
    // pressCell and moveCursor.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(true);
    setAutoScroll(false);
    // With scrolling by item the scroll bars count rows and columns and not pixels, which is what
    // syncScroll relies on when it sets them from TopRow and LeftCol.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    // The Fusion style paints every pixel of a scroll bar: a bar that moves at every turn of a
    // run then repaints alone, not its window's frame and title below it as well.
    if (baseStyleName(style()).compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0) {
        verticalScrollBar()->setAttribute(Qt::WA_OpaquePaintEvent);
        horizontalScrollBar()->setAttribute(Qt::WA_OpaquePaintEvent);
    }
    setCornerButtonEnabled(false);
    // Moves without a button held are needed as well, since they keep the grid's mouse cell up to
    // date.
    setMouseTracking(true);
    setItemDelegate(new CellDelegate(this));
    // Rows appended to a visible view are announced together when this runs out, at most 100 ms
    // after the first of them.
    flushTimer_.setSingleShot(true);
    flushTimer_.setInterval(100);
    connect(&flushTimer_, &QTimer::timeout, this, &FlexGridView::flushRows);

    for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
        // A column or row narrower than a pixel is still shown with one pixel (see syncColumn),
        // which a larger minimum would not allow.
        h->setMinimumSectionSize(1);
        h->setSectionsClickable(false);
        h->setHighlightSections(false);
        h->viewport()->setMouseTracking(true);
        // Mouse events over the fixed cells go to the header's viewport, not to this view;
        // eventFilter picks them up there.
        h->viewport()->installEventFilter(this);
    }
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultSectionSize(twipsToPixels(FlexGrid::kDefaultColWidth));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // rowsInserted and flushRows skip rows of the grid's default height and count on the header
    // giving them this very size.
    verticalHeader()->setDefaultSectionSize(twipsToPixels(FlexGrid::kDefaultRowHeight));
    // Passes on a column width dragged by the user. Sizes set by syncColumn arrive with syncing_
    // set and are ignored, or a width that is no whole number of pixels would return to the grid
    // rounded.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int j, int, int size) {
        if (syncing_)
            return;
        syncing_ = true;
        grid_->setColWidth(j + grid_->FixedCols(), int(pixelsToTwips(size)));
        syncing_ = false;
    });
    // The table view gives no access to its corner button, so it is looked up among the children
    // by its class name. Code that uses corner_ outside comparisons tests it first.
    for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
        if (b->parentWidget() == this && b->metaObject()->className() == QByteArray("QTableCornerButton")) {
            corner_ = b;
            corner_->installEventFilter(this);
            // It paints its whole box, so the windows behind it need not repaint with it.
            corner_->setAttribute(Qt::WA_OpaquePaintEvent);
        }
    }

    cellsOnce_ = true;
    grid_->addObserver(this);
    syncHeaders();
    syncColumns();
    syncRows();
    syncScrollBars();
    syncCurrent();
    // Starting from the grid's present cell keeps the first selection change from firing
    // RowColChange when the cell itself has not moved.
    lastRow_ = grid_->Row();
    lastCol_ = grid_->Col();
}

// Gives an empty text outside the grid, so the corner can ask for cell (0, 0) of an empty grid.
QString FlexGridView::fixedText(int row, int col) const
{
    if (row < 0 || col < 0 || row >= grid_->Rows() || col >= grid_->Cols())
        return {};
    return toQString(grid_->TextMatrix(row, col));
}

// ---- geometry in twips ----------------------------------------------------------------------

double FlexGridView::Width() const { return pixelsToTwips(width()); }
double FlexGridView::Height() const { return pixelsToTwips(height()); }

namespace {
// Start of a row or column measured from the top left of the fixed part, with `first` as the first
// one after it. With one fixed row, all rows 300 high and first = 5, row 7 starts at 300 + 600 =
// 900, and row 3, scrolled away, at 300 - 600 = -300.
template <class Size> double edge(int index, int fixed, int first, Size size)
{
    double p = 0;
    if (index < fixed) {
        for (int k = 0; k < index; ++k)
            p += size(k);
        return p;
    }
    for (int k = 0; k < fixed; ++k)
        p += size(k);
    if (index >= first) {
        for (int k = first; k < index; ++k)
            p += size(k);
    } else {
        for (int k = index; k < first; ++k)
            p -= size(k);
    }
    return p;
}
} // namespace

double FlexGridView::RowPos(int row) const { return RowPos(row, grid_->TopRow()); }

double FlexGridView::ColPos(int col) const { return ColPos(col, grid_->LeftCol()); }

// Gives the position as it would be with topRow scrolled to the top; the grid's own TopRow is not
// touched.
double FlexGridView::RowPos(int row, int topRow) const
{
    return edge(row, grid_->FixedRows(), topRow, [this](int r) { return grid_->RowHeight(r); });
}

double FlexGridView::ColPos(int col, int leftCol) const
{
    return edge(col, grid_->FixedCols(), leftCol, [this](int c) { return grid_->ColWidth(c); });
}

bool FlexGridView::RowIsVisible(int row) const
{
    if (row < grid_->FixedRows())
        return true;
    if (row >= grid_->Rows())
        grid_->RowHeight(row); // out of range: throws
    if (row < grid_->TopRow())
        return false;
    // The fixed rows are drawn in the header above the viewport, so both heights count and the sum
    // below starts with the fixed rows.
    const double client = pixelsToTwips(viewport()->height() + (horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0));
    // The rows shown whole from TopRow on are worked out once for a scroll position: a table
    // growing by a row per step asks at every step.
    VisibleRows& v = visibleRows_;
    const bool same = v.top == grid_->TopRow() && v.client == client && v.geometry == rowGeometry_;
    // An earlier result stays good unless the last scan stopped because the grid had no more rows.
    // With 300 high rows, one of them fixed, and 1500 of room, three rows give sum 900 and last 2;
    // after a fourth row the scan goes on from there to sum 1200 and last 3.
    if (!same || (v.ranOut && v.rows != grid_->Rows())) {
        double p = v.sum;
        int k = v.last + 1;
        if (!same) { // else rows came after the last one, which was shown
            p = 0;
            for (int f = 0; f < grid_->FixedRows(); ++f)
                p += grid_->RowHeight(f);
            k = grid_->TopRow();
        }
        // A row counts only when it fits whole. If not even TopRow fits, last becomes TopRow - 1
        // and that row is reported as not visible.
        while (k < grid_->Rows() && p + grid_->RowHeight(k) <= client)
            p += grid_->RowHeight(k++);
        v = {grid_->TopRow(), client, rowGeometry_, grid_->Rows(), k - 1, p, k == grid_->Rows()};
    }
    return row <= v.last;
}

bool FlexGridView::ColIsVisible(int col) const
{
    if (col < grid_->FixedCols())
        return true;
    if (col < grid_->LeftCol())
        return false;
    const double client = pixelsToTwips(viewport()->width() + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0));
    double p = 0;
    for (int k = 0; k < grid_->FixedCols(); ++k)
        p += grid_->ColWidth(k);
    // Stops as soon as the room is used up, so a column far to the right does not cost a walk over
    // all those before it.
    for (int k = grid_->LeftCol(); k < col && p <= client; ++k)
        p += grid_->ColWidth(k);
    return p + grid_->ColWidth(col) <= client;
}

// The cell in this widget's coordinates, headers included. It is null for a cell outside the grid,
// in a hidden row or column, not yet known to the table model, or scrolled out of sight; a partly
// visible cell gives its full rectangle.
QRect FlexGridView::cellRect(int row, int col) const
{
    const FlexGrid& g = *grid_;
    if (row < 0 || col < 0 || row >= g.Rows() || col >= g.Cols())
        return {};
    // A scroll held back while Redraw was off waits for the queued flush. It is applied here
    // first, or the rectangle would belong to the old position.
    if (scrollPending_ && g.Redraw())
        const_cast<FlexGridView*>(this)->syncScroll();
    const int fr = g.FixedRows(), fc = g.FixedCols();
    // Each size is turned into pixels before adding, as syncHeaders does for the header's
    // thickness; rounding the sum instead could put the edges a few pixels off.
    auto fixedSpan = [](int index, auto size) {
        int at = 0;
        for (int k = 0; k < index; ++k)
            at += twipsToPixels(size(k));
        return std::pair(at, twipsToPixels(size(index)));
    };
    int x, w, y, h;
    if (col < fc) {
        std::tie(x, w) = fixedSpan(col, [&](int k) { return g.ColWidth(k); });
        x += verticalHeader()->geometry().x();
    } else {
        const int j = col - fc;
        if (j >= model_->columnCount() || horizontalHeader()->isSectionHidden(j))
            return {};
        // columnViewportPosition counts from the viewport's edge, so the viewport's place in the
        // widget is added.
        x = viewport()->geometry().x() + columnViewportPosition(j);
        w = columnWidth(j);
    }
    if (row < fr) {
        std::tie(y, h) = fixedSpan(row, [&](int k) { return g.RowHeight(k); });
        y += horizontalHeader()->geometry().y();
    } else {
        const int i = row - fr;
        if (i >= model_->shownRows() || verticalHeader()->isSectionHidden(i))
            return {};
        y = viewport()->geometry().y() + rowViewportPosition(i);
        h = rowHeight(i);
    }
    const QRect r(x, y, w, h);
    return r.intersects(rect()) ? r : QRect();
}

// For a current cell out of sight cellRect is null, so these four give 0 for position and size
// alike.
double FlexGridView::CellLeft() const { return pixelsToTwips(cellRect(grid_->Row(), grid_->Col()).x()); }
double FlexGridView::CellTop() const { return pixelsToTwips(cellRect(grid_->Row(), grid_->Col()).y()); }
double FlexGridView::CellWidth() const { return pixelsToTwips(cellRect(grid_->Row(), grid_->Col()).width()); }
double FlexGridView::CellHeight() const { return pixelsToTwips(cellRect(grid_->Row(), grid_->Col()).height()); }

// ---- picture --------------------------------------------------------------------------------

double FlexGridView::pictureWidth() const
{
    double w = 0;
    for (int c = 0; c < grid_->FixedCols(); ++c)
        w += grid_->ColWidth(c);
    // Columns scrolled past to the left are left out. The maximum keeps a LeftCol inside the fixed
    // part from counting fixed columns twice.
    for (int c = std::max(grid_->LeftCol(), grid_->FixedCols()); c < grid_->Cols(); ++c)
        w += grid_->ColWidth(c);
    return w;
}

namespace {

// A number as the decimal digits the cell shows of it (at most 15), rounded like those digits
// and not like the binary value: 0.001725 to three digits is 0.00173. Value: d.ddd x 10^exponent.
struct Digits {
    // For -0.001725 the fields hold true, "1725" and -3: the point is thought to stand after the
    // first digit.
    bool negative = false;
    std::string digits; // no trailing zeros; "0" for zero
    int exponent = 0;

    // Prints one digit before the point and 14 after, 15 in all, and reads the parts back from
    // that text. The value has to be finite, since infinity and NaN print without the exponent
    // that is parsed here.
    explicit Digits(double v)
    {
        char buf[48];
        const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14).ptr;
        const std::string s(buf, end); // "-1.72500000000000e-03"
        const auto e = s.find('e');
        negative = s[0] == '-' && v != 0; // no "-0"
        for (char c : s.substr(0, e))
            if (c >= '0' && c <= '9')
                digits += c;
        exponent = std::stoi(s.substr(e + 1));
        trim();
    }

    // To `n` significant digits, a half upwards.
    Digits rounded(int n) const
    {
        Digits r = *this;
        if (n >= static_cast<int>(digits.size()))
            return r;
        // The decimal digit decides: "1725" to three digits looks at the last 5 and becomes "173".
        // The digit exists, because shorter numbers have returned above.
        const bool up = digits[static_cast<std::size_t>(n)] >= '5';
        r.digits.resize(static_cast<std::size_t>(n));
        if (up) {
            int i = n - 1;
            for (; i >= 0 && r.digits[static_cast<std::size_t>(i)] == '9'; --i)
                r.digits[static_cast<std::size_t>(i)] = '0';
            // Only nines were left, so the number gains a place: "9996" with exponent 0 to three
            // digits turns into "000", then "1000" with exponent 1, and trims to "1", which is 10.
            if (i < 0) {
                r.digits.insert(r.digits.begin(), '1');
                ++r.exponent;
            } else {
                ++r.digits[static_cast<std::size_t>(i)];
            }
        }
        // Without the zeros at the end the length of digits is the number of digits that say
        // something, which shortNumber compares.
        r.trim();
        return r;
    }

    // "-1.448E-04"
    QString exponentForm() const
    {
        QString s = QString::fromStdString(digits.substr(0, 1));
        if (negative)
            s.prepend(QLatin1Char('-'));
        if (digits.size() > 1)
            s += QLatin1Char('.') + QString::fromStdString(digits.substr(1));
        // The exponent has a sign and at least two digits, so -4 is written "E-04" and 12 "E+12".
        s += exponent < 0 ? QLatin1String("E-") : QLatin1String("E+");
        return s + QString::number(std::abs(exponent)).rightJustified(2, QLatin1Char('0'));
    }

    // "0.00173", "1234.568"
    QString plainForm() const
    {
        const QString d = QString::fromStdString(digits);
        const int n = static_cast<int>(d.size());
        QString s;
        // Three cases by where the point falls. "173" with exponent -3 gets two zeros in front:
        // 0.00173. "1234568" with exponent 3 is split after four digits: 1234.568. "12" with
        // exponent 4 is filled up with three zeros: 12000.
        if (exponent < 0)
            s = QLatin1String("0.") + QString(-exponent - 1, QLatin1Char('0')) + d;
        else if (n > exponent + 1)
            s = d.left(exponent + 1) + QLatin1Char('.') + d.mid(exponent + 1);
        else
            s = d + QString(exponent + 1 - n, QLatin1Char('0'));
        return negative ? QLatin1Char('-') + s : s;
    }

private:
    // Keeps at least one digit, and a number that ends up as "0" loses its sign, so no "-0" is
    // shown.
    void trim()
    {
        while (digits.size() > 1 && digits.back() == '0')
            digits.pop_back();
        if (digits == "0")
            negative = false;
    }
};

// A number too wide for its cell, with as many significant digits as fit: in exponent form, or
// plainly when the text is plain and that shows more of them (a tie keeps the exponent); "#"
// marks where not even one digit and the exponent fit.
QString shortNumber(double v, bool plainText, const QFontMetricsF& metrics, double width)
{
    auto fits = [&](const QString& s) { return metrics.horizontalAdvance(s) <= width; };
    const Digits all(v);
    QString best;
    std::size_t bestDigits = 0;
    // Tries 15 digits first and drops one at a time, so the first form that fits is the one with
    // the most digits.
    for (int n = 15; n >= 1 && best.isEmpty(); --n) {
        const Digits d = all.rounded(n);
        if (fits(d.exponentForm())) {
            best = d.exponentForm();
            bestDigits = d.digits.size();
        }
    }
    // Plainly, down to the whole number; never rounding away digits before the point.
    for (int n = 15; plainText && n >= 1 && n >= all.exponent + 1; --n) {
        const Digits d = all.rounded(n);
        if (fits(d.plainForm())) {
            if (d.digits.size() > bestDigits)
                best = d.plainForm();
            break;
        }
    }
    if (!best.isEmpty())
        return best;
    // The larger of the mark's width and 1 avoids a division by zero. A width of 20 with marks 7
    // wide gives two marks, and a cell narrower than one mark still gets one.
    const double mark = metrics.horizontalAdvance(QLatin1Char('#'));
    return QString(std::max(1, static_cast<int>(width / std::max(mark, 1.0))), QLatin1Char('#'));
}

} // namespace

// What fits is returned untouched. A number is shortened by rounding, since cutting its end off
// would show another value; other text ends in an ellipsis.
QString FlexGridView::shownText(const QString& text, const QFontMetricsF& metrics, double width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString t = text.trimmed();
    // A number written with an exponent stays in that form; one written plainly may take either.
    if (const auto v = t.isEmpty() ? std::nullopt : parseNumber(fromQString(t)))
        return shortNumber(*v, !t.contains(QLatin1Char('E'), Qt::CaseInsensitive), metrics, width);
    const QString elided = metrics.elidedText(text, Qt::ElideRight, width);
    return elided.isEmpty() ? QString(QChar(0x2026)) : elided; // too narrow even for one letter
}

double FlexGridView::pictureHeight() const
{
    double h = 0;
    for (int r = 0; r < grid_->FixedRows(); ++r)
        h += grid_->RowHeight(r);
    // Like the columns in pictureWidth: the fixed rows, then those from TopRow to the end.
    for (int r = std::max(grid_->TopRow(), grid_->FixedRows()); r < grid_->Rows(); ++r)
        h += grid_->RowHeight(r);
    return h;
}

// Draws in twips, so the painter has to be scaled to one unit per twip beforehand. The limits are
// in twips too and stop the drawing at the first row or column that would start beyond them.
void FlexGridView::paintPicture(QPainter& p, double limitWidth, double limitHeight) const
{
    const FlexGrid& g = *grid_;
    // Lists what is drawn with its start, skipping cells scrolled past and those of size 0. Sizes
    // 300, 0 and 600 with a limit of 500 give (0, 0) and (2, 300); the last one starts inside the
    // limit and may reach beyond it.
    auto shown = [](int fixed, int first, int count, double limit, auto size) {
        std::vector<std::pair<int, double>> list; // index, start
        double at = 0;
        for (int k = 0; k < count && at < limit; ++k) {
            if (k >= fixed && k < first)
                continue;
            const int s = size(k);
            if (s > 0) {
                list.emplace_back(k, at);
                at += s;
            }
        }
        return list;
    };
    const auto rows = shown(g.FixedRows(), std::max(g.TopRow(), g.FixedRows()), g.Rows(), limitHeight,
                            [&](int r) { return g.RowHeight(r); });
    const auto cols = shown(g.FixedCols(), std::max(g.LeftCol(), g.FixedCols()), g.Cols(), limitWidth,
                            [&](int c) { return g.ColWidth(c); });

    p.save();
    QFont f = font();
    // QFontInfo gives the pixel size in use even for a font set in points; multiplied, it becomes
    // a size in the painter's twips.
    f.setPixelSize(std::max(1, QFontInfo(font()).pixelSize()) * kTwipsPerPixel);
    p.setFont(f);
    const QFontMetricsF fm(f);
    const QColor fixedBack = palette().color(QPalette::Button);
    QPen line(QColor(128, 128, 128));
    line.setWidthF(7);
    for (auto [r, y] : rows) {
        const double h = g.RowHeight(r);
        for (auto [c, x] : cols) {
            const QRectF cell(x, y, g.ColWidth(c), h);
            const Color b = g.cellBackColor(r, c);
            const bool fixed = r < g.FixedRows() || c < g.FixedCols();
            // A cell's own colour comes first, then the button colour for fixed cells, and white
            // for the others.
            p.fillRect(cell, !b.automatic ? qcolor(b) : fixed ? fixedBack : QColor(Qt::white));
            p.setPen(line);
            p.drawRect(cell);
            const std::string& t = g.TextMatrix(r, c);
            if (!t.empty()) {
                const QString text = toQString(t);
                const QRectF box = cell.adjusted(30, 0, -30, 0);
                Qt::Alignment align = alignmentOf(fixed ? g.FixedAlignment(c) : g.ColAlignment(c), t);
                // As on screen: a shorter form, and the beginning of what still does not fit.
                const QString shown = shownText(text, fm, box.width());
                if (fm.horizontalAdvance(shown) > box.width())
                    align = (align & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
                p.setPen(Qt::black);
                p.drawText(box, int(align), shown);
            }
        }
    }
    p.restore();
}

// ---- model -> view --------------------------------------------------------------------------

void FlexGridView::syncHeaders()
{
    auto* across = static_cast<FixedHeader*>(horizontalHeader());
    auto* down = static_cast<FixedHeader*>(verticalHeader());
    int h = 0, w = 0;
    // The rows are rounded to pixels one by one, so the header's thickness is the sum of the sizes
    // that cellRect and cellAt work with.
    for (int r = 0; r < grid_->FixedRows(); ++r)
        h += twipsToPixels(grid_->RowHeight(r));
    for (int c = 0; c < grid_->FixedCols(); ++c)
        w += twipsToPixels(grid_->ColWidth(c));
    across->thickness = h;
    down->thickness = w;
    across->setVisible(h > 0);
    down->setVisible(w > 0);
    across->updateGeometry();
    down->updateGeometry();
    // Makes the table view read the size hints again and move its viewport beside the headers at
    // once.
    updateGeometries();
    if (corner_)
        corner_->update();
}

void FlexGridView::syncColumn(int col)
{
    if (col < grid_->FixedCols()) {
        syncHeaders();
        return;
    }
    // With Redraw off only the fact that something changed is noted, not which column;
    // redrawChanged then lays out everything.
    if (!grid_->Redraw()) {
        layoutPending_ = true;
        return;
    }
    const int j = col - grid_->FixedCols();
    const int w = grid_->ColWidth(col);
    QHeaderView* h = horizontalHeader();
    // The call may come from inside the sectionResized handler, which has set the flag already, so
    // the earlier value is put back and not simply false.
    const bool wasSyncing = syncing_;
    syncing_ = true;
    if (w <= 0) {
        if (!h->isSectionHidden(j))
            h->setSectionHidden(j, true);
    } else {
        if (h->isSectionHidden(j))
            h->setSectionHidden(j, false);
        // A width above 0 but under one pixel stays visible as one pixel; only 0 or less hides the
        // column.
        const int px = std::max(1, twipsToPixels(w));
        if (h->sectionSize(j) != px)
            h->resizeSection(j, px);
    }
    syncing_ = wasSyncing;
}

void FlexGridView::syncRow(int row)
{
    if (row < grid_->FixedRows()) {
        syncHeaders();
        return;
    }
    if (row - grid_->FixedRows() >= model_->shownRows())
        return; // laid out when it is shown
    if (!grid_->Redraw()) {
        layoutPending_ = true;
        return;
    }
    const int i = row - grid_->FixedRows();
    const int ht = grid_->RowHeight(row);
    QHeaderView* h = verticalHeader();
    if (ht <= 0) {
        if (!h->isSectionHidden(i))
            h->setSectionHidden(i, true);
    } else {
        if (h->isSectionHidden(i))
            h->setSectionHidden(i, false);
        const int px = std::max(1, twipsToPixels(ht));
        if (h->sectionSize(i) != px)
            h->resizeSection(i, px);
    }
}

void FlexGridView::syncColumns()
{
    syncHeaders();
    for (int c = grid_->FixedCols(); c < grid_->Cols(); ++c)
        syncColumn(c);
}

void FlexGridView::syncRows()
{
    syncHeaders();
    // Goes up to the rows the table model knows; flushRows sizes the held ones when it adds them.
    for (int r = grid_->FixedRows(); r < grid_->FixedRows() + model_->shownRows(); ++r)
        syncRow(r);
}

// Brings the scroll bars to the grid's TopRow and LeftCol. It does nothing while syncing_ is set,
// which is how readScroll changes those two without being called back.
void FlexGridView::syncScroll()
{
    if (syncing_)
        return;
    if (!grid_->Redraw()) {
        scrollPending_ = true;
        return;
    }
    scrollPending_ = false;
    // TopRow may name a row still held back; without adding it first the scroll bar could not
    // reach it.
    if (grid_->TopRow() - grid_->FixedRows() >= model_->shownRows())
        flushRows();
    syncing_ = true;
    // The scroll bars cut a value off at their range, so the range is brought up to date before
    // the values are set.
    updateGeometries();
    verticalScrollBar()->setValue(grid_->TopRow() - grid_->FixedRows());
    horizontalScrollBar()->setValue(grid_->LeftCol() - grid_->FixedCols());
    syncing_ = false;
    // On screen the view may not scroll as far as asked; the model then says what is shown.
    if (isVisible())
        readScroll();
}

void FlexGridView::readScroll()
{
    // The section at pixel 0 is the first one shown after the fixed part. An empty header gives
    // -1, and the grid's value is then left alone.
    const int top = verticalHeader()->logicalIndexAt(0);
    const int left = horizontalHeader()->logicalIndexAt(0);
    const bool wasSyncing = syncing_;
    syncing_ = true;
    if (top >= 0 && top + grid_->FixedRows() != grid_->TopRow())
        grid_->setTopRow(top + grid_->FixedRows());
    if (left >= 0 && left + grid_->FixedCols() != grid_->LeftCol())
        grid_->setLeftCol(left + grid_->FixedCols());
    syncing_ = wasSyncing;
}

void FlexGridView::syncCurrent()
{
    // For a fixed cell or a row still held back the index is invalid, and the view keeps its old
    // current index. NoUpdate moves that index without selecting anything.
    const QModelIndex idx = model_->index(grid_->Row() - grid_->FixedRows(), grid_->Col() - grid_->FixedCols());
    if (idx.isValid() && selectionModel())
        selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
}

void FlexGridView::syncScrollBars()
{
    const int code = grid_->ScrollBars();
    setHorizontalScrollBarPolicy(code & flexScroll::Horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(code & flexScroll::Vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void FlexGridView::cellsChanged(int, int, int, int)
{
    // A table written cell by cell: the first change since the last flush repaints the whole
    // grid once per event-loop turn; the grid skips telling of the rest.
    cellsDirty_ = true;
    postFlush();
}

// Queued calls run before the window's (low priority) paint request of the same turn, so what
// is held back here is always in place when the view paints.
void FlexGridView::postFlush()
{
    // A flush already queued takes along whatever is marked before it runs.
    if (flushPosted_)
        return;
    flushPosted_ = true;
    QMetaObject::invokeMethod(this, [this] { flushCells(); }, Qt::QueuedConnection);
}

void FlexGridView::flushCells()
{
    // Cleared at the start, so a change made while this runs queues a flush of its own.
    flushPosted_ = false;
    if (redrawPending_) {
        redrawPending_ = false;
        const bool on = grid_->Redraw();
        // Equal values mean that the widgets are not in the state the grid asks for: on while
        // updates are off, or off while they are on. A Redraw switched off and on within one turn
        // leaves them different, and nothing is switched.
        if (on == updatesOff_) {
            for (QWidget* w : {viewport(), horizontalHeader()->viewport(), verticalHeader()->viewport()})
                w->setUpdatesEnabled(on);
            updatesOff_ = !on;
        }
        if (on) {
            if (scrollPending_)
                syncScroll();
            viewport()->update();
            horizontalHeader()->viewport()->update();
            verticalHeader()->viewport()->update();
        }
    }
    if (cellsDirty_ || currentMoved_) {
        // Only the parts whose cells were written repaint: a run rewrites its rows at every
        // step, while the column heads stay as they are.
        const unsigned parts = grid_->writtenResets() == writtenSeen_ ? grid_->writtenParts() : ~0u;
        grid_->forgetWrittenParts();
        // Read after our own reset, so that this one is not taken for somebody else's next time.
        writtenSeen_ = grid_->writtenResets();
        if (cellsDirty_)
            grid_->rearmCells(this);
        if ((parts & gridPart::Cells) || currentMoved_)
            viewport()->update();
        if (parts & gridPart::ColumnHeads)
            horizontalHeader()->viewport()->update();
        if (parts & gridPart::RowHeads)
            verticalHeader()->viewport()->update();
        if ((parts & gridPart::Corner) && corner_)
            corner_->update();
        cellsDirty_ = currentMoved_ = false;
    }
}

void FlexGridView::rowsInserted(int first, int count)
{
    // Rows coming in after the last one shown whole leave its stored position valid; RowIsVisible
    // picks them up through ranOut.
    if (first <= visibleRows_.last)
        ++rowGeometry_; // rows shown move down
    if (first < grid_->FixedRows()) {
        fixedChanged();
        return;
    }
    const int at = first - grid_->FixedRows();
    // Rows added at the very end, counting those already held, are only noted while the view is
    // visible. The timer is started and not restarted, so a steady stream of rows cannot put off
    // its own display.
    if (at == model_->shownRows() + pending_ && isVisible()) {
        pending_ += count;
        if (!flushTimer_.isActive())
            flushTimer_.start();
        return;
    }
    // The held rows have to enter the model first, because `at` counts them: with 10 rows shown
    // and 3 held, an insertion at 12 is valid only once the model has 13.
    flushRows();
    model_->inserted(Qt::Vertical, at, count);
    // New sections already have the default height, so just the rows that differ from it need a
    // call.
    for (int r = first; r < first + count; ++r)
        if (grid_->RowHeight(r) != FlexGrid::kDefaultRowHeight)
            syncRow(r);
}

void FlexGridView::flushRows()
{
    flushTimer_.stop();
    if (pending_ <= 0)
        return;
    const int at = model_->shownRows(), count = pending_;
    // Cleared before the rows go in, so a call back into this method from the view finds nothing
    // left to add.
    pending_ = 0;
    model_->inserted(Qt::Vertical, at, count);
    for (int r = at + grid_->FixedRows(); r < at + count + grid_->FixedRows(); ++r)
        if (grid_->RowHeight(r) != FlexGrid::kDefaultRowHeight)
            syncRow(r);
}

void FlexGridView::rowsRemoved(int first, int count)
{
    ++rowGeometry_;
    if (first < grid_->FixedRows()) {
        fixedChanged();
        return;
    }
    // The removed rows may reach into the appended ones not shown yet.
    const int at = first - grid_->FixedRows();
    const int shown = model_->shownRows();
    // Splits the removal between rows shown and rows held. With 10 shown and 5 held, removing 4
    // from position 8 takes 2 from the model and 2 from the held ones, leaving 3; from position 12
    // the clamp gives 0 and all come from the held ones.
    const int fromShown = std::clamp(shown - at, 0, count);
    pending_ -= count - fromShown;
    if (fromShown > 0)
        model_->removed(Qt::Vertical, at, fromShown);
}

void FlexGridView::colsInserted(int first, int count)
{
    flushRows();
    if (first < grid_->FixedCols()) {
        fixedChanged();
        return;
    }
    model_->inserted(Qt::Horizontal, first - grid_->FixedCols(), count);
    for (int c = first; c < first + count; ++c)
        syncColumn(c);
}

void FlexGridView::colsRemoved(int first, int count)
{
    flushRows();
    if (first < grid_->FixedCols()) {
        fixedChanged();
        return;
    }
    model_->removed(Qt::Horizontal, first - grid_->FixedCols(), count);
}

// A change in the fixed part shifts what each model index and header section stands for, so the
// model is reset and everything laid out anew. The held rows are dropped because the reset counts
// all rows of the grid afresh.
void FlexGridView::fixedChanged()
{
    ++rowGeometry_;
    pending_ = 0;
    flushTimer_.stop();
    model_->resetAll();
    syncColumns();
    syncRows();
    syncScroll();
    syncCurrent();
}

// A negative column stands for all of them. The alignment may have changed as well as the width,
// which is why the repaints follow even when no size differs.
void FlexGridView::colLayoutChanged(int col)
{
    if (col < 0)
        syncColumns();
    else
        syncColumn(col);
    viewport()->update();
    // The fixed cells' alignment shows in the headers and the corner.
    horizontalHeader()->viewport()->update();
    verticalHeader()->viewport()->update();
    if (corner_)
        corner_->update();
}

void FlexGridView::rowLayoutChanged(int row)
{
    // Drops the result stored by RowIsVisible, whose sum rests on the old heights.
    ++rowGeometry_;
    if (row < 0)
        syncRows();
    else
        syncRow(row);
}

void FlexGridView::selectionChanged()
{
    syncCurrent();
    // The current cell moves at every step of a run: the cells repaint once at the flush.
    currentMoved_ = true;
    postFlush();
    const bool moved = grid_->Row() != lastRow_ || grid_->Col() != lastCol_;
    // Stored before the handlers run, so a handler that moves the cell again is compared with the
    // new position.
    lastRow_ = grid_->Row();
    lastCol_ = grid_->Col();
    if (moved && RowColChange)
        RowColChange();
    if (SelChange)
        SelChange();
}

void FlexGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The view neither edits nor scrolls to the current cell; left are the repaints of both
    // cells, which the flush does for the whole grid, and what assistive tools hear.
    if (QAccessible::isActive())
        QTableView::currentChanged(current, previous);
}

void FlexGridView::scrollChanged() { syncScroll(); }

void FlexGridView::redrawChanged(bool on)
{
    // Windows switch Redraw off and on around each change they make in one go, as often as
    // every step of a run: painting follows once per event-loop turn, and a scroll held back
    // (a current row kept in sight) with it. Sizes held back are applied now.
    if (on && layoutPending_) {
        // syncColumn and syncRow did not note which sizes they held back, so every column and row
        // shown is gone through.
        layoutPending_ = false;
        syncColumns();
        syncRows();
        syncScroll();
    }
    redrawPending_ = true;
    postFlush();
}

void FlexGridView::scrollBarsChanged() { syncScrollBars(); }

// ---- view -> model --------------------------------------------------------------------------

void FlexGridView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // The scroll comes from the grid itself, so there is nothing to read back and Scroll does not
    // fire.
    if (syncing_)
        return;
    const int top = grid_->TopRow(), left = grid_->LeftCol();
    // A change in pixels or in the bar's range can leave the first row and column as they were;
    // Scroll fires only when one of them differs afterwards.
    readScroll();
    if ((top != grid_->TopRow() || left != grid_->LeftCol()) && Scroll)
        Scroll();
}

void FlexGridView::showEvent(QShowEvent* e)
{
    QTableView::showEvent(e);
    // TopRow set while hidden is shown once the view has its size.
    QMetaObject::invokeMethod(this, [this] { syncScroll(); }, Qt::QueuedConnection);
}

void FlexGridView::ensureShown(int row, int col)
{
    // scrollTo needs a valid index, which a held row does not have until it is flushed.
    if (row - grid_->FixedRows() >= model_->shownRows())
        flushRows();
    const QModelIndex idx = model_->index(row - grid_->FixedRows(), col - grid_->FixedCols());
    if (idx.isValid())
        scrollTo(idx);
}

// Moves the current cell, or with Shift the far end of the selection while the current cell stays
// as its anchor. A grid without cells outside the fixed part is left alone, since the clamps below
// need a valid range.
void FlexGridView::moveCursor(int key, int shift)
{
    FlexGrid& g = *grid_;
    const int fr = g.FixedRows(), fc = g.FixedCols();
    if (g.Rows() <= fr || g.Cols() <= fc)
        return;
    const bool extend = shift & vbShift::Shift;
    const bool ctrl = shift & vbShift::Ctrl;
    int r = extend ? g.RowSel() : g.Row();
    int c = extend ? g.ColSel() : g.Col();
    // A page is what fits at the default row height less one row, so that one stays in sight: 200
    // pixels at 17 each make 11, and the step is 10. It is at least 1.
    const int page = std::max(1, viewport()->height() / std::max(1, twipsToPixels(FlexGrid::kDefaultRowHeight)) - 1);
    switch (key) {
    case vbKey::Up: --r; break;
    case vbKey::Down: ++r; break;
    case vbKey::Left: --c; break;
    case vbKey::Right: ++c; break;
    case vbKey::PageUp: r -= page; break;
    case vbKey::PageDown: r += page; break;
    case vbKey::Home:
        c = fc;
        if (ctrl)
            r = fr;
        break;
    case vbKey::End:
        c = g.Cols() - 1;
        if (ctrl)
            r = g.Rows() - 1;
        break;
    default: return;
    }
    r = std::clamp(r, fr, g.Rows() - 1);
    c = std::clamp(c, fc, g.Cols() - 1);
    if (extend)
        g.select(g.Row(), g.Col(), r, c);
    else
        g.select(r, c, r, c);
    ensureShown(r, c);
}

// The order is KeyDown, the cursor move, then KeyPress, so a KeyPress handler sees the new cell.
// The base class is not called, so Qt's own cursor movement does not run beside moveCursor.
void FlexGridView::keyPressEvent(QKeyEvent* e)
{
    int code = vbKeyCode(e->key());
    int shift = vbShiftState(e->modifiers());
    if (e->key() == Qt::Key_Backtab)
        shift |= vbShift::Shift;
    if (code && KeyDown)
        KeyDown(code, shift);
    if (code)
        moveCursor(code, shift);

    int ascii = vbKeyAscii(*e);
    if (ascii && KeyPress)
        KeyPress(ascii);
    e->accept();
}

// Finds the grid cell under a point given in the coordinates of `area`; -1 stands for no cell. The
// area tells which part was hit: cells, column heads, row heads or corner.
void FlexGridView::cellAt(QObject* area, const QPoint& p, int& row, int& col) const
{
    const FlexGrid& g = *grid_;
    auto fixedAt = [](int v, int n, auto size) {
        int at = 0;
        for (int k = 0; k < n; ++k) {
            at += twipsToPixels(size(k));
            if (v < at)
                return k;
        }
        // A point beyond the fixed cells counts as the last of them; without fixed cells this
        // gives -1.
        return n - 1;
    };
    auto fixedRow = [&] { return fixedAt(p.y(), g.FixedRows(), [&](int k) { return g.RowHeight(k); }); };
    auto fixedCol = [&] { return fixedAt(p.x(), g.FixedCols(), [&](int k) { return g.ColWidth(k); }); };
    row = col = -1;
    if (area == viewport()) {
        const int r = rowAt(p.y()), c = columnAt(p.x());
        row = r < 0 ? -1 : r + g.FixedRows();
        col = c < 0 ? -1 : c + g.FixedCols();
    } else if (area == horizontalHeader()->viewport()) {
        const int c = horizontalHeader()->logicalIndexAt(p.x());
        row = fixedRow();
        col = c < 0 ? -1 : c + g.FixedCols();
    } else if (area == verticalHeader()->viewport()) {
        const int r = verticalHeader()->logicalIndexAt(p.y());
        row = r < 0 ? -1 : r + g.FixedRows();
        col = fixedCol();
    } else if (area == corner_) {
        row = fixedRow();
        col = fixedCol();
    }
}

// A press on a fixed cell selects the whole column or row behind it, and the corner selects
// everything: with 20 rows, one of them fixed, the head of column 3 selects rows 1 to 19 of it.
// Shift extends from the current cell instead of moving it.
void FlexGridView::pressCell(int row, int col, Qt::KeyboardModifiers mods)
{
    FlexGrid& g = *grid_;
    const int fr = g.FixedRows(), fc = g.FixedCols();
    if (row < 0 || col < 0 || g.Rows() <= fr || g.Cols() <= fc)
        return;
    const bool fixedRow = row < fr, fixedCol = col < fc;
    if (fixedRow && fixedCol)
        g.select(fr, fc, g.Rows() - 1, g.Cols() - 1);
    else if (fixedRow)
        (mods & Qt::ShiftModifier) ? g.select(fr, g.Col(), g.Rows() - 1, col) : g.select(fr, col, g.Rows() - 1, col);
    else if (fixedCol)
        (mods & Qt::ShiftModifier) ? g.select(g.Row(), fc, row, g.Cols() - 1) : g.select(row, fc, row, g.Cols() - 1);
    else if (mods & Qt::ShiftModifier)
        g.select(g.Row(), g.Col(), row, col);
    else
        g.select(row, col, row, col);
}

void FlexGridView::fireMouse(const std::function<void(int, int, double, double)>& f, QMouseEvent* e, QObject* area)
{
    if (!f)
        return;
    const int button = e->button() == Qt::LeftButton    ? vbButton::Left
                       : e->button() == Qt::RightButton ? vbButton::Right
                       : e->button() == Qt::MiddleButton ? vbButton::Middle
                                                         : 0;
    // Handlers get positions from this view's top left corner, whichever part was hit, so the
    // point is moved from the area's coordinates first.
    const QPoint at = static_cast<QWidget*>(area)->mapTo(this, e->position().toPoint());
    f(button, vbShiftState(e->modifiers()), pixelsToTwips(at.x()), pixelsToTwips(at.y()));
}

void FlexGridView::mousePressEvent(QMouseEvent* e)
{
    int r, c;
    cellAt(viewport(), e->position().toPoint(), r, c);
    // Set before the handlers run, so that they can ask the grid which cell the mouse is on.
    grid_->setMouseCell(r, c);
    setFocus(Qt::MouseFocusReason);
    if (e->button() == Qt::LeftButton) {
        pressCell(r, c, e->modifiers());
        // Also set when the press hits no cell, so a click on the empty area still ends in Click.
        dragging_ = true;
    }
    fireMouse(MouseDown, e, viewport());
    e->accept();
}

void FlexGridView::mouseMoveEvent(QMouseEvent* e)
{
    int r, c;
    cellAt(viewport(), e->position().toPoint(), r, c);
    grid_->setMouseCell(r, c);
    // A drag over the fixed cells or off the rows and columns leaves the selection as it is.
    // Comparing with the far end avoids a new selection at each pixel inside one cell.
    if (dragging_ && (e->buttons() & Qt::LeftButton) && r >= grid_->FixedRows() && c >= grid_->FixedCols() &&
        (r != grid_->RowSel() || c != grid_->ColSel()))
        grid_->select(grid_->Row(), grid_->Col(), r, c);
    e->accept();
}

void FlexGridView::mouseReleaseEvent(QMouseEvent* e)
{
    const bool wasDragging = dragging_;
    // Reset before MouseUp and Click fire, so their handlers run with the drag already over.
    dragging_ = false;
    fireMouse(MouseUp, e, viewport());
    if (wasDragging && e->button() == Qt::LeftButton && Click)
        Click();
    e->accept();
}

// Qt sends this in place of the second press. It does not set dragging_, so the release that
// follows fires MouseUp but no second Click.
void FlexGridView::mouseDoubleClickEvent(QMouseEvent* e)
{
    int r, c;
    cellAt(viewport(), e->position().toPoint(), r, c);
    grid_->setMouseCell(r, c);
    if (DblClick)
        DblClick();
    e->accept();
}

// Handles the two header viewports and the corner, where the fixed cells are. Mouse events mostly
// return false, so the header still does its own work, such as dragging a divider.
bool FlexGridView::eventFilter(QObject* watched, QEvent* e)
{
    const bool header = watched == horizontalHeader()->viewport() || watched == verticalHeader()->viewport();
    // The corner button would paint itself without text, so it is drawn here as a header section
    // showing cell (0, 0); returning true keeps its own painting away.
    if (watched == corner_ && e->type() == QEvent::Paint) {
        QPainter p(corner_);
        QStyleOptionHeader opt;
        opt.initFrom(corner_);
        opt.state |= QStyle::State_Enabled; // the button is off, the cell is not
        opt.palette.setCurrentColorGroup(QPalette::Active);
        opt.rect = corner_->rect();
        opt.text = fixedText(0, 0);
        opt.textAlignment = grid_->Rows() > 0 && grid_->Cols() > 0
                                ? fitted(alignmentOf(grid_->FixedAlignment(0), grid_->TextMatrix(0, 0)),
                                         opt.text, corner_->width(), this)
                                : Qt::AlignLeft | Qt::AlignVCenter;
        opt.position = QStyleOptionHeader::OnlyOneSection;
        style()->drawControl(QStyle::CE_Header, &opt, &p, corner_);
        return true;
    }
    if (!header && watched != corner_)
        return QTableView::eventFilter(watched, e);
    auto* area = static_cast<QWidget*>(watched);
    switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(e);
        int r, c;
        cellAt(watched, me->position().toPoint(), r, c);
        grid_->setMouseCell(r, c);
        // Over a divider the header resizes the column; leave the selection alone then.
        const bool resizing = header && (area->cursor().shape() == Qt::SplitHCursor ||
                                          area->parentWidget()->cursor().shape() == Qt::SplitHCursor);
        if (e->type() == QEvent::MouseButtonPress) {
            setFocus(Qt::MouseFocusReason);
            if (me->button() == Qt::LeftButton && !resizing)
                pressCell(r, c, me->modifiers());
            fireMouse(MouseDown, me, watched);
        } else if (e->type() == QEvent::MouseButtonRelease) {
            fireMouse(MouseUp, me, watched);
            if (me->button() == Qt::LeftButton && Click)
                Click();
        } else if (e->type() == QEvent::MouseButtonDblClick) {
            // Beside a divider too: the window fits the columns, the header does not.
            if (DblClick)
                DblClick();
            // Stops the event here, so the header does not act on the double click as well.
            return true;
        }
        return false;
    }
    default: return QTableView::eventFilter(watched, e);
    }
}

} // namespace tavo
