/*
 * Runs one object grid window from construction to close: it lays hidden in-cell editors over a
 * grid view, fills the grid from the model, and stores the rows back on closing. The constructor
 * builds the view, the editors and the callbacks, but the window only comes to life in Form_Load,
 * which takes its kind from gFormIndex. The flags loaded_ and unloaded_ bracket that life: outside
 * it the observer, resize and activation handlers return at once, so filling the grid does not
 * mark the project changed. Closing goes through Form_Unload, which commits an open editor, stores
 * the rows, and keeps the window open when a row is refused.
 */
#include "ui/grid/frmGrid.h"

#include "engine/modMain/model.h"
#include "platform/core/error51.h"
#include "platform/core/host.h"
#include "platform/core/profile.h"
#include "platform/qt/flexgridview.h"
#include "platform/qt/qtext.h"
#include "platform/qt/twips.h"
#include "platform/qt/updown.h"
#include "services/modControl/modControl_qt.h"
#include "services/modFlexGrid/modFlexGrid.h"
#include "services/modFlexGrid/modFlexGrid_qt.h"
#include "services/modUtil/modUtil.h"
#include "ui/grid/grid_columns.h"
#include "ui/grid/grid_rows.h"
#include "ui/main/guard.h"
#include "ui/main/mdiMain.h"
#include "ui/results/result_window.h"
#include "tavo_version.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {

// Serves both as the window's object name and as the section for stored column widths, so loading
// and saving must use the same text.
constexpr const char* kSection = "frmGrid";
// Twips. It is the fallback for a column with no stored width and also the width the editors start
// with before they are laid over a cell.
constexpr int kDefaultWidth = 800;
// Designed editor sizes, twips, before the window scales them to the system font.
constexpr int kEditorHeight = 300;
constexpr int kCheckHeight = 255;
constexpr int kUpDownWidth = 240;

int widthFromSettings(const std::string& key)
{
    return tavo::fncFlexGridStoredSize(kSection, key, kDefaultWidth, fncMainSettingsFile());
}

int px(int twips) { return tavo::twipsToPixels(twips); }

} // namespace

frmGrid::frmGrid(mdiMain* main, QWidget* parent) : QMdiSubWindow(parent), main_(main)
{
    setObjectName(kSection);
    // Qt deletes the window once its close is accepted, so a pointer kept elsewhere is dead after
    // that; a refused close leaves the object alive.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Object");
    // The view must exist before buildEditors(), because the editors are its children and are
    // positioned in its coordinates.
    view_ = new tavo::FlexGridView(grid_, this);
    view_->setObjectName("MSFlexGrid1");
    setWidget(view_);
    resize(720, 360);
    buildEditors();

    view_->DblClick = [this] { runGuarded("MSFlexGrid1_DblClick", [this] { MSFlexGrid1_DblClick(); }); };
    // While an editor is open the grid's keys are not the user's: an editor passes on what it
    // does not take (a list its Left and Right), and none of that moves the cell under it.
    view_->KeyDown = [this](int& keyCode, int shift) {
        if (isEditing()) {
            keyCode = 0;
            return;
        }
        runGuarded("MSFlexGrid1_KeyDown", [&] { MSFlexGrid1_KeyDown(keyCode, shift); });
    };
    view_->KeyPress = [this](int& keyAscii) {
        if (isEditing()) {
            keyAscii = 0;
            return;
        }
        runGuarded("MSFlexGrid1_KeyPress", [&] { MSFlexGrid1_KeyPress(keyAscii); });
    };
    view_->MouseDown = [this](int button, int shift, double x, double y) {
        runGuarded("MSFlexGrid1_MouseDown", [&] {
            MSFlexGrid1_MouseDown(button, shift, static_cast<float>(x), static_cast<float>(y));
        });
    };
    view_->Scroll = [this] { runGuarded("MSFlexGrid1_Scroll", [this] { MSFlexGrid1_Scroll(); }); };
    // Form_Load sets the current row and column itself; the view follows the current cell only
    // between load and unload.
    view_->RowColChange = [this] {
        if (loaded_ && !unloaded_) tavo::fncFlexGridShowCell(*view_);
    };
    // Activation can be reported before Form_Load has set the tag, and kind() raises error 51 on
    // an empty tag, so such reports are dropped here. Form_Load makes up for it by calling
    // Form_Activate itself.
    results::watchActivation(this, [this](bool active) {
        if (!loaded_ || unloaded_) return;
        runGuarded(active ? "Form_Activate" : "Form_Deactivate",
                   [&] { active ? Form_Activate() : Form_Deactivate(); });
    });
    grid_.addObserver(this);
}

