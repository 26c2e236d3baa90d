#pragma once
// The per-machine data folder "~/.local/share/Zemora2/" and its sub-folders. Every accessor creates its folder
// (with parents) when missing and returns the path with a trailing "/". The root can be replaced, so tests and
// tools run the same code on a temporary folder. An empty root means "no data folder": nothing is created.
#include <string>

namespace zemora {

// The system data root: the home folder from the password database + "/.local/share/Zemora2/", or "" when the
// home folder cannot be found.
std::string systemDataRoot();

// Replaces the data root for the whole process (a trailing "/" is added when missing). Pass
// systemDataRoot() to go back.
void setDataRoot(const std::string& root);

std::string getDataFolder();
std::string getSettingsFolder();
std::string getTempFolder();
std::string getUsersFolder();
std::string getArchivedUsersFolder();
std::string getShaderCacheFolder();
std::string getShaderCacheFile();

// Creates the folder and its parents; true when it exists afterwards.
bool ensureFolder(const std::string& path);

} // namespace zemora
