/*
 * Shows one result table as a child window of the frame. Form_Load turns gFormIndex into a kind,
 * sizes the grid for it, writes the headers and the object properties known beforehand, and
 * restores the column widths; the remaining cells stay empty here. The grid's events come in as
 * callbacks set in the constructor and are passed on through runGuarded. Form_Unload stores the
 * placement and the column widths under the section and tag that loading reads, so each kind keeps
 * its own widths.
 */
#include "ui/results/frmTable.h"

#include "engine/modMain/model.h"
#include "platform/core/error51.h"
#include "platform/core/profile.h"
#include "platform/qt/flexgridview.h"
#include "platform/qt/qtext.h"
#include "platform/qt/twips.h"
#include "services/modFlexGrid/modFlexGrid_qt.h"
#include "services/modControl/modControl_qt.h"
#include "services/modUtil/modUtil.h"
#include "ui/main/guard.h"
#include "ui/main/mdiMain.h"
#include "ui/results/result_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>

#include <algorithm>
#include <array>

namespace {

// Both the object name and the settings section of the column widths. Reading and saving share it
// and have to agree.
constexpr const char* kSection = "frmTable";
constexpr int kDefaultWidth = 800;

// Indexed by table kind, in the same order as dataRows and dataCols in Form_Load.
constexpr std::array<const char*, 5> kCaptions = {
    "Table - Solid (Compression +)", "Table - Bar (Tension +)", "Table - Tendon (Tension +)",
    "Table - Section Parameter", "Table - Solver"};

// The header lists include the fixed first column, so each is one longer than its entry in
// dataCols: 8 texts for 7 data columns, 11 for 10, 7 for 6.
constexpr std::array<const char*, 8> kObjectHeaders = {
    "No", "Strain w/o Load", "Strain", "Stress", "Force", "Area", "Depth", "Ultimate Strain"};
constexpr std::array<const char*, 11> kSectionHeaders = {
    "Section", "A", "y'", "y", "I", "Z'", "Z", "E", "EI", "EA", "Note"};
constexpr std::array<const char*, 7> kSolverHeaders = {
    "Output", "Load", "Displacement", "Moment", "Curvature", "Neutral Axis Depth",
    "Compression Force"};

// Record i goes to grid row i + 1, below the header. Only the number, area, depth and ultimate
// strain are written; columns 1 to 4 stay empty. `used` must hold at least `count` records, as the
// index is not checked.
template <class R> void writeObjectRows(tavo::FlexGrid& g, const std::vector<R>& used, int16_t count)
{
    for (int i = 0; i < count; ++i) {
        const R& r = used[static_cast<std::size_t>(i)];
        g.setTextMatrix(i + 1, 0, std::to_string(i + 1));
        g.setNumber(i + 1, 5, r.Area, tavo::CellFormat::E4);
        g.setNumber(i + 1, 6, r.Depth, tavo::CellFormat::E4);
        g.setNumber(i + 1, 7, r.UltimateStrain, tavo::CellFormat::E4);
    }
}

// One strain column per output object; k counts among all used objects of the kind.
template <class R>
void addStrainColumns(tavo::FlexGrid& g, const std::vector<R>& used, int16_t count, const char* head)
{
    for (int i = 0; i < count; ++i) {
        // Skipped objects still use up their number: when solids 1 and 3 of 3 have Output 1, the
        // new columns are "Solid Strain 1" and "Solid Strain 3", side by side.
        if (used[static_cast<std::size_t>(i)].Output != 1) continue;
        g.setCols(g.Cols() + 1);
        g.setTextMatrix(0, g.Cols() - 1, std::string(head) + std::to_string(i + 1));
    }
}

int widthFromSettings(const std::string& key, int defaultWidth = kDefaultWidth)
{
    return tavo::fncFlexGridStoredSize(kSection, key, defaultWidth, fncMainSettingsFile());
}

} // namespace

