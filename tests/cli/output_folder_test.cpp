// What a generation does to the output folder, through the command line, each fixture made here:
// links in OUTDIR (a file link to outside, a dangling link, a linked folder leading outside or
// staying inside, OUTDIR itself a link) are replaced or refused and nothing outside OUTDIR
// changes; the hidden files a killed run left go with the next run; a second run into a folder
// another run holds waits and says so, or with --no-wait ends with 2.
#include "cli_runner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <map>

namespace xol::clitest {
namespace {

namespace fs = std::filesystem;

// Companion files, an SVG copy, outputs at OUTDIR's top and in a subfolder.
constexpr const char* kSet = R"({"companions": ["webmanifest", "htmlHead"], "svgCopy": "favicon.svg", "templates": [
  {"name": "favicon", "format": "ico", "width": 32, "height": 32},
  {"name": "icon-192", "format": "png", "width": 192, "height": 192},
  {"name": "a", "format": "png", "width": 16, "height": 16, "folder": "AppIcon.appiconset"},
  {"name": "b", "format": "png", "width": 32, "height": 32, "folder": "AppIcon.appiconset"}]})";

// Every entry below `folder` (links not followed): a file's bytes, "-> target" for a link, "/" for a folder.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = fs::relative(it->path(), folder).string();
        if (it->is_symlink()) entries[name] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_directory()) entries[name] = "/";
        else entries[name] = ReadFile(it->path());
    }
    return entries;
}

class OutputFolder : public testing::Test {
protected:
    void SetUp() override {
        WriteSvg(box.Path("logo.svg"), 64, 64);
        WriteText(box.Path("set.json"), kSet);
        // what lies outside OUTDIR, which no run may change
        WriteText(box.Path("elsewhere/favicon.ico"), "not ours");
        WriteText(box.Path("elsewhere/head.html"), "not ours either");
        fs::create_directories(box.Path("elsewhere/dir"));
    }
    RunResult Generate(const fs::path& outdir, std::vector<std::string> extra = {}) const {
        std::vector<std::string> args{"generate", "--set", box.Path("set.json").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(box.Path("logo.svg").string());
        args.push_back(outdir.string());
        return box.Run(args);
    }
    CliSandbox box;
};

// ---- links -----------------------------------------------------------------------------------

struct LinkCase {
    const char* name;
    void (*make)(const CliSandbox& box); // the links, made before the run
    const char* outdir;
    int exitCode;
    std::vector<const char*> written; // regular files (no links) the run leaves, below the sandbox
    const char* says;                 // on standard error; empty: nothing to say
};

class Links : public OutputFolder, public testing::WithParamInterface<LinkCase> {};

TEST_P(Links, AreReplacedOrRefusedAndNothingOutsideChanges) {
    const LinkCase& c = GetParam();
    fs::create_directories(box.Path("out"));
    c.make(box);
    const auto outside = Snapshot(box.Path("elsewhere"));
    const RunResult run = Generate(box.Path(c.outdir));
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_EQ(Snapshot(box.Path("elsewhere")), outside);
    for (const char* file : c.written) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(box.Path(file)))) << file;
        EXPECT_GT(fs::file_size(box.Path(file)), 0u) << file;
    }
    if (*c.says) EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    else EXPECT_EQ(run.err, "");
}

void FileLinksToOutside(const CliSandbox& box) {
    fs::create_symlink(box.Path("elsewhere/favicon.ico"), box.Path("out/favicon.ico"));
    fs::create_symlink(box.Path("elsewhere/head.html"), box.Path("out/head.html"));
    fs::create_symlink(box.Path("elsewhere/favicon.ico"), box.Path("out/favicon.svg"));
}
void DanglingLinks(const CliSandbox& box) {
    fs::create_symlink(box.Path("elsewhere/new-icon.png"), box.Path("out/icon-192.png"));
    fs::create_symlink(box.Path("elsewhere/new.webmanifest"), box.Path("out/site.webmanifest"));
}
void FolderLinkOutside(const CliSandbox& box) {
    fs::create_directory_symlink(box.Path("elsewhere/dir"), box.Path("out/AppIcon.appiconset"));
}
void FolderLinkInside(const CliSandbox& box) {
    fs::create_directories(box.Path("out/real"));
    fs::create_directory_symlink("real", box.Path("out/AppIcon.appiconset"));
}
void OutdirIsALink(const CliSandbox& box) { fs::create_directory_symlink(box.Path("out"), box.Path("linked-out")); }

const std::vector<const char*> kEverything{"out/favicon.ico", "out/icon-192.png", "out/head.html", "out/site.webmanifest",
                                           "out/favicon.svg", "out/AppIcon.appiconset/a.png", "out/AppIcon.appiconset/b.png"};

