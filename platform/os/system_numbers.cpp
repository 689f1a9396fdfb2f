#include "platform/os/system_numbers.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

namespace platform {

bool UserDecimalComma() {
  // A locale object of its own: the environment's numeric settings without
  // touching the process's locale.
  locale_t user = newlocale(LC_NUMERIC_MASK, "", locale_t(0));
  if (user == locale_t(0)) return false;
  const char* point = nl_langinfo_l(RADIXCHAR, user);
  const bool comma = point != nullptr && std::strcmp(point, ",") == 0;
  freelocale(user);
  return comma;
}

}  // namespace platform