frmTable::frmTable(mdiMain* main, QWidget* parent) : QMdiSubWindow(parent), main_(main)
{
    setObjectName(kSection);
    setAttribute(Qt::WA_DeleteOnClose);
    view_ = new tavo::FlexGridView(grid_, this);
    tavo::FlexGridView* view = view_;
    view->setObjectName("MSFlexGrid1");
    setWidget(view);
    resize(560, 320);
    view->DblClick = [this] { runGuarded("MSFlexGrid1_DblClick", [this] { MSFlexGrid1_DblClick(); }); };
    // The view offers the key code by reference, but the handler takes it by value, so the view
    // goes on with the key unchanged.
    view->KeyDown = [this](int& keyCode, int shift) {
        runGuarded("MSFlexGrid1_KeyDown", [&] { MSFlexGrid1_KeyDown(keyCode, shift); });
    };
    view->MouseDown = [this](int button, int shift, double x, double y) {
        runGuarded("MSFlexGrid1_MouseDown", [&] {
            MSFlexGrid1_MouseDown(button, shift, static_cast<float>(x), static_cast<float>(y));
        });
    };
    view->RowColChange = [this] {
        if (loaded_ && !unloaded_)
            runGuarded("MSFlexGrid1_RowColChange", [this] { MSFlexGrid1_RowColChange(); });
    };
    results::watchActivation(this, [this](bool active) {
        // Before Form_Load the tag is empty, and kind() in switchCommands would raise error 51 for
        // an activation that the frame causes while taking the window in.
        if (!loaded_ || unloaded_) return;
        runGuarded(active ? "Form_Activate" : "Form_Deactivate",
                   [&] { active ? Form_Activate() : Form_Deactivate(); });
    });
}

frmTable::~frmTable()
{
    // The sub-window reports a last state change while it is destroyed, past this class.
    disconnect(this, &QMdiSubWindow::windowStateChanged, nullptr, nullptr);
    delete view_; // it watches grid_, which goes before the child widgets would
}

std::string frmTable::Caption() const { return tavo::fromQString(windowTitle()); }

// Accepts only the tags "0" to "4", so the result is a valid index into the arrays by kind. An
// empty tag raises error 51 too.
int frmTable::kind() const
{
    if (tag_.size() == 1 && tag_[0] >= '0' && tag_[0] <= '4') return tag_[0] - '0';
    tavo::raiseError51("table window tag \"" + tag_ + "\"");
}

// Needs gFormIndex set to the kind and the used copies of the model filled, since their counts fix
// the number of rows.
void frmTable::Form_Load()
{
    tavo::fncControlScaleForm(*this);
    tavo::fncControlLoadWindow(*this, fncMainSettingsFile());
    if (gJobState == JobRunning) tavo::fncControlDisableClose(*this);
    // The caption before the kind is known. Given only now, it is not there while the frame
    // takes the window in and sizes and styles it: its title bar measures the caption anew at
    // each of these.
    setWindowTitle("Table");
    loaded_ = true;
    tag_ = std::to_string(gFormIndex);
    const int k = kind();
    tavo::FlexGrid& g = grid_;
    setWindowTitle(kCaptions[static_cast<std::size_t>(k)]);

    // Rows and columns without the fixed ones: 12 used bars give a grid of 13 rows and 8 columns.
    const int dataRows[5] = {gUsedSolidCount, gUsedBarCount, gUsedTendonCount, 5, 1};
    const int dataCols[5] = {7, 7, 7, 10, 6};
    g.setFixedRows(1);
    g.setRows(g.FixedRows() + dataRows[k]);
    g.setFixedCols(1);
    g.setCols(g.FixedCols() + dataCols[k]);
    // Generic because the header arrays differ in length. The grid must already have its columns.
    auto headers = [&g](const auto& texts) {
        for (std::size_t c = 0; c < texts.size(); ++c) g.setTextMatrix(0, static_cast<int>(c), texts[c]);
    };
    switch (k) {
    case TableKind::Solid:
        headers(kObjectHeaders);
        writeObjectRows(g, gUsedSolids, gUsedSolidCount);
        break;
    case TableKind::Bar:
        headers(kObjectHeaders);
        writeObjectRows(g, gUsedBars, gUsedBarCount);
        break;
    case TableKind::Tendon:
        headers(kObjectHeaders);
        writeObjectRows(g, gUsedTendons, gUsedTendonCount);
        break;
    case TableKind::SectionParameter:
        headers(kSectionHeaders);
        break;
    case TableKind::Solver:
        headers(kSolverHeaders);
        // The strain columns start at column 7, solids first, then bars, then tendons. The place
        // of a bar's column therefore depends on how many solids have Output 1.
        addStrainColumns(g, gUsedSolids, gUsedSolidCount, "Solid Strain ");
        addStrainColumns(g, gUsedBars, gUsedBarCount, "Bar Strain ");
        addStrainColumns(g, gUsedTendons, gUsedTendonCount, "Tendon Strain ");
        break;
    }

    // Widths come after the switch because the solver table gains its strain columns there, and
    // those need a width and an alignment too.
    for (int c = 0; c < g.FixedCols(); ++c) {
        g.setColWidth(c, widthFromSettings(tavo::fncFlexGridColWidthKey(g, tag_, c)));
        g.setFixedAlignment(c, tavo::flexAlign::CenterCenter);
    }
    for (int c = g.FixedCols(); c < g.Cols(); ++c) {
        // The computed width is only the fallback for a column with no stored width.
        g.setColWidth(c, widthFromSettings(tavo::fncFlexGridColWidthKey(g, tag_, c), valueColumnDefaultWidth(c)));
        g.setFixedAlignment(c, tavo::flexAlign::CenterCenter);
        g.setColAlignment(c, tavo::flexAlign::LeftCenter);
    }
    for (int r = 0; r < g.FixedRows(); ++r) g.setRowHeight(r, 2 * g.RowHeight(r));

    // A kind with no used object has no data row: its header alone is shown.
    if (g.Rows() > g.FixedRows()) {
        g.setRow(g.FixedRows());
        g.setTopRow(g.Row());
    }
    // Valid for every kind, as even the smallest table has 6 data columns.
    g.setCol(g.FixedCols());
    g.setLeftCol(g.Col());
    // Called directly, since activation reported before loading was ignored.
    Form_Activate();
}

