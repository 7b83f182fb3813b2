// The desktop's optional sources without a window: which files a slot takes (by header, SVG by
// name), the labels the "More sources" row shows, the set a generation gets.
#include "core/text.h"
#include "ui/drop/more_sources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using xol::SourceSlot;

// Hands back each key as its own text, so expected labels read as message keys.
class Texts final : public xol::Translator {
public:
    std::u16string Text(std::string_view key) const override { return xol::FromUtf8(key); }
};

// A PNG header of width x height with an alpha channel (the row reads headers only).
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    // The length is passed explicitly because the literal holds nul bytes that would otherwise end
    // the string early.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Appends width, then height, as four bytes each, most significant first: 32 becomes 00 00 00
    // 20.
    for (const std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xFF);
    bytes += std::string("\x08\x06\0\0\0", 5);
    bytes += std::string(4, '\0'); // CRC, not checked
    return bytes;
}

class MoreSourcesTest : public testing::Test {
protected:
    void SetUp() override {
        // Joining the run's random seed and the test's name gives each test its own folder, which
        // TearDown removes whole.
        dir = fs::temp_directory_path() / ("xol-more-sources-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir);
        // Gives each test a picture known only by its header, an SVG known by its name, and a file
        // that is no picture at all.
        Write("small.png", PngHeader(32, 32));
        Write("dark.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>");
        Write("notes.txt", "not a picture");
    }
    void TearDown() override { fs::remove_all(dir); }
    // Returns the new file's path in the form Set and Detail take.
    std::u16string Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return Path(name);
    }
    std::u16string Path(const std::string& name) const { return xol::FromUtf8((dir / name).string()); }
    fs::path dir;
    xol::ui::MoreSources sources;
    Texts texts;
};

TEST_F(MoreSourcesTest, SlotsTakePicturesAndShowTheirKindAndSize) {
    EXPECT_EQ(sources.Label(SourceSlot::Small, texts), u"sourceSlotSmall");
    // Asserted because every label below assumes both slots took their files.
    ASSERT_TRUE(sources.Set(SourceSlot::Small, Path("small.png")));
    ASSERT_TRUE(sources.Set(SourceSlot::Dark, Path("dark.svg")));
    // The label joins the slot's key, a middle dot, the picture's kind and, when the header gives
    // it, width × height.
    EXPECT_EQ(sources.Label(SourceSlot::Small, texts), u"sourceSlotSmall \u00B7 PNG 32\u00D732");
    EXPECT_EQ(sources.Label(SourceSlot::Dark, texts), u"sourceSlotDark \u00B7 SVG");
    EXPECT_EQ(sources.Detail(SourceSlot::Dark), Path("dark.svg"));
    EXPECT_EQ(sources.Count(), 2u);

    // no picture, no file, the main slot: refused, nothing changes
    struct Refused {
        SourceSlot slot;
        std::u16string path;
    };
    // Refused: a text file, a file that does not exist, the main slot (which the desktop fills
    // elsewhere), and an empty path.
    for (const auto& [slot, path] : {Refused{SourceSlot::Small, Path("notes.txt")}, Refused{SourceSlot::Small, Path("gone.png")},
                                     Refused{SourceSlot::Main, Path("small.png")}, Refused{SourceSlot::Tinted, u""}}) {
        // Names the path of any case that is wrongly accepted.
        SCOPED_TRACE(xol::ToUtf8(path));
        EXPECT_FALSE(sources.Set(slot, path));
    }
    // A refused Set keeps the file the slot already had.
    EXPECT_EQ(sources.Of(SourceSlot::Small).path, Path("small.png"));
    EXPECT_EQ(sources.Count(), 2u);

    // Clearing a slot brings its label back to the bare key.
    sources.Clear(SourceSlot::Small);
    EXPECT_FALSE(sources.Has(SourceSlot::Small));
    EXPECT_EQ(sources.Label(SourceSlot::Small, texts), u"sourceSlotSmall");
}

TEST_F(MoreSourcesTest, AGenerationGetsOneSetWithTheMainSourceAndEveryGivenSlot) {
    ASSERT_TRUE(sources.Set(SourceSlot::Monochrome, Path("dark.svg")));
    // One generation set whose main source is the given path; only the slots that were filled
    // carry a path.
    const auto sets = sources.Sets(u"/in/logo.svg");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].Main(), u"/in/logo.svg");
    EXPECT_EQ(sets[0].Path(SourceSlot::Monochrome), Path("dark.svg"));
    for (const SourceSlot slot : {SourceSlot::Small, SourceSlot::Dark, SourceSlot::Tinted, SourceSlot::Foreground, SourceSlot::Background})
        EXPECT_FALSE(sets[0].Has(slot));
    // The set names no folder of its own.
    EXPECT_TRUE(sets[0].folder.empty());
    sources.ClearAll();
    EXPECT_EQ(sources.Count(), 0u);
}

TEST(MoreSourcesLabels, EverySlotHasItsMessageKey) {
    EXPECT_EQ(xol::ui::SlotLabelKey(SourceSlot::Small), "sourceSlotSmall");
    EXPECT_EQ(xol::ui::SlotLabelKey(SourceSlot::Monochrome), "sourceSlotMonochrome");
    EXPECT_EQ(xol::ui::SlotLabelKey(SourceSlot::Main), "sourceSlotMain");
}

} // namespace
