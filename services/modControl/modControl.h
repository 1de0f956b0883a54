#pragma once
// modControl, the parts without a screen: check-mark text, the numeric key filter and the
// recent-path list. The window helpers are in modControl_qt.h.
#include <array>
#include <cstdint>
#include <string>

namespace tavo {

// "+" gives 1, "" gives 0; any other text raises error 51.
int16_t fncControlCheckValue(const std::string& text);
// 1 gives "+", 0 gives ""; any other value raises error 51.
std::string fncControlCheckText(int16_t value);

// Lets the key through (returned unchanged) when the kind allows it, else sets `keyAscii` to 0,
// beeps and returns 0. Kinds: "Integer"/"Long" digits and Backspace, "-Integer"/"-Long" also
// "-", "Single"/"Double" digits, Backspace and ".", "-Single"/"-Double" also "-"; any other text
// is itself the list of allowed characters.
int16_t fncControlKeyFilter(int16_t& keyAscii, const std::string& kind);

// Recent project paths: slot 0 the oldest, the newest in the highest filled slot, "" empty.
// Slot 5 stays empty.
inline std::array<std::string, 6> gRecentPath;

// The list operations without the menu (modControl_qt.h adds the menu).
void fncControlReadRecentPaths(const std::string& fileName);
void fncControlSaveRecentPaths(const std::string& fileName);
void fncControlAddRecentPathToList(const std::string& path);
// True when the path was in the list.
bool fncControlRemoveRecentPathFromList(const std::string& path);

} // namespace tavo
