#pragma once
// Text between the models (bytes, UTF-8, or Windows-1252 from files written on Windows) and Qt.
#include <QString>
#include <string>

namespace tavo {

// UTF-8 when the bytes are valid UTF-8, else Windows-1252.
QString toQString(const std::string& bytes);
// What we write is UTF-8.
std::string fromQString(const QString& text);

} // namespace tavo
