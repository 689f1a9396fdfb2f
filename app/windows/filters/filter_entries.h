#pragma once
// The entry functions of the filter dialogs, one per Filter-menu item, and
// the lookup by the main window's filter number (used by the repeat-last-
// filter action). Each entry does nothing without a usable active layer
// (filter_frame.h) or when its dialog does not exist.
void FilterARGBExecute();
void FilterGaussExecute();
void FilterConcentExecute();
void FilterRyusenExecute();
void FilterUniExecute();

// Runs the entry of filter number n (4 channel mixer, 10 Gauss, 15 radial
// lines, 16 parallel lines, 17 sea urchin lines, 18 clouds, 19 sand); other
// numbers do nothing.
void RunFilterByNumber(int n);