void frmTable::switchCommands(bool on)
{
    // Taken before the test for a frame, so a bad tag raises error 51 even in a window without
    // one.
    const int k = kind();
    if (!main_) {
        results::checkJobState(on);
        return;
    }
    mdiMain::ChildCommands c;
    if (on) {
        c.print = c.copy = c.selectAll = c.originalWidth = true;
        // Only the solver table offers the chart command.
        c.chart = k == TableKind::Solver;
        c.arrange = c.closeAll = true;
    }
    main_->setChildCommands(c);
}

void frmTable::Form_Activate() { switchCommands(true); }

void frmTable::Form_Deactivate() { switchCommands(false); }

void frmTable::Form_Resize()
{
    // The grid is the sub-window's widget: it fills the inner area by itself.
}

void frmTable::Form_Unload()
{
    if (unloaded_) return;
    // Set first, so that a second call does nothing and the activation handler stays silent while
    // the settings are written.
    unloaded_ = true;
    tavo::fncControlSaveWindow(*this, fncMainSettingsFile());
    Form_Deactivate();
    // The grid still exists at this point, because the window is deleted only after the close
    // event. The key parts match those used in Form_Load.
    tavo::fncFlexGridSaveColWidths(grid_, kSection, tag_, fncMainSettingsFile());
}

int frmTable::valueColumnDefaultWidth(int col) const
{
    // Our screen fonts are wider than the ones the 800-twip default was made for; a column that
    // has never been sized is wide enough for the longest number of its format: the general
    // form of the solver table, the strain before loading of the object tables (eight decimals),
    // four decimals elsewhere.
    const int k = kind();
    // Starts with the four-decimal form and is replaced by a longer sample where the column needs
    // it. Column 1 of the object tables, the first after the fixed one, holds the strain without
    // load.
    const char* widest = "-0.0000E+00";
    if (k == TableKind::Solver)
        widest = "-1.23456789012345E-09";
    else if (k != TableKind::SectionParameter && col == grid_.FixedCols())
        widest = "-0.00000000E+00";
    const QFontMetrics metrics(view_->font());
    // With 7 pixels a character and 15 twips a pixel, the 11 characters of "-0.0000E+00" take 77 +
    // 8 = 85 pixels, which is 1275 twips and more than the default of 800.
    const int numberWidth = static_cast<int>(
        tavo::pixelsToTwips(metrics.horizontalAdvance(QString::fromLatin1(widest)) + 8));
    return std::max(kDefaultWidth, numberWidth);
}

// The widths set here are the ones Form_Unload later stores, unless the user changes them again.
void frmTable::MSFlexGrid1_DblClick() { tavo::fncFlexGridAutoColWidth(*view_); }

void frmTable::MSFlexGrid1_KeyDown(int KeyCode, int Shift)
{
    tavo::fncFlexGridKeyDown(*view_, static_cast<int16_t>(KeyCode), static_cast<int16_t>(Shift));
}

void frmTable::MSFlexGrid1_MouseDown(int Button, int, float, float)
{
    if (Button != tavo::vbButton::Right) return;
    results::popupEditMenu(main_, this);
}

void frmTable::MSFlexGrid1_RowColChange() { tavo::fncFlexGridShowCell(*view_); }

void frmTable::closeEvent(QCloseEvent* event)
{
    // Runs while the grid and its widths are still there; the base class handles the closing
    // afterwards.
    if (loaded_) runGuarded("Form_Unload", [this] { Form_Unload(); });
    QMdiSubWindow::closeEvent(event);
}

void frmTable::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    // Resizing in the constructor and during the first steps of Form_Load comes too early to
    // count.
    if (loaded_ && !unloaded_) Form_Resize();
}