frmGrid::~frmGrid()
{
    // Unhooked first, so nothing done to the grid during the teardown calls back into this window.
    grid_.removeObserver(this);
    // No activation handler runs on a window being taken apart (the sub-window reports its
    // last state change from its own destructor).
    disconnect(this, &QMdiSubWindow::windowStateChanged, nullptr, nullptr);
    loaded_ = false;
    // The editors go with the view; their events find no editor from here on.
    Text1 = nullptr;
    UpDown1 = nullptr;
    DropDownList1 = nullptr;
    // commitOf() tests this pointer before the others; once it is null, eventFilter takes no
    // widget for an editor.
    DropDownCombo1 = nullptr;
    Check1 = nullptr;
    Command1 = nullptr;
    delete view_; // it watches grid_, which goes before the child widgets would
}

void frmGrid::buildEditors()
{
    Text1 = new QLineEdit(view_);
    Text1->setObjectName("Text1");
    Text1->setGeometry(0, 0, px(kDefaultWidth), px(kEditorHeight));
    Text1->setFrame(false);
    UpDown1 = new tavo::UpDown(view_);
    UpDown1->setObjectName("UpDown1");
    UpDown1->setGeometry(0, 0, px(kUpDownWidth), px(kEditorHeight));
    UpDown1->setBuddy(Text1);
    DropDownList1 = new QComboBox(view_);
    DropDownList1->setObjectName("DropDownList1");
    DropDownList1->setGeometry(0, 0, px(kDefaultWidth), px(kEditorHeight));
    DropDownCombo1 = new QComboBox(view_);
    DropDownCombo1->setObjectName("DropDownCombo1");
    DropDownCombo1->setEditable(true);
    // Return in an editable combo box would otherwise add the typed text to its list.
    DropDownCombo1->setInsertPolicy(QComboBox::NoInsert);
    DropDownCombo1->setGeometry(0, 0, px(kDefaultWidth), px(kEditorHeight));
    Check1 = new QCheckBox(view_);
    Check1->setObjectName("Check1");
    Check1->setGeometry(0, 0, px(kDefaultWidth), px(kCheckHeight));
    // A check box paints no background of its own, so the cell's "+" would show through around it.
    Check1->setAutoFillBackground(true);
    Command1 = new QPushButton(view_);
    Command1->setObjectName("Command1");
    Command1->setGeometry(0, 0, px(kDefaultWidth), px(kEditorHeight));
    Command1->setAutoDefault(false);

    for (QWidget* w : std::initializer_list<QWidget*>{Text1, UpDown1, DropDownList1, DropDownCombo1, Check1, Command1}) {
        // Needed although nothing has been shown yet: a child of a window that is not visible does
        // not count as hidden until hide() is called, and isEditing() and the commits go by
        // isHidden().
        w->hide();
        // Keeps the editors out of Qt's Tab order; fncShowEditor gives them the focus explicitly.
        w->setFocusPolicy(Qt::ClickFocus);
        w->installEventFilter(this);
    }
    // The combo's inner line edit is a widget of its own with its own events; commitOf() maps it
    // to the same commit as the combo.
    DropDownCombo1->lineEdit()->installEventFilter(this);
    // Replaces the policy set in the loop. A click on the arrows must not take the focus from
    // Text1, since that loss of focus would commit and close the editor.
    UpDown1->setFocusPolicy(Qt::NoFocus);
    // The list shows its items whole even in a narrow column.
    DropDownList1->view()->setTextElideMode(Qt::ElideNone);
    DropDownCombo1->view()->setTextElideMode(Qt::ElideNone);

    // After a step the whole number is selected, so a digit typed next replaces it.
    auto selectText1 = [this] { tavo::fncControlSelectAll(*Text1); };
    connect(UpDown1, &tavo::UpDown::UpClick, this, selectText1);
    connect(UpDown1, &tavo::UpDown::DownClick, this, selectText1);
    connect(Command1, &QPushButton::clicked, this,
            [this] { runGuarded("Command1_Click", [this] { Command1_Click(); }); });
}