INSTANTIATE_TEST_SUITE_P(
    Table, Links,
    testing::Values(LinkCase{"FileLinksToOutside", FileLinksToOutside, "out", 0, kEverything, ""},
                    LinkCase{"DanglingLinks", DanglingLinks, "out", 0, kEverything, ""},
                    // the two outputs in the linked folder fail alone, the others are written
                    LinkCase{"FolderLinkOutside", FolderLinkOutside, "out", 1,
                             {"out/favicon.ico", "out/icon-192.png", "out/head.html", "out/site.webmanifest"},
                             "Its folder is a link that leads outside the output folder"},
                    LinkCase{"FolderLinkInside", FolderLinkInside, "out", 0, {"out/real/a.png", "out/real/b.png", "out/favicon.ico"}, ""},
                    LinkCase{"OutdirIsALink", OutdirIsALink, "linked-out", 0, kEverything, ""}),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// ---- a killed run ----------------------------------------------------------------------------

// The hidden files a killed run left (".NAME.DIGITS.part", beside its pictures and companion
// files) go with the next run into the folder; a folder of such a name, and files of other
// names, stay.
TEST_F(OutputFolder, AKilledRunsHiddenFilesGoWithTheNextRun) {
    WriteText(box.Path("out/.favicon.ico.1234567.part"), "half a picture");
    WriteText(box.Path("out/.head.html.42.part"), "half a head");
    WriteText(box.Path("out/AppIcon.appiconset/.a.png.99.part"), "half a picture");
    WriteText(box.Path("out/.notes.txt"), "the user's own");
    fs::create_directories(box.Path("out/.keep.1.part"));
    const RunResult run = Generate(box.Path("out"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> hidden;
    for (const auto& entry : fs::recursive_directory_iterator(box.Path("out")))
        if (entry.path().filename().string().front() == '.') hidden.push_back(fs::relative(entry.path(), box.Path("out")).string());
    std::sort(hidden.begin(), hidden.end());
    EXPECT_EQ(hidden, (std::vector<std::string>{".keep.1.part", ".notes.txt"}));
    EXPECT_EQ(ReadFile(box.Path("out/.notes.txt")), "the user's own");
}

// ---- two runs --------------------------------------------------------------------------------

// Holds the output folder as a run does (flock on the folder) for the life of the object.
class HeldFolder {
public:
    explicit HeldFolder(const fs::path& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~HeldFolder() { Release(); }
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;
    [[nodiscard]] bool Held() const { return held_; }
    void Release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        held_ = false;
    }

private:
    int fd_ = -1;
    bool held_ = false;
};

TEST_F(OutputFolder, ASecondRunWithNoWaitEndsWithTwoAndWritesNothing) {
    fs::create_directories(box.Path("out"));
    HeldFolder other(box.Path("out"));
    ASSERT_TRUE(other.Held());
    for (const char* command : {"generate", "testset"}) {
        const RunResult run = std::string(command) == "generate"
                                  ? Generate(box.Path("out"), {"--no-wait"})
                                  : box.Run({"testset", "--no-wait", box.Path("logo.svg").string(), box.Path("out").string()});
        EXPECT_EQ(run.exitCode, 2) << command << ": " << run.err;
        EXPECT_NE(run.err.find("the output folder is in use"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(box.Path("out").string()), std::string::npos) << run.err;
        EXPECT_TRUE(fs::is_empty(box.Path("out")));
    }
}

// Without --no-wait the second run says that it waits, writes nothing while the first holds the
// folder, and everything once it has let go. A link to the folder shares its lock.
TEST_F(OutputFolder, ASecondRunWaitsForTheFirstAndSaysSo) {
    fs::create_directories(box.Path("out"));
    fs::create_directory_symlink(box.Path("out"), box.Path("linked-out"));
    HeldFolder other(box.Path("out"));
    ASSERT_TRUE(other.Held());
    bool emptyWhileHeld = false;
    const RunResult run =
        box.RunUntilSaid({"generate", "--set", box.Path("set.json").string(), box.Path("logo.svg").string(),
                          box.Path("linked-out").string()},
                         "waiting for another run into", [&] {
                             emptyWhileHeld = fs::is_empty(box.Path("out"));
                             other.Release();
                         });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("waiting for another run into '" + box.Path("linked-out").string() + "'"), std::string::npos)
        << run.err;
    EXPECT_TRUE(emptyWhileHeld);
    for (const char* file : kEverything) EXPECT_TRUE(fs::is_regular_file(box.Path(file))) << file;
}

} // namespace
} // namespace xol::clitest
