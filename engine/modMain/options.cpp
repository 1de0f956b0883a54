/*
 * Defines the table of option keys and reads and writes their values in the settings file. A
 * reader uses the enum value as an index into the table, checks the entry's type and asks the
 * profile functions for its section and key, passing the entry's default. Int, Flag and Switch
 * keys share storedInt, which turns unsuitable text into the default. Both writers end in
 * fncOptionWrite, which may use another spelling of the key. The only state besides the constant
 * table is gMediaPath, which sound defaults pick up at each call.
 */
#include "engine/modMain/options.h"

#include "engine/modMain/model.h"
#include "platform/core/error51.h"
#include "platform/core/numtext.h"
#include "services/modUtil/modUtil.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

constexpr const char* kSection = "Option";
// The 16-bit limits, for keys without a range of their own. Only wholeNumber looks at min and max,
// so they have no effect on Double and Text keys.
constexpr int kLowest = INT16_MIN, kHighest = INT16_MAX;

constexpr OptionKey key(Option id, const char* name, OptionType type, const char* def,
                        bool media = false, const char* runKey = nullptr)
{
    return {id, kSection, name, type, def, media, runKey, nullptr, kLowest, kHighest};
}

// An Int key that only takes the values min..max.
constexpr OptionKey index(Option id, const char* name, const char* def, int min, int max)
{
    return {id, kSection, name, OptionType::Int, def, false, nullptr, nullptr, min, max};
}

constexpr OptionKey toolSwitch(Option id, const char* name, const char* def, const char* writeKey = nullptr)
{
    return {id, "Tool", name, OptionType::Switch, def, false, nullptr, writeKey, kLowest, kHighest};
}

using T = OptionType;
using O = Option;

// The lengths are compared first, so indexing b with a's positions stays in bounds. The casts are
// needed because tolower is undefined for negative char values.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Every typed reader passes through here, so asking for a key as the wrong type raises an error
// before the settings file is read.
const OptionKey& typed(Option id, OptionType type)
{
    const OptionKey& k = fncOptionKey(id);
    if (k.type != type)
        tavo::raiseError51(std::string("option ") + k.key + " read as another type");
    return k;
}

// A whole number within the key's range, from the whole stored text; nothing for any other text.
std::optional<int> wholeNumber(const OptionKey& k, const std::string& text)
{
    const std::optional<double> v = tavo::parseNumber(text);
    // The comparison with trunc rejects fractions such as 2.5, and also NaN, which is unequal to
    // itself. The range test has to come before the cast below, since converting a double that
    // does not fit an int is undefined.
    if (!v || *v != std::trunc(*v) || *v < k.min || *v > k.max)
        return std::nullopt;
    return static_cast<int>(*v);
}

// The reading of Int, Flag and Switch keys: what is stored, or the default for anything else.
int storedInt(const OptionKey& k)
{
    // Read as text, not as a number, so that unsuitable content can be told from a real 0. A
    // stored "4" for WindowArrange, whose range is 0..3, is refused and the default "2" is
    // returned.
    const std::string text = tavo::fncUtilGetProfileString(k.section, k.key, k.defaultText, fncMainSettingsFile());
    if (const std::optional<int> v = wholeNumber(k, text))
        return *v;
    // Dereferenced without a test: the default of every Int, Flag and Switch entry must itself be
    // a whole number within that entry's min and max.
    return *wholeNumber(k, k.defaultText);
}

} // namespace