// Keeps the plain caption for the cell and doubles "&" only on the button, where a single one
// would mark a shortcut: "A&B.ss" is stored as it is and set as "A&&B.ss".
void frmGrid::setCommand1Caption(const std::string& caption)
{
    caption1_ = caption;
    Command1->setText(tavo::toQString(caption).replace('&', QStringLiteral("&&")));
}

// Turns the tag into the kind. The tag must be one digit from 0 to 4; an empty tag, as before
// Form_Load, or one such as "5" or "12" raises error 51.
int frmGrid::kind() const
{
    if (tag_.size() == 1 && tag_[0] >= '0' && tag_[0] <= '4') return tag_[0] - '0';
    tavo::raiseError51("grid window tag \"" + tag_ + "\"");
}

// Converts a grid column to an index into the kind's column table. With one fixed column, grid
// column 3 has offset 2, while the number column 0 would give -1 and has no entry.
int frmGrid::offsetOf(int col) const
{
    const int k = col - grid_.FixedCols();
    tavo::checkIndex("grid column offset", k, static_cast<int>(grid::columnsOf(kind()).size()) - 1);
    return k;
}

const char* frmGrid::headerAt(int col) const
{
    return grid::columnsOf(kind())[static_cast<std::size_t>(offsetOf(col))].header;
}

// ---- life --------------------------------------------------------------------------------------

void frmGrid::Form_Load()
{
    tavo::fncControlScaleForm(*this);
    tavo::fncControlLoadWindow(*this, fncMainSettingsFile());
    Text1->setText("");
    DropDownCombo1->setEditText("");
    UpDown1->setValue(UpDown1->Min());
    setCommand1Caption("");
    Check1->setChecked(false);
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, UpDown1, DropDownList1, DropDownCombo1, Check1, Command1})
        w->hide();

    // gFormIndex is read only here; the window keeps its kind when the global changes later. The
    // kind() call that follows also validates it.
    tag_ = std::to_string(gFormIndex);
    const int k = kind();
    const auto cols = grid::columnsOf(k);
    tavo::FlexGrid& g = grid_;
    setWindowTitle(grid::kindCaption(k));
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setRows(g.FixedRows() + 10);
    g.setCols(g.FixedCols() + static_cast<int>(cols.size()));
    g.setTextMatrix(0, 0, "No");
    for (std::size_t c = 0; c < cols.size(); ++c)
        g.setTextMatrix(0, g.FixedCols() + static_cast<int>(c), cols[c].header);

    // The key is built with the tag, so the kinds do not share their column widths.
    for (int c = 0; c < g.FixedCols(); ++c) {
        g.setColWidth(c, widthFromSettings(tavo::fncFlexGridColWidthKey(g, tag_, c)));
        g.setFixedAlignment(c, tavo::flexAlign::CenterCenter);
        g.setColAlignment(c, tavo::flexAlign::CenterCenter);
    }
    for (int c = g.FixedCols(); c < g.Cols(); ++c) {
        g.setColWidth(c, widthFromSettings(tavo::fncFlexGridColWidthKey(g, tag_, c)));
        g.setFixedAlignment(c, tavo::flexAlign::CenterCenter);
        g.setColAlignment(c, tavo::flexAlign::LeftCenter);
    }
    for (int r = 0; r < g.FixedRows(); ++r) g.setRowHeight(r, 2 * g.RowHeight(r));

    grid::fncShowObjects(g, k);
    // Taken from Text1 after fncControlScaleForm, so the rows are as high as the scaled editor.
    // Row heights are in twips, widget heights in pixels.
    const int rowHeight = static_cast<int>(std::lround(tavo::pixelsToTwips(Text1->height())));
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        g.setRowHeight(r, rowHeight);
        g.setTextMatrix(r, 0, std::to_string(r - g.FixedRows() + 1));
    }
    g.setRow(g.FixedRows());
    g.setCol(g.FixedCols());
    g.setTopRow(g.Row());
    g.setLeftCol(g.Col());
    // Set only after the grid is filled; earlier, the cell changes above would have cleared
    // gSaved.
    loaded_ = true;
    Form_Activate();
}

