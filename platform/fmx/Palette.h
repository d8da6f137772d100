#pragma once

#include <initializer_list>
#include <vector>

#include "system/UnicodeString.h"

class TClassInfo;

// The component palette: a form designer shows each registered class on its page.
void RegisterComponents(const UnicodeString& page, std::initializer_list<const TClassInfo*> classes);
// The names of the classes registered on page, in order of registration.
std::vector<UnicodeString> PaletteClasses(const UnicodeString& page);
