/*
 * Routes Esc and the close box through the same Command1_Click(1) as the Cancel button, so a
 * subclass handles cancelling in one place. That handler ends the dialog with unload, which
 * records the error number and sets unloading_ to let the close through.
 */
#include "ui/dialogs/cancel_dialog.h"

#include "ui/main/guard.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QVBoxLayout>

QVBoxLayout* CancelDialog::buttonColumn(std::array<QPushButton*, 4>& buttons)
{
    auto* column = new QVBoxLayout;
    const char* captions[] = {"OK", "Cancel", "Default...", "Help"};
    for (int i = 0; i < 4; ++i) {
        buttons[size_t(i)] = new QPushButton(captions[i], this);
        buttons[size_t(i)]->setObjectName("Command1");
        buttons[size_t(i)]->setProperty("Index", i);
        // With auto-default on, a focused button would take Enter away from OK.
        buttons[size_t(i)]->setAutoDefault(false);
        column->addWidget(buttons[size_t(i)]);
        connect(buttons[size_t(i)], &QPushButton::clicked, this,
                [this, i] { runGuarded("Command1_Click", [&] { Command1_Click(i); }); });
    }
    buttons[0]->setDefault(true);
    column->addStretch(1);
    return column;
}

void CancelDialog::Form_QueryUnload(int& /*Cancel*/, int UnloadMode)
{
    if (UnloadMode == 0)
        Command1_Click(1);
}

void CancelDialog::reject()
{
    // Esc presses Cancel.
    if (unloading_)
        return QDialog::reject();
    runGuarded("Command1_Click", [this] { Command1_Click(1); });
}

void CancelDialog::unload(int err)
{
    err_ = err;
    // Set before accept or reject, so a close event they cause does not run Cancel a second time.
    unloading_ = true;
    if (err == 0)
        accept();
    else
        QDialog::reject();
}

void CancelDialog::closeEvent(QCloseEvent* event)
{
    if (!unloading_) {
        int cancel = 0;
        runGuarded("Form_QueryUnload", [&] { Form_QueryUnload(cancel, 0); });
    }
    event->accept();
}
