#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "system/UnicodeString.h"

// What several fuzz targets share: a scratch folder of their own and the input as a file in it.

// A folder made once per process in memory (/dev/shm) or under the temporary folder; it is removed when
// the process ends.
const std::filesystem::path& ScratchFolder();

// Points SETUP_ROOT at a machine in the scratch folder, so that no path a target maps reaches the user's
// own emulated machine. Call it before the first path is mapped.
void UseScratchMachine();

// Writes the input to a file of the scratch folder (plainly: the targets read files, they do not test
// how they are written) and returns its Windows path.
UnicodeString WriteScratchFile(const std::string& name, const uint8_t* data, size_t size);

// Ends the run as a finding: libFuzzer keeps the input and reports the message.
[[noreturn]] void Finding(const std::string& what);
