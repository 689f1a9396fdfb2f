#pragma once
// The entry functions of the filter dialogs, one per Filter-menu item, and
// the lookup by the main window's filter number (used by the repeat-last-
// filter action). Each entry does nothing without a usable active layer
// (filter_frame.h) or when its dialog does not exist.
void FilterLevelExecute(int display);
void FilterTonecurveExecute();
void FilterChannelExecute();
void FilterHSVExecute();
void FilterBalanceExecute();
void FilterPosterExecute();
void FilterARGBExecute();
void FilterGaussExecute();
void FilterConcentExecute();
void FilterRyusenExecute();
void FilterUniExecute();
void FilterMotionExecute();
void FilterRadialExecute();
void FilterMosaicExecute();
void FilterNoiseExecute();

// FilterLevelExecute's display is the histogram display to preselect
// (0 luminance, 1 RGB), −1 to keep the last one.
//
// Runs the entry of filter number n (1 levels with the last display, 2 tone
// curve, 3 channel gain, 4 channel mixer, 5 hue/saturation/value, 6 colour
// balance, 9 posterize, 10 Gauss, 11 motion blur, 12 radial blur, 13 mosaic,
// 14 noise, 15 radial lines, 16 parallel lines, 17 sea
// urchin lines, 18 clouds, 19 sand); other numbers do nothing.
void RunFilterByNumber(int n);
