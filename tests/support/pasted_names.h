#pragma once
// Names as a user pastes them into a name field (line breaks, a tab, spaces
// at the ends, characters XML treats specially, characters outside the BMP,
// a long name) and the one-line name the field keeps; the tests of each file
// that stores names read these back.
#include <QString>
#include <vector>

namespace testing_support {

struct PastedName {
  QString pasted;
  QString kept;
};

inline std::vector<PastedName> PastedNames() {
  const QString same[] = {QStringLiteral("  <a & \"b\" 'c', d=e>  "),
                          QString::fromUtf8("\xF0\x9F\x8E\xA8 \xE7\xB5\xB5"), QString(1000, QChar(0x7B46))};
  std::vector<PastedName> names = {{QStringLiteral("Ink\r\nwork\n"), QStringLiteral("Ink work")},
                                   {QStringLiteral("Cell\tnext"), QStringLiteral("Cell next")}};
  for (const QString& name : same) names.push_back({name, name});
  return names;
}

}  // namespace testing_support