// The rows must stand in the order of the Option enum, because fncOptionKey finds them by position
// and does not compare the id. A forgotten row still compiles, but it shifts the later ones and
// leaves an empty last entry with null names.
const std::array<OptionKey, kOptionCount> kOptionKeys = {{
    index(O::SelectedTab, "SelectedTab", "1", 1, 6),
    key(O::CurvatureSmallRangeFrom, "CurvatureSmallRangeFrom", T::Double, "0"),
    key(O::CurvatureSmallRangeTo, "CurvatureSmallRangeTo", T::Double, "2E-05"),
    key(O::CurvatureSmallRangeStep, "CurvatureSmallRangeStep", T::Double, "1E-07"),
    key(O::CurvatureLargeRangeFrom, "CurvatureLargeRangeFrom", T::Double, "2E-05"),
    key(O::CurvatureLargeRangeTo, "CurvatureLargeRangeTo", T::Double, "0.5"),
    key(O::CurvatureLargeRangeStep, "CurvatureLargeRangeStep", T::Double, "1E-06"),
    key(O::ConvergenceMaxIteration, "ConvergenceMaxIteration", T::Int, "1000"),
    key(O::ConvergenceDiffWidth, "ConvergenceDiffWidth", T::Int, "6"),
    key(O::ConvergencePrecision, "ConvergencePrecision", T::Int, "3"),
    key(O::ChartMomentCurvature, "ChartMomentCurvature", T::Flag, "1"),
    key(O::ChartLoadDisplacement, "ChartLoadDisplacement", T::Flag, "1"),
    key(O::ChartStress, "ChartStress", T::Flag, "1"),
    key(O::ChartStrain, "ChartStrain", T::Flag, "1"),
    key(O::ChartMoment, "ChartMoment", T::Flag, "1"),
    key(O::ChartCurvature, "ChartCurvature", T::Flag, "1"),
    key(O::ChartDisplacement, "ChartDisplacement", T::Flag, "1"),
    key(O::FileSolver, "FileSolver", T::Flag, "0"),
    key(O::TableSolver, "TableSolver", T::Flag, "1"),
    key(O::TableSection, "TableSection", T::Flag, "0"),
    key(O::TableSolid, "TableSolid", T::Flag, "1"),
    key(O::TableBar, "TableBar", T::Flag, "1"),
    key(O::TableTendon, "TableTendon", T::Flag, "1", false, "Tabletendon"),
    key(O::StrainSolidFrom, "StrainSolidFrom", T::Double, "-0.001"),
    key(O::StrainSolidTo, "StrainSolidTo", T::Double, "0.01"),
    key(O::StrainSolidStep, "StrainSolidStep", T::Double, "1E-05"),
    key(O::StrainBarFrom, "StrainBarFrom", T::Double, "-0.1"),
    key(O::StrainBarTo, "StrainBarTo", T::Double, "0.1"),
    key(O::StrainBarStep, "StrainBarStep", T::Double, "0.0001"),
    key(O::StrainTendonFrom, "StrainTendonFrom", T::Double, "-0.1"),
    key(O::StrainTendonTo, "StrainTendonTo", T::Double, "0.1"),
    key(O::StrainTendonStep, "StrainTendonStep", T::Double, "0.0001"),
    key(O::MessagesBeepStart, "MessagesBeepStart", T::Flag, "1"),
    key(O::MessagesBeepEnd, "MessagesBeepEnd", T::Flag, "1"),
    key(O::MessagesBeepConvergence, "MessagesBeepConvergence", T::Flag, "1"),
    key(O::MessagesPausePreLoading, "MessagesPausePreLoading", T::Flag, "0"),
    key(O::MessagesPauseWatch, "MessagesPauseWatch", T::Flag, "1"),
    key(O::MessagesBeepStartSound, "MessagesBeepStartSound", T::Text, "chimes.wav", true),
    key(O::MessagesBeepEndSound, "MessagesBeepEndSound", T::Text, "chimes.wav", true),
    key(O::MessagesBeepConvergenceSound, "MessagesBeepConvergenceSound", T::Text, "start.wav", true),
    key(O::MessagesPausePreLoadingSound, "MessagesPausePreLoadingSound", T::Text, "ding.wav", true),
    key(O::MessagesPauseWatchSound, "MessagesPauseWatchSound", T::Text, "ding.wav", true),
    index(O::WindowArrange, "WindowArrange", "2", 0, 3), // 3: "Do Nothing"
    key(O::CurvatureUserRangeStep, "CurvatureUserRangeStep", T::Text, "Small"),
    toolSwitch(O::ToolBar, "ToolBar", "1", "Toolbar"),
    toolSwitch(O::StatusBar, "StatusBar", "1"),
    toolSwitch(O::Resize, "Resize", "-1"),
}};

const OptionKey& fncOptionKey(Option id)
{
    const int i = static_cast<int>(id);
    // The limit passed is the last valid index, not the number of entries, so Option::Count lies
    // outside it.
    tavo::checkIndex("option", i, kOptionCount - 1);
    return kOptionKeys[static_cast<std::size_t>(i)];
}

// Compares only the key field, which also finds "Tabletendon" and "Toolbar", as they differ from
// it in case alone. The section plays no part, so a name has to be unique across "Option" and
// "Tool". The pointer refers to the constant table and is not to be freed.
const OptionKey* fncOptionFind(std::string_view name)
{
    for (const OptionKey& k : kOptionKeys)
        if (sameName(k.key, name))
            return &k;
    return nullptr;
}

std::string fncOptionDefaultText(Option id)
{
    const OptionKey& k = fncOptionKey(id);
    // Joined without adding a separator, so gMediaPath must already end in one: "media/" and
    // "ding.wav" give "media/ding.wav".
    return k.mediaFile ? gMediaPath + k.defaultText : std::string(k.defaultText);
}

double fncOptionDouble(Option id)
{
    const OptionKey& k = typed(id, OptionType::Double);
    // The default is kept as text in the table and parsed at each call; should it not parse, 0 is
    // passed as the default.
    return tavo::fncUtilGetProfileDouble(k.section, k.key, tavo::parseNumber(k.defaultText).value_or(0),
                                         fncMainSettingsFile());
}

int fncOptionInt(Option id) { return storedInt(typed(id, OptionType::Int)); }

bool fncOptionFlag(Option id)
{
    const OptionKey& k = fncOptionKey(id);
    // Switch keys are handled first because typed would raise an error for them below. The two
    // types judge the same number differently: a stored -1 turns a Switch on but leaves a Flag
    // off.
    if (k.type == OptionType::Switch)
        return storedInt(k) != 0;
    return storedInt(typed(id, OptionType::Flag)) == 1;
}

std::string fncOptionText(Option id)
{
    const OptionKey& k = typed(id, OptionType::Text);
    // gMediaPath is added to the default only; a stored sound name is returned without it.
    return tavo::fncUtilGetProfileString(k.section, k.key, fncOptionDefaultText(id), fncMainSettingsFile());
}

// The value is checked against neither type nor range. An Int key given unsuitable text stores it
// and then reads back as its default.
bool fncOptionWrite(Option id, const std::string& value)
{
    const OptionKey& k = fncOptionKey(id);
    return tavo::fncUtilWriteProfileString(k.section, k.writeKey ? k.writeKey : k.key, value,
                                           fncMainSettingsFile()) != 0;
}

bool fncOptionWriteFlag(Option id, bool on)
{
    const OptionKey& k = fncOptionKey(id);
    // Called for its type check alone: any key that is neither Switch nor Flag raises an error
    // before anything is written.
    if (k.type != OptionType::Switch)
        typed(id, OptionType::Flag);
    return fncOptionWrite(id, on ? (k.type == OptionType::Switch ? "-1" : "1") : "0");
}
