#pragma once
// The options dialog's fields: which option key each control shows, and how it is read.
#include "ui/dialogs/frmOption.h"

#include <string>

// One key of section "Option": D a Double, I an integer, F a flag (1 ticked, else clear),
// T a text whose default is a file of the media folder.
struct OptionKey {
    const char* name;
    char type;
    double number; // the default of D, I and F keys
    const char* text; // T: the default file name after gMediaPath
};

namespace option {
inline constexpr OptionKey SelectedTab{"SelectedTab", 'I', 1, nullptr};
inline constexpr OptionKey WindowArrange{"WindowArrange", 'I', 2, nullptr};
} // namespace option

// Readers: a stored text that is not a number gives the key's default.
double optionDouble(const OptionKey& key);
int optionInt(const OptionKey& key);
bool optionFlag(const OptionKey& key);
std::string optionText(const OptionKey& key);
// The default as the dialog shows it: a number in the general number form, a flag "1"/"0",
// a text after the media folder.
std::string optionDefaultText(const OptionKey& key);
void writeOption(const OptionKey& key, const std::string& value);

struct frmOption::Field {
    int number; // 2..42, the load and store order
    const OptionKey* key;
    int tab;    // 1..6
    QLineEdit* box = nullptr;
    QCheckBox* check = nullptr;
};
