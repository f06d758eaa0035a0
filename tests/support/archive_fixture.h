#pragma once
// A fresh main archive for a test: every declared table and the reference rows, in a temporary folder that
// goes away with the fixture.
#include <filesystem>
#include <string>

namespace testing_support {

class ArchiveFixture {
public:
    ArchiveFixture();
    ~ArchiveFixture();
    ArchiveFixture(const ArchiveFixture&) = delete;
    ArchiveFixture& operator=(const ArchiveFixture&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    std::string archivePath() const { return (folder_ / "archivio.mdb").string(); }
    // "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<archive>"
    std::string connectionString() const;

private:
    std::filesystem::path folder_;
};

}  // namespace testing_support
