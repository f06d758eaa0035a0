#pragma once
// Whole-file reads and writes, and the small file operations the suite needs.
#include <string>

namespace os {

bool fileExists(const std::string& path);    // a regular file (or a link to one); folders do not count
bool folderExists(const std::string& path);
// False when the file was not there or could not be removed.
bool deleteFile(const std::string& path);
// Moves `from` over `to` in one step (rename); both must lie on the same file system. False on failure.
bool replaceFile(const std::string& from, const std::string& to);
void sleepMs(int milliseconds);

// The file's bytes. Throws std::system_error when it cannot be read.
std::string readBinaryFile(const std::string& path);
// Writes the bytes to a temporary file beside `path` and renames it over `path`, so readers see either the old
// or the new content, never a part. A new file gets the mode the kernel gives it (0666 less the umask, or the
// folder's default ACL); a replaced one keeps its own, less the set-id bits. Throws std::system_error when the
// file cannot be written.
void writeBinaryFile(const std::string& path, const std::string& bytes);

}  // namespace os
