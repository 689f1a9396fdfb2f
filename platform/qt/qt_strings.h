#pragma once
// Text at the edge between the engine (std::wstring of UTF-32, UTF-8 bytes)
// and Qt (QString of UTF-16).
#include <QString>
#include <string>

namespace neet {

inline QString ToQString(const std::wstring& s) { return QString::fromStdWString(s); }
inline std::wstring FromQString(const QString& s) { return s.toStdWString(); }

// UTF-8 bytes to the window side's string.
inline QString ToUnicodeString(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

}  // namespace neet
