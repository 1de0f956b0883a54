#pragma once
// A modal dialog with the runtime's Cancel convention: Esc and the close box run its Cancel
// button, and the dialog leaves an error number, 0 after OK and 32755 after Cancel.
#include <QDialog>

#include <array>

class QPushButton;
class QVBoxLayout;

class CancelDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    static constexpr int kCancelError = 32755;
    int errorNumber() const { return err_; }

    // The dialog's Form_QueryUnload: UnloadMode 0 (the close box) runs Cancel.
    void Form_QueryUnload(int& Cancel, int UnloadMode);

public slots:
    void reject() override;

protected:
    // The dialog's buttons Command1(0..3): 0 OK, 1 Cancel (it ends with unload(kCancelError)),
    // 2 Default..., 3 Help.
    virtual void Command1_Click(int Index) = 0;
    // Makes the four buttons, OK the default one, in a column for the dialog's right side.
    QVBoxLayout* buttonColumn(std::array<QPushButton*, 4>& buttons);
    // Sets the error number and closes: accepted for 0, rejected otherwise.
    void unload(int err);
    void closeEvent(QCloseEvent* event) override;

private:
    int err_ = 0;
    bool unloading_ = false;
};
