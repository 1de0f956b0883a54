#pragma once
// The keys of section "Option" of the settings file: one table with each key's spelling, type
// and default, read and written through the functions below. No value is cached: every read
// goes to the settings file, so what the options dialog stores takes effect at the next use.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

enum class OptionType { Double, Int, Flag, Text };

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
    Count
};

struct OptionKey {
    Option id;
    const char* section; // "Option"
    const char* key;
    OptionType type;
    // Doubles in the general number form, integers and flags as decimal text, texts as they
    // are; a sound's default is a file name in the media folder (see mediaFile).
    const char* defaultText;
    bool mediaFile;
    // The spelling the analysis run asks for where it differs in case ("Tabletendon");
    // section and key names match without regard to case, so both reach one value.
    const char* runKey;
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

// Readers, each with the key's default; a reader of another type than the key's raises error 51.
// Doubles: fncUtilGetProfileDouble; integers and flags: GetPrivateProfileIntA (a flag is on only
// when the value is exactly 1); texts: fncUtilGetProfileString.
double fncOptionDouble(Option id);
int fncOptionInt(Option id);
bool fncOptionFlag(Option id);
std::string fncOptionText(Option id);
// The analysis run's 16-bit reading (fncMainGetProfileInt16, under the run's spelling): a value
// outside -32768..32767 raises error 51 naming the key.
int16_t fncOptionInt16(Option id);
bool fncOptionRunFlag(Option id);

// Writes one value as text with fncUtilWriteProfileString.
void fncOptionWrite(Option id, const std::string& value);
