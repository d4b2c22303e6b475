// What the tools that draw from a text description share: reading its lines, and writing the
// flip-book set and picture sheet they make.
#pragma once
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// Hands every line of the description that is not blank ('#' starts a comment) to `line` as its
// first word and a stream of the rest. 0 when every line was taken; else 1 after a message naming
// the line refused (or saying the file cannot be read).
int ReadToolDescription(const char* tool, const std::string& path,
                        const std::function<bool(const std::string& word, std::istringstream& rest)>& line);

// The name a sheet goes by: its ".lpc" path without folder and extension.
std::string SheetNameOf(const std::string& lpcPath);
// Writes the set's ".amf" and the sheet's ".lpc"; 0, or 1 after a message.
int WriteFlipBook(const char* tool, const std::string& amfPath, const std::vector<uint8_t>& set,
                  const std::string& lpcPath, const std::vector<uint8_t>& sheet);
