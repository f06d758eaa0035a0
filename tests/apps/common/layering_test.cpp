// The folders depend downwards only: the platform knows nothing of the suite, the shared services nothing of the
// subsystems, a subsystem nothing of the shell or the programs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

// The height of each folder; a folder may include any folder of its own height or below. The subsystems stand side
// by side above the shared services; the shell, which launches them, above them.
const std::map<std::string, int> heights{
    {"platform/os", 0},  {"platform/db", 1}, {"platform/ui", 2}, {"platform/desktop", 3}, {"shared", 4},
    {"registries", 5},   {"cemetery", 5},    {"sales", 5},       {"einvoice", 5},         {"purchases", 5},
    {"accounting", 5},   {"agenda", 5},      {"editor", 5},      {"sync", 5},             {"shell", 6},
    {"apps", 7},         {"tools", 7},
};

// The folder of a path relative to the source root: "platform/ui" for platform/ui/x.h, "shell" for shell/x.h.
std::string folderOf(const std::string& path) {
    const auto slash = path.find('/');
    if (slash == std::string::npos) return {};
    const std::string top = path.substr(0, slash);
    if (top != "platform") return top;
    const auto second = path.find('/', slash + 1);
    return second == std::string::npos ? std::string() : path.substr(0, second);
}

TEST(Layering, NoFolderIncludesOneAboveIt) {
    const fs::path root = TEST_SOURCE_DIR;
    const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    int files = 0;
    for (const auto& [folder, height] : heights) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            ++files;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                const std::string target = folderOf(m[1]);
                const auto found = heights.find(target);
                if (found == heights.end() || target == folder) continue;
                EXPECT_LE(found->second, height) << fs::relative(entry.path(), root).string() << ":" << n
                                                 << " includes " << m[1];
            }
        }
    }
    EXPECT_GT(files, 100);
}

TEST(Layering, FoldersAreToldApartByTheirPath) {
    EXPECT_EQ(folderOf("platform/ui/form.h"), "platform/ui");
    EXPECT_EQ(folderOf("shell/TForm1.h"), "shell");
    EXPECT_EQ(folderOf("registries/TfrmClienti.h"), "registries");
    EXPECT_EQ(folderOf("list_card.h"), "");
}

}  // namespace
