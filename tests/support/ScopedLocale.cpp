/*
 * Clears LC_ALL, LC_NUMERIC and LC_CTYPE so that LANG alone decides the locale.
 */
#include "support/ScopedLocale.h"

ScopedLocale::ScopedLocale(const char* lang)
    : all_("LC_ALL", nullptr),
      numeric_("LC_NUMERIC", nullptr),
      ctype_("LC_CTYPE", nullptr),
      lang_("LANG", lang) {}
