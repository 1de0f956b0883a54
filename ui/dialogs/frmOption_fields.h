#pragma once
// The options dialog's fields: which option key each control shows, and how it is read.
#include "engine/modMain/options.h"
#include "ui/dialogs/frmOption.h"

#include <string>

struct frmOption::Field {
    int number; // 2..42, the load and store order
    Option id;
    int tab;    // 1..6
    QLineEdit* box = nullptr;
    QCheckBox* check = nullptr;
};
