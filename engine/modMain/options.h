#pragma once
// The option keys of the settings file (section "Option", and the main window's switches in
// section "Tool"): one table with each key's spelling, type, default and range, and the one
// reading of each key that the run, the job, the windows and the options dialog all use, so the
// dialog shows what the run will use. No value is cached: every read goes to the settings file,
// so what the options dialog stores takes effect at the next use.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Int: a 16-bit whole number within the key's range. Flag: on only when the value is exactly 1
// (stored "1"/"0"). Switch: a menu check mark, on when not 0 (stored "-1"/"0").
enum class OptionType { Double, Int, Flag, Switch, Text };

// Every key, in the order in which the options dialog loads and stores them, then the keys
// that only other windows read.
enum class Option : int {
    SelectedTab,
    CurvatureSmallRangeFrom,
    CurvatureSmallRangeTo,
    CurvatureSmallRangeStep,
    CurvatureLargeRangeFrom,
    CurvatureLargeRangeTo,
    CurvatureLargeRangeStep,
    ConvergenceMaxIteration,
    ConvergenceDiffWidth,
    ConvergencePrecision,
    ChartMomentCurvature,
    ChartLoadDisplacement,
    ChartStress,
    ChartStrain,
    ChartMoment,
    ChartCurvature,
    ChartDisplacement,
    FileSolver,
    TableSolver,
    TableSection,
    TableSolid,
    TableBar,
    TableTendon,
    StrainSolidFrom,
    StrainSolidTo,
    StrainSolidStep,
    StrainBarFrom,
    StrainBarTo,
    StrainBarStep,
    StrainTendonFrom,
    StrainTendonTo,
    StrainTendonStep,
    MessagesBeepStart,
    MessagesBeepEnd,
    MessagesBeepConvergence,
    MessagesPausePreLoading,
    MessagesPauseWatch,
    MessagesBeepStartSound,
    MessagesBeepEndSound,
    MessagesBeepConvergenceSound,
    MessagesPausePreLoadingSound,
    MessagesPauseWatchSound,
    WindowArrange,
    CurvatureUserRangeStep, // the curvature-step box's text, kept by the main window
    ToolBar,                // section "Tool": the main window's switches
    StatusBar,
    Resize,
    Count
};

struct OptionKey {
    Option id;
    const char* section; // "Option" or "Tool"
    const char* key;
    OptionType type;
    // Doubles in the general number form, integers and flags as decimal text, texts as they
    // are; a sound's default is a file name in the media folder (see mediaFile).
    const char* defaultText;
    bool mediaFile;
    // Other spellings, where they differ in case: the one the analysis run asks for
    // ("Tabletendon") and the one a write creates ("Toolbar"). Section and key names match
    // without regard to case, so every spelling reaches one value.
    const char* runKey;
    const char* writeKey;
    // The values an Int key takes; any other stored value reads as the default.
    int min;
    int max;
};

inline constexpr int kOptionCount = static_cast<int>(Option::Count);
// The options dialog's keys are the first kOptionDialogCount entries.
inline constexpr int kOptionDialogCount = 43;

extern const std::array<OptionKey, kOptionCount> kOptionKeys;

const OptionKey& fncOptionKey(Option id);
// The entry of a key name, matched without regard to case (the run's spellings included);
// nullptr for a name that is no option key.
const OptionKey* fncOptionFind(std::string_view key);

// The default as text: for a sound gMediaPath & the file name, at the moment of the call.
std::string fncOptionDefaultText(Option id);

// The readers, each with the key's default; a reader of another type than the key's raises
// error 51. A stored text that is no number of the key's type (no number, not whole for an
// integer, outside 16 bits, outside an Int key's range) reads as the default.
double fncOptionDouble(Option id);
int fncOptionInt(Option id);
// Flag keys: on only when the value is exactly 1. Switch keys: on when it is not 0.
bool fncOptionFlag(Option id);
std::string fncOptionText(Option id);

// Writes one value as text with fncUtilWriteProfileString; false when it could not be written.
bool fncOptionWrite(Option id, const std::string& value);
// A Flag as "1" or "0", a Switch as "-1" or "0".
bool fncOptionWriteFlag(Option id, bool on);
