#pragma once
// modUtil: typed settings-file access, system queries, text and number helpers, paper sizes.
#include <cstdint>
#include <string>
#include <vector>

namespace tavo {

// ---- Settings files -------------------------------------------------------------------------
// Every reader takes its default per call; a bare file name lives in the Windows directory.
// Values are at most 254 bytes; a text holding NUL is cut at it for the call.
std::string fncUtilGetProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, const std::string& fileName);
// A stored text that is not a number (the empty value included) gives the default.
double fncUtilGetProfileDouble(const std::string& section, const std::string& key,
                               double defaultValue, const std::string& fileName);
float fncUtilGetProfileSingle(const std::string& section, const std::string& key,
                              float defaultValue, const std::string& fileName);
// The value as text even when it looks like a number (Diameter: a size name or a number).
std::string fncUtilGetProfileVariant(const std::string& section, const std::string& key,
                                     const std::string& defaultValue, const std::string& fileName);
std::string fncUtilGetProfileVariant(const std::string& section, const std::string& key,
                                     double defaultValue, const std::string& fileName);
// Key names of the section in file order. With n >= 1 names, `keys` holds n + 1 entries (the last
// one empty); with none, `keys` is left as it was.
int16_t fncUtilGetProfileKeys(const std::string& section, std::vector<std::string>& keys,
                              const std::string& fileName);
// Nonzero on success; 0 when the file cannot be written (the old file stays whole).
int32_t fncUtilWriteProfileString(const std::string& section, const std::string& key,
                                  const std::string& value, const std::string& fileName);
int32_t fncUtilWriteWinIni(const std::string& section, const std::string& key, const std::string& value);
// Why a write to a settings file failed, for a message: cannot write "<path>": <the system's reason>
std::string fncUtilWriteFailure(const std::string& fileName);
// For a write made on the side of what the user does (window placement, column widths, the last
// tab of a dialog): a failure stops nothing and is told once on standard error,
// "Tavo: <what> not saved: cannot write "<path>": <reason>." Returns `written`.
bool fncUtilSideWrite(bool written, const std::string& what, const std::string& fileName);
std::string fncUtilGetSystemIniString(const std::string& section, const std::string& key,
                                      const std::string& defaultValue);

// ---- System queries -------------------------------------------------------------------------
// "" when the value is missing. Roots: tavo::HKEY_LOCAL_MACHINE (platform/core/system.h).
std::string fncUtilGetRegString(uint32_t root, const std::string& subKey, const std::string& valueName);
// Major + minor / 100 with two decimals ("6.01"); the host kernel stands in for Windows.
std::string fncUtilGetWindowsVersion();
// No trailing "/".
std::string fncUtilGetWindowsDirectory();
// Splits the program's arguments; count is set to 0 first. Returns the count.
int16_t fncUtilGetCommandArgs(int16_t& count, std::vector<std::string>& args);
// Appends the pieces of `text` split at any of `delimiters` (outside double quotes) to `list`,
// which afterwards holds count + 1 entries, the last empty. Empty pieces are dropped.
void fncUtilSplitArgs(std::string text, std::string delimiters, int16_t& count,
                      std::vector<std::string>& list);

// ---- Text ------------------------------------------------------------------------------------
// folder + "/" + file, the "/" left out when the folder ends with one.
std::string fncUtilAddPath(const std::string& folder, const std::string& fileName);
// Removes plain spaces from the front of `text` (in place) and returns it.
std::string fncUtilTrimLeadingSpaces(std::string& text);
std::string fncUtilTrimLeadingSpaces(std::string&& text);
// Shortens a path for a caption: head + "..." + tail. A width of 0 becomes 40 in the caller's variable.
std::string fncUtilCompactPath(const std::string& path, int16_t& width);
std::string fncUtilCompactPath(const std::string& path, int16_t&& width = 0);

// ---- Numbers ---------------------------------------------------------------------------------
// Round half up: floor(x + 0.5).
double fncUtilRound(double x);

// A value that carries its own type, as the max/min helpers take it.
struct Variant {
    enum class Kind { Empty, Null, Integer, Long, Single, Double, Currency, String, Boolean };

    Kind kind = Kind::Empty;
    int16_t i16 = 0;
    int32_t i32 = 0;
    float sng = 0;
    double dbl = 0;
    int64_t cur = 0; // currency in units of 1/10000
    std::string str;
    bool boolean = false;

    Variant() = default;
    Variant(int16_t v) : kind(Kind::Integer), i16(v) {}
    // An int literal is an Integer when it fits 16 bits, else a Long.
    Variant(int v);
    Variant(int32_t v, bool asLong);
    Variant(float v) : kind(Kind::Single), sng(v) {}
    Variant(double v) : kind(Kind::Double), dbl(v) {}
    Variant(std::string v) : kind(Kind::String), str(std::move(v)) {}
    Variant(const char* v) : kind(Kind::String), str(v) {}
    Variant(bool v) : kind(Kind::Boolean), boolean(v) {}

    static Variant Long(int32_t v) { return Variant(v, true); }
    static Variant Currency(int64_t tenThousandths);
    static Variant Null();

    bool isNumber() const; // Integer, Long, Single, Double or Currency
    // The numeric value; raises error 51 for any other kind.
    double toDouble() const;
    bool operator==(const Variant& o) const;
};

// a when a >= b (a <= b), else b; the chosen operand keeps its type. Raises error 51 when either
// operand is not a number kind.
Variant fncUtilMax(const Variant& a, const Variant& b);
Variant fncUtilMin(const Variant& a, const Variant& b);

// ---- Paper sizes -----------------------------------------------------------------------------
struct PaperSize {
    std::string Name; // UTF-8
    float Width = 0;  // mm
    float Height = 0; // mm
};

// Indexed by the Windows paper-size code, 1 to 41 once filled; index 0 does not exist.
class PaperSizeArray {
public:
    bool empty() const { return items_.empty(); }
    int16_t lower() const { return 1; }
    int16_t upper() const { return static_cast<int16_t>(items_.size()); } // 0 while empty
    // Out of 1..upper() throws std::out_of_range (subscript out of range).
    PaperSize& operator[](int index);
    const PaperSize& operator[](int index) const;
    void redim(int16_t upperIndex); // discards the entries
    void clear() { items_.clear(); }

private:
    std::vector<PaperSize> items_;
};

extern PaperSizeArray gPaperSizes;
void fncUtilInitPaperSizes();

} // namespace tavo
