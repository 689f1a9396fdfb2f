/*
 * Nudges the value 1e-9 away from zero, then truncates it.
 */
#include "app/objects/shown_whole.h"

#include <cmath>

double TruncShown(double value) { return std::trunc(value + std::copysign(1e-9, value)); }
