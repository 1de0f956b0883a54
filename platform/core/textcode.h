#pragma once
// Files hold bytes. Text from files is shown as UTF-8, or as Windows-1252 where it is not valid
// UTF-8, so projects written on Windows open; what we write is UTF-8.
#include <string>
#include <string_view>

namespace tavo {

bool isValidUtf8(std::string_view bytes);
// UTF-8 for display: valid UTF-8 unchanged, anything else read as Windows-1252.
std::string displayText(std::string_view bytes);

// Byte-order marks: every reader skips a UTF-8 one and refuses UTF-16 text.
bool hasUtf8Bom(std::string_view bytes);
// A UTF-16 byte-order mark, or first characters (up to four) that each pair one zero byte
// with one other, the zero byte on the same side every time.
bool looksUtf16(std::string_view bytes);
// What the refusal of such a file says after "it is" or the file's name and "is".
inline constexpr const char* kUtf16NotRead = "UTF-16 text, which is not read (save it as UTF-8 or ANSI text)";

// Text for a message: control bytes (below 32, and 127) as \xNN, so none hides in a refusal.
std::string visibleText(std::string_view bytes);

} // namespace tavo
