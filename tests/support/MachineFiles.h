#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Reading back what an installation left on the emulated machine.

// The host path of a Windows path on drive C: under the machine's root ("C:\Users\x" ->
// root/drive_c/Users/x).
std::filesystem::path HostPathOf(const std::filesystem::path& setupRoot, const std::string& windowsPath);

// Decodes a scrambled record file: every byte XOR key, then the UTF-8 byte-order mark and lines each ended
// by CR LF. Throws std::runtime_error naming the file when it is missing or not of that form.
std::vector<std::string> DecodeRecordFile(const std::filesystem::path& file, uint8_t key);

// The labelled fields that lnkinfo prints for a link file ("Local path", "Working directory", ...).
// Throws std::runtime_error with lnkinfo's output when it cannot read the file.
std::map<std::string, std::string> ReadLinkFields(const std::filesystem::path& file);

// The whole content of a text file with CR LF turned into LF and the line breaks at its end removed.
std::string NormalisedText(const std::filesystem::path& file);
// The same for a text held in memory.
std::string NormalisedText(std::string text);
