#pragma once
// The View menu's switch marks (fit at open, ruler, grid, pixel grid, brush
// size, layer preview, multi-threading) from the settings they stand for.
// A switch run by its key copies its mark into its setting, so the marks
// must agree with the settings from the moment those are read, not only
// after the menu first dropped down.
class TMainForm;

void CheckViewSwitches(TMainForm& form);
