// A folder tree as a value, so a test can show that an operation changed nothing.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace testhilfe {

// Every entry below `wurzel` by its relative path with forward slashes: a file maps to its
// content, a folder to "<Ordner>", anything else to "<Sonstiges>". A missing root gives {}.
std::map<std::string, std::string> Baum(const std::filesystem::path& wurzel);

}  // namespace testhilfe
