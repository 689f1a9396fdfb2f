#pragma once
// The program's one printer: the printer settings command sets it up, and
// printing and the print options read the same object, so a printer chosen
// once stays chosen for the run. Made at first use, on the UI thread.
class QPrinter;

QPrinter& MainPrinter();
