#pragma once
// The number of pages in a PDF file as Qt's printer writes it; -1 when the
// file cannot be read.
#include <QFile>
#include <QRegularExpression>
#include <QString>

inline int PdfPageCount(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QString text = QString::fromLatin1(file.readAll());
  return int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)"))));
}
