// Lays out a program folder as an installer would: the main archive and the invoice editor's archive with
// every table and their reference rows, and the feature file. What is already there is kept: an existing
// archive is only brought up to the current tables, an existing feature file is left as it is.
#include <cstdio>
#include <exception>
#include <string>

#include "apps/common/archive_schema.h"
#include "platform/db/reference_data.h"
#include "platform/db/schema.h"
#include "platform/os/files.h"
#include "platform/os/text_file.h"

namespace {

void layOutArchive(const std::string& path, const db::SchemaRegistry& schema) {
    if (os::fileExists(path)) {
        db::upgradeArchive(path, schema);
    } else {
        db::createArchive(path, schema);
        std::printf("created %s\n", path.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PROGRAM_FOLDER REFERENCE_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const std::string reference = argv[2];
    try {
        db::SchemaRegistry mainSchema, paSchema;
        apps::declareMainArchive(mainSchema);
        db::loadReferenceRows(mainSchema, reference);
        apps::declarePaArchive(paSchema);
        db::loadReferenceRows(paSchema, reference + "/archivioPa");
        layOutArchive(folder + "archivio.mdb", mainSchema);
        layOutArchive(folder + "archivioPa.mdb", paSchema);
        const std::string features = folder + "permessi.kyv";
        if (!os::fileExists(features)) os::writeTextFile(features, "ALL\r\n", os::TextEncoding::Windows1252);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
