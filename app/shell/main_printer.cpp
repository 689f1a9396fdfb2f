/*
 * Lends every caller one shared QPrinter by reference.
 */
#include "app/shell/main_printer.h"

#include <QPrinter>

QPrinter& MainPrinter() {
  // Qt needs its application object before a QPrinter, hence no namespace-scope global.
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}
