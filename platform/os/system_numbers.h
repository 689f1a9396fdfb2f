#pragma once
// How the user writes numbers, from the environment's locale settings.

namespace platform {

// True when the user's numeric locale (the first of LC_ALL, LC_NUMERIC and
// LANG that is set, as the C library takes it) writes a decimal comma, as
// de_DE, fr_FR, ru_RU, tr_TR and pt_BR do. False for a locale that is not
// installed, for "C" and when none is set. The process's own locale, which
// the program keeps at "C" for numbers, does not count.
bool UserDecimalComma();

}  // namespace platform