void frmGrid::Form_Resize()
{
    // The grid is the sub-window's widget and fills it; an open editor would be left off its cell.
    commitEditor();
}

bool frmGrid::Form_Unload()
{
    // A second call must not store the rows again.
    if (unloaded_) return true;
    // The result can be ignored: a refused commit has put the old text back, and the store below
    // judges the rows as they then stand.
    commitEditor();
    if (!discard_) {
        if (auto fault = grid::fncStoreObjects(grid_, kind())) {
            showMessage(fault->message);
            showCell(fault->row, fault->col);
            return false;
        }
    }
    // Set only once the rows are stored or discarded, so a refused close leaves the window fully
    // working.
    unloaded_ = true;
    tavo::fncControlSaveWindow(*this, fncMainSettingsFile());
    Form_Deactivate();
    tavo::fncFlexGridSaveColWidths(grid_, kSection, tag_, fncMainSettingsFile());
    return true;
}

void frmGrid::showCell(int row, int col)
{
    grid_.setRow(row);
    grid_.setCol(col);
    tavo::fncFlexGridShowCell(*view_);
    view_->setFocus();
}

void frmGrid::closeEvent(QCloseEvent* event)
{
    if (loaded_ && !unloaded_) {
        bool refused = false;
        runGuarded("Form_Unload", [&] { refused = !Form_Unload(); });
        if (refused) {
            // Leaves the window open on the bad cell; the base class, which would close it, is not
            // called.
            event->ignore();
            return;
        }
    }
    QMdiSubWindow::closeEvent(event);
}

void frmGrid::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    if (loaded_ && !unloaded_) runGuarded("Form_Resize", [this] { Form_Resize(); });
}

// ---- activation ----------------------------------------------------------------------------

void frmGrid::switchCommands(bool on)
{
    if (!main_) {
        // Without a main window there is nothing to switch, but a bad tag still raises its error
        // here.
        kind();
        return;
    }
    mdiMain::ChildCommands c;
    if (on) {
        const int k = kind();
        c.print = c.cut = c.copy = c.paste = c.del = c.selectAll = true;
        c.insertRow = c.removeRow = c.originalWidth = true;
        c.setDefault = true;
        // Charts are offered for kinds 1 to 3 only.
        c.chart = k >= 1 && k <= 3;
        c.figure = true;
        c.arrange = c.closeAll = true;
        c.addKind = k;
    } else {
        kind();
    }
    main_->setChildCommands(c);
}

void frmGrid::Form_Activate() { switchCommands(true); }
void frmGrid::Form_Deactivate() { switchCommands(false); }

// ---- observer --------------------------------------------------------------------------------

void frmGrid::cellsChanged(int, int, int, int)
{
    // Covers cells written by code too, such as derived values, and not just the user's typing.
    if (loaded_ && !unloaded_) gSaved = false;
}

void frmGrid::rowsInserted(int, int)
{
    if (loaded_ && !unloaded_) gSaved = false;
}

void frmGrid::rowsRemoved(int, int)
{
    if (loaded_ && !unloaded_) gSaved = false;
}

void frmGrid::colLayoutChanged(int)
{
    // A column resized under an open editor commits it, once the resize is done.
    if (!loaded_ || unloaded_ || opening_ || committing_ || !isEditing()) return;
    // With this window as context, Qt drops the queued call if the window is destroyed first. If
    // the editor has closed in the meantime, commitEditor() simply returns true.
    QMetaObject::invokeMethod(this, [this] { runGuarded("commitEditor", [this] { commitEditor(); }); },
                              Qt::QueuedConnection);
}

// ---- messages --------------------------------------------------------------------------------

void frmGrid::showMessage(const std::string& message)
{
    tavo::host().messageBox(message, tavo::mb::OKOnly | tavo::mb::Information, TAVO_APP_TITLE);
}
