#pragma once
// The workstation and the running program.
#include <string>

namespace os {

// The host name up to its first '.', as the workstation's name for per-workstation rows. A name longer than
// 15 characters does not fit the name field of the older workstations and reads as empty, as it does there.
std::string computerName();

// The folder of the running executable, ending in '/'.
std::string programFolder();

// The root of the file system that holds `path`: "/" for an absolute path, empty for a relative one.
std::string diskRoot(const std::string& path);

}  // namespace os
