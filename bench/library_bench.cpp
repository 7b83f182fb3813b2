// Library benchmark: builds a library of 200 groups × 50 templates (folders three deep) plus one
// group of 500 templates, then times the group list, the largest group's tree, an export of
// everything and its import into an empty library. Prints one line per figure.
#include "core/random_id.h"
#include "core/text.h"
#include "library/library_database.h"
#include "library/library_queries.h"
#include "library/exchange_job.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds elapsed since start, as a double.
double Ms(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// Fills only the shared base fields. The id and the version are two separate draws from the
// generator.
xol::XolBase Node(xol::RandomGenerator& random, const std::string& name) {
    xol::XolBase base;
    base.name = xol::FromUtf8(name);
    base.xolId = random.NewNodeId();
    base.xolVersion = random.NewNodeId();
    return base;
}

// One group: three top folders, each with a sub-folder holding a sub-sub-folder; templates
// spread over the group and its nine folders.
xol::XolGroup AddGroup(xol::LibraryDatabase& db, xol::RandomGenerator& random, int index, int templates) {
    // Assigning through the XolBase reference overwrites only the base part, leaving the group's
    // own fields as set. The results of every insert in this function are ignored.
    xol::XolGroup group;
    static_cast<xol::XolBase&>(group) = Node(random, "Group " + std::to_string(index));
    group.description = u"benchmark group";
    (void)xol::InsertGroup(db, group);
    // The group itself comes first, followed by the nine folders, giving ten parents.
    std::vector<std::string> parents{group.xolId};
    for (int top = 0; top < 3; ++top) {
        std::string parent;
        for (int depth = 0; depth < 3; ++depth) {
            xol::XolFolder folder;
            static_cast<xol::XolBase&>(folder) = Node(random, "Folder " + std::to_string(top) + "." + std::to_string(depth));
            // A depth-0 folder hangs off the group, and each deeper folder hangs off the one made
            // just before it.
            if (depth == 0) folder.groupId = group.xolId; else folder.folderId = parent;
            (void)xol::InsertFolder(db, folder);
            parent = folder.xolId;
            parents.push_back(parent);
        }
    }
    for (int t = 0; t < templates; ++t) {
        xol::XolImage image;
        static_cast<xol::XolBase&>(image) = Node(random, "icon-" + std::to_string(t));
        // Templates go round-robin over the ten parents: template 0 goes on the group, 1 to 9 on
        // the folders in creation order, and 10 on the group again. With 50 templates, each parent
        // gets 5.
        const auto& parent = parents[static_cast<std::size_t>(t) % parents.size()];
        if (parent == group.xolId) image.groupId = parent; else image.folderId = parent;
        image.imageFormat = static_cast<xol::ImageFormat>(1 + t % 9);
        // Square sizes cycle from 16 to 255. For example, t = 250 gives 16 + 10 = 26.
        image.size = {static_cast<std::uint16_t>(16 + t % 240), static_cast<std::uint16_t>(16 + t % 240)};
        (void)xol::InsertImage(db, image);
    }
    return group;
}

} // namespace

int main(int argc, char** argv) {
    // Whatever folder is named, or the default temporary one, is wiped before the run and again at
    // the end.
    const std::filesystem::path base = argc > 1 ? argv[1] : std::filesystem::temp_directory_path() / "xol-library-bench";
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base / "a");
    std::filesystem::create_directories(base / "b");
    xol::RandomGenerator random(7);

    auto db = std::make_shared<xol::LibraryDatabase>(xol::FromUtf8((base / "a" / "xolDudi.db").string()), "~~~");
    (void)db->createSchema();
    auto start = Clock::now();
    xol::XolGroup largest;
    {
        // Every insert for the 201 groups happens while this Transaction object is alive, up to
        // the closing brace.
        xol::Transaction transaction(*db);
        for (int g = 0; g < 200; ++g) (void)AddGroup(*db, random, g, 50);
        largest = AddGroup(*db, random, 200, 500);
        (void)xol::RefreshGroupCount(*db, largest.xolId);
    }
    // The 10500 templates are 200 × 50 plus 500.
    std::printf("create 201 groups, 10500 templates: %.0f ms\n", Ms(start));

    start = Clock::now();
    // Measured outside any DatabaseUse, so the figure includes opening the database.
    auto groups = xol::LoadGroups(*db);
    std::printf("group list (cold: open + key + load) of %zu groups: %.1f ms\n", groups.size(), Ms(start));
    {
        // The DatabaseUse object keeps the connection open for this block, so these timings can be
        // compared with the cold ones before and after it.
        xol::DatabaseUse use(*db);
        start = Clock::now();
        groups = xol::LoadGroups(*db);
        std::printf("group list (connection open): %.1f ms\n", Ms(start));
        xol::FormatCounters counters;
        start = Clock::now();
        const auto tree = xol::LoadGroupTree(*db, largest, &counters);
        std::printf("tree of the 500-template group (connection open): %.1f ms (all=%u)\n", Ms(start),
                    static_cast<unsigned>(counters.all));
        start = Clock::now();
        (void)xol::LoadGroupTree(*db, groups[1], &counters);
        std::printf("tree of a 50-template group (connection open): %.1f ms\n", Ms(start));
    }
    start = Clock::now();
    (void)xol::LoadGroupTree(*db, largest);
    std::printf("tree of the 500-template group (cold: open + key + load): %.1f ms\n", Ms(start));

    auto exporter = std::make_shared<xol::ExchangeJob>(db);
    const auto file = base / "all.xolDudi";
    start = Clock::now();
    const auto exported = exporter->ExportNow(xol::FromUtf8(file.string()), {}, true);
    std::printf("export of everything: %.0f ms (%s, %ju bytes)\n", Ms(start),
                exported.result == xol::ExportResult::Written ? "written" : "FAILED",
                static_cast<std::uintmax_t>(std::filesystem::file_size(file)));

    auto target = std::make_shared<xol::LibraryDatabase>(xol::FromUtf8((base / "b" / "xolDudi.db").string()), "~~~");
    (void)target->createSchema();
    // Imports into the second, freshly created library in folder b.
    xol::ExchangeJob importer(target);
    start = Clock::now();
    const bool imported = importer.Import(xol::FromUtf8(file.string())).result == xol::ImportResult::Imported;
    std::printf("import into an empty library: %.0f ms (%s)\n", Ms(start), imported ? "imported" : "FAILED");
    start = Clock::now();
    (void)importer.Import(xol::FromUtf8(file.string()));
    std::printf("second import (all identical, classification only): %.0f ms\n", Ms(start));
    std::filesystem::remove_all(base);
    // Returns 0 only when the export was written and the first import succeeded.
    return exported.result == xol::ExportResult::Written && imported ? 0 : 1;
}
