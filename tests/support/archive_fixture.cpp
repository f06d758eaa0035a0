#include "support/archive_fixture.h"

#include <stdexcept>
#include <unistd.h>

#include "apps/common/archive_schema.h"
#include "platform/db/reference_data.h"
#include "platform/db/schema.h"

namespace testing_support {
namespace {

// Declaring the tables and reading the reference files once is enough for every fixture of a test program.
const db::SchemaRegistry& mainSchema() {
    static const db::SchemaRegistry schema = [] {
        db::SchemaRegistry s;
        apps::declareMainArchive(s);
        db::loadReferenceRows(s, TEST_SOURCE_DIR "/data/reference");
        db::showAmountsOf(s);  // as the programs show them
        return s;
    }();
    return schema;
}

}  // namespace

ArchiveFixture::ArchiveFixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "archivio-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    folder_ = pattern;
    db::createArchive(archivePath(), mainSchema());
}

ArchiveFixture::~ArchiveFixture() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string ArchiveFixture::connectionString() const {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + archivePath();
}

}  // namespace testing_support
