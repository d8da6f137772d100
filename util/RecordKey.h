#pragma once

#include <cstdint>

// The one-byte key of the scrambled record files, shared with the uninstaller that reads them back.
constexpr uint8_t RecordKey = KELVORY_RECORD_KEY;
