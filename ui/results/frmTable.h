#pragma once
// frmTable: the child window that shows one result table (solid, bar, tendon, section
// parameter or solver) in its grid MSFlexGrid1. The kind comes from gFormIndex at load.
#include "platform/controls/flexgrid.h"

#include <QMdiSubWindow>

#include <string>

class mdiMain;
namespace tavo {
class FlexGridView;
}

class frmTable : public QMdiSubWindow {
    Q_OBJECT
public:
    // `main` gives the commands the window switches; it may be null (no commands switched).
    // The window deletes itself when closed (WA_DeleteOnClose); closing runs Form_Unload.
    explicit frmTable(mdiMain* main, QWidget* parent = nullptr);
    ~frmTable() override;

    // ---- events. The creator adds the window to the MDI area, then calls Form_Load, then
    // shows it. Form_Load raises error 51 for a gFormIndex outside 0..4 (after the caption
    // "Table", the placement and the close command are set).
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_Resize();
    void Form_Unload();
    void MSFlexGrid1_DblClick();
    void MSFlexGrid1_KeyDown(int KeyCode, int Shift);
    // Button: 1 left, 2 right, 4 middle, or-ed; only the right button alone shows the menu.
    void MSFlexGrid1_MouseDown(int Button, int Shift, float X, float Y);
    void MSFlexGrid1_RowColChange();

    // ---- what other windows use
    tavo::FlexGrid& MSFlexGrid1() { return grid_; }
    const tavo::FlexGrid& MSFlexGrid1() const { return grid_; }
    tavo::FlexGridView* gridView() const { return view_; }
    // Width of a value column that has no stored width: 800 twips, or the widest number of its
    // format.
    int valueColumnDefaultWidth(int col) const;
    // The table kind as decimal text, "" before loading.
    const std::string& Tag() const { return tag_; }
    std::string Caption() const;
    bool isLoaded() const { return loaded_; }
    bool isUnloaded() const { return unloaded_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int kind() const; // error 51 outside 0..4
    void switchCommands(bool on);

    mdiMain* main_;
    tavo::FlexGrid grid_;
    tavo::FlexGridView* view_ = nullptr;
    std::string tag_;
    bool loaded_ = false;
    bool unloaded_ = false;
};
