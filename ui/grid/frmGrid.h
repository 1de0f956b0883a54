#pragma once
// frmGrid: the object editor, one child window per object kind ("0" Beam .. "4" Axial Force).
// Its rows are the working copy of the kind's model records: loaded from the model, edited
// through in-cell editors laid over the current cell, and stored back when the window closes.
#include "platform/controls/flexgrid.h"

#include <QMdiSubWindow>

#include <cstdint>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class mdiMain;
namespace tavo {
class FlexGridView;
class UpDown;
} // namespace tavo

class frmGrid : public QMdiSubWindow, private tavo::FlexGridObserver {
    Q_OBJECT
public:
    // `main` gives the commands the window switches; it may be null. The window deletes itself
    // when closed; closing runs Form_Unload, which a row that cannot be stored refuses.
    explicit frmGrid(mdiMain* main, QWidget* parent = nullptr);
    ~frmGrid() override;

    // ---- what other windows use
    const std::string& Tag() const { return tag_; }
    tavo::FlexGrid& MSFlexGrid1() { return grid_; }
    const tavo::FlexGrid& MSFlexGrid1() const { return grid_; }
    tavo::FlexGridView* gridView() const { return view_; }
    // Commits an open in-cell editor through its normal commit. False when the commit was
    // refused (its message shown, the old text back); true also when no editor was open.
    bool commitEditor();
    // True while an in-cell editor is shown.
    bool isEditing() const;
    // Paste of the clipboard from the current cell, all or nothing: every cell is checked as
    // the store converts it first; a bad one refuses the paste with a message.
    bool pasteChecked();
    bool isLoaded() const { return loaded_; }
    bool isUnloaded() const { return unloaded_; }
    // Closing stores nothing (New, Open and Exit after their unsaved question).
    void discardRows() { discard_ = true; }
    // Commits an open editor, then true when every non-empty row can be stored.
    bool canStore();
    // The same, and when a row cannot be stored: its message, its bad cell current and shown.
    bool checkRows();

    // ---- events. The creator adds the window to the MDI area, calls Form_Load (gFormIndex
    // holds the kind), then shows it.
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_Resize();
    // False: a row cannot be stored; nothing was done, its bad cell is current.
    bool Form_Unload();
    void MSFlexGrid1_DblClick();
    void MSFlexGrid1_KeyDown(int& KeyCode, int Shift);
    void MSFlexGrid1_KeyPress(int& KeyAscii);
    void MSFlexGrid1_MouseDown(int Button, int Shift, float X, float Y);
    void MSFlexGrid1_Scroll();
    void fncShowEditor();

    // Editor events; the key handlers may set the code to 0 (consumed).
    void Text1_KeyDown(int& KeyCode, int Shift);
    void Text1_KeyPress(int& KeyAscii);
    void Check1_KeyDown(int& KeyCode, int Shift);
    void Check1_KeyPress(int& KeyAscii);
    void Command1_KeyDown(int& KeyCode, int Shift);
    void Command1_KeyPress(int& KeyAscii);
    void DropDownCombo1_KeyDown(int& KeyCode, int Shift);
    void DropDownCombo1_KeyPress(int& KeyAscii);
    void DropDownList1_KeyPress(int& KeyAscii);
    void Command1_Click();
    // The commits; each does nothing while its editor is hidden. False: refused and restored.
    bool Text1_LostFocus();
    bool Check1_LostFocus();
    bool Command1_LostFocus();
    bool DropDownCombo1_LostFocus();
    bool DropDownList1_LostFocus();

    // ---- controls
    QLineEdit* Text1 = nullptr;
    tavo::UpDown* UpDown1 = nullptr;
    QComboBox* DropDownList1 = nullptr;
    QComboBox* DropDownCombo1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* Command1 = nullptr;
    // The file button's caption, as the cell receives it ("&" shown literally).
    const std::string& Command1Caption() const { return caption1_; }
    void setCommand1Caption(const std::string& caption);

    // Editor state: the cell being edited and its text when the editor opened.
    int mEditRow = 0;
    int mEditCol = 0;
    std::string mEditText;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int kind() const; // error 51 outside 0..4
    int offsetOf(int col) const;
    const char* headerAt(int col) const;
    void buildEditors();
    void placeOver(QWidget* editor);
    void moveCell(int key);
    void commitAndMove(bool (frmGrid::*commit)(), int key);
    bool endEditKey(int& KeyAscii, bool (frmGrid::*commit)(), bool swallow);
    bool textRules(const std::string& header);
    bool pasteFits();
    void tidyPastedChecks();
    // The edited row's cell under `header`: its text, and as a number when it is one.
    std::string cell(const char* header) const;
    std::optional<double> number(const char* header) const;
    void setCell(const char* header, const std::string& text);
    // Writes a derived value in the general number form; a value that is not finite is not.
    void derive(const char* header, double value);
    bool restore(const std::string& message);
    void showMessage(const std::string& message);
    bool editorKey(QWidget* editor, QKeyEvent* e);
    bool (frmGrid::*commitOf(QObject* editor))();
    void typeInto(QWidget* editor, int ascii);
    void showCell(int row, int col);
    void switchCommands(bool on);

    // FlexGridObserver: every cell or row change after load marks the project changed.
    void cellsChanged(int, int, int, int) override;
    void rowsInserted(int, int) override;
    void rowsRemoved(int, int) override;
    void colLayoutChanged(int) override;

    mdiMain* main_;
    tavo::FlexGrid grid_;
    tavo::FlexGridView* view_ = nullptr;
    std::string tag_;
    std::string caption1_;
    bool loaded_ = false;
    bool unloaded_ = false;
    bool discard_ = false;
    bool opening_ = false;   // inside fncShowEditor
    bool committing_ = false;
    bool escaping_ = false;  // the commit writes the text of the opening back
};
