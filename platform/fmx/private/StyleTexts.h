#pragma once

#include <utility>
#include <vector>

// The style resources, compiled in: (name, text) pairs such as ("WIN10STYLE", "...").
const std::vector<std::pair<const char*, const char*>>& CompiledStyles();

// Applies the active style again to every control whose style is loaded.
void RestyleAll();
