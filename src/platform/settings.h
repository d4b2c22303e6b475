// The settings file that stands in for the registry: $XDG_CONFIG_HOME/qk/settings.ini
// (default ~/.config/qk/settings.ini), UTF-8, one section per key path, e.g.
//
//   [HKEY_CURRENT_USER\Software\<maker>\<title>]
//   SaveDir=/home/me/saves
//   [QK]
//   PakDirKey=0x5A
//
// Values are strings; "dword:0000001a" gives a 32-bit number and "hex:01,02" binary data, as in
// registry export files. Section and value names compare without regard to ASCII case.
// The game only reads it.
#pragma once
#include <cstdint>
#include <string>

enum SettingsValueType : int { kRegNone = 0, kRegSz = 1, kRegBinary = 3, kRegDword = 4 };

// Folder of the settings file ($XDG_CONFIG_HOME/qk), UTF-8.
std::string SettingsFolder();
// Reads the file again (tests point XDG_CONFIG_HOME elsewhere and reload).
void SettingsReload();

// A registry-style value. Section and name are Shift-JIS; a string value is returned in Shift-JIS,
// a dword as its four little-endian bytes. False when the section or value is missing.
bool SettingsQueryValue(const char* sjisSection, const char* sjisName, std::string& data, int& type);

// A string value as the file holds it (UTF-8), for values that name the system's own things (a
// folder). False when missing or not a plain string.
bool SettingsQueryText(const char* sjisSection, const char* sjisName, std::string& utf8);

// Plain lookups for settings of our own; the default when missing or malformed.
std::string SettingsGetString(const char* sjisSection, const char* sjisName, const char* sjisDefault);
int64_t SettingsGetInt(const char* sjisSection, const char* sjisName, int64_t defaultValue);
