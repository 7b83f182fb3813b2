/*
 * Checks the record rules without a database: IsValid on images, groups and folders, the mapping
 * between format numbers and names, and archive serialisation. ValidImage builds a base image that
 * passes IsValid, and each case changes one thing on it. The archive tests compare ToArchiveText
 * output with hand-built token text. They also read text and binary archives back into fresh
 * records and expect malformed input to throw.
 */
#include "library/records.h"
#include "library/records_serialize.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace {

using xol::test::Bytes;

// Both ids are 23 characters long, the length IsValid accepts; one character fewer or more fails.
// The archives write each of them as 23 followed by the text.
const std::string kIdA = "kQz20250114Abc093015XyZ";
const std::string kIdB = "mNp20250114Def093016UvW";

// Passes IsValid for any size the format allows. It sets a group parent and leaves the folder
// parent empty.
xol::XolImage ValidImage(xol::ImageFormat format, std::uint16_t w, std::uint16_t h) {
    xol::XolImage image;
    image.name = u"icon";
    image.xolId = kIdA;
    image.xolVersion = kIdB;
    image.groupId = kIdA;
    image.imageFormat = format;
    image.size = {w, h};
    return image;
}

struct SizeCase {
    xol::ImageFormat format;
    std::uint16_t width;
    std::uint16_t height;
    bool valid;
};

class ImageValidity : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ImageValidity, FollowsTheFormatLimits) {
    const auto& c = GetParam();
    EXPECT_EQ(xol::IsValid(ValidImage(c.format, c.width, c.height)), c.valid);
}

// Limits shown by the cases: ico up to 256, webp up to 16383, png 32768 wide accepted, tga 32769
// wide refused, and icns up to 1024. A width of 3 is refused for png, ico and icns. none and
// format 12 fail at any size.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ImageValidity,
    ::testing::Values(SizeCase{xol::ImageFormat::ico, 256, 256, true}, SizeCase{xol::ImageFormat::ico, 257, 256, false},
                      SizeCase{xol::ImageFormat::webp, 16383, 16383, true}, SizeCase{xol::ImageFormat::webp, 16384, 16384, false},
                      SizeCase{xol::ImageFormat::png, 32768, 4, true}, SizeCase{xol::ImageFormat::png, 3, 100, false},
                      SizeCase{xol::ImageFormat::ico, 3, 100, false}, SizeCase{xol::ImageFormat::tga, 32769, 4, false},
                      SizeCase{xol::ImageFormat::icns, 1024, 1024, true}, SizeCase{xol::ImageFormat::icns, 1025, 16, false},
                      SizeCase{xol::ImageFormat::icns, 3, 16, false}, SizeCase{xol::ImageFormat::none, 64, 64, false},
                      SizeCase{static_cast<xol::ImageFormat>(12), 64, 64, false}));

TEST(Records, ParentAndIdentifierRules) {
    xol::XolImage image = ValidImage(xol::ImageFormat::png, 64, 64);
    // An image with neither parent fails. A folder parent alone passes, and so do both parents
    // together.
    image.groupId.clear();
    EXPECT_FALSE(xol::IsValid(image));
    image.folderId = kIdB;
    EXPECT_TRUE(xol::IsValid(image));
    image.groupId = kIdA; // both set passes
    EXPECT_TRUE(xol::IsValid(image));
    image.xolId = kIdA.substr(0, 22);
    EXPECT_FALSE(xol::IsValid(image));
    image.xolId = kIdA + "x";
    EXPECT_FALSE(xol::IsValid(image));

    // A default image fails IsValid, yet it starts 4096 wide with resizeMode and outSideMode on.
    xol::XolImage fresh;
    EXPECT_FALSE(xol::IsValid(fresh));
    EXPECT_EQ(fresh.size[0], 4096);
    EXPECT_TRUE(fresh.resizeMode);
    EXPECT_TRUE(fresh.outSideMode);

    xol::XolGroup group;
    group.name = u"g";
    group.xolId = kIdA;
    group.xolVersion = kIdB;
    EXPECT_TRUE(xol::IsValid(group));
    // Icon data makes a group invalid until hasDudi is set and the icon has a format other than
    // none.
    group.icon.data = "png";
    EXPECT_FALSE(xol::IsValid(group));
    group.hasDudi = true;
    EXPECT_FALSE(xol::IsValid(group)); // format still none
    group.icon.imageFormat = xol::ImageFormat::png;
    EXPECT_TRUE(xol::IsValid(group));

    xol::XolFolder folder;
    folder.name = u"f";
    folder.xolId = kIdA;
    folder.xolVersion = kIdB;
    // A folder with neither parent fails. Setting folderId makes it pass.
    EXPECT_FALSE(xol::IsValid(folder));
    folder.folderId = kIdA;
    EXPECT_TRUE(xol::IsValid(folder));
}

TEST(Records, FormatNames) {
    EXPECT_EQ(xol::FormatName(xol::ImageFormat::png), "png");
    EXPECT_EQ(xol::FormatName(xol::ImageFormat::tga), "tga");
    EXPECT_EQ(xol::FormatName(xol::ImageFormat::none), "");
    EXPECT_EQ(xol::FormatName(xol::ImageFormat::icns), "icns");
    // Formats without a name, none and 11, give an empty string. Stored values 11 and 12 read back
    // as none, while 9 and 10 map to tga and icns.
    EXPECT_EQ(xol::FormatName(static_cast<xol::ImageFormat>(11)), "");
    EXPECT_EQ(xol::ImageFormatFromStored(10), xol::ImageFormat::icns);
    EXPECT_EQ(xol::ImageFormatFromStored(11), xol::ImageFormat::none);
    EXPECT_EQ(xol::ImageFormatFromStored(12), xol::ImageFormat::none);
    EXPECT_EQ(xol::ImageFormatFromStored(9), xol::ImageFormat::tga);
}

// Archive texts written by hand from the token rules: class information "0 0" on first
// occurrence, a byte string as length + space + bytes, a wide string as its code-unit count
// + space + UTF-16LE bytes, the size array as "2" + width + height.
TEST(RecordArchives, GroupText) {
    // The count before a name's bytes is in UTF-16 code units. So Web writes 3 followed by six
    // bytes, and the emoji name in ImageText writes 2.
    xol::XolGroup group;
    group.id = 3;
    group.name = u"Web";
    group.xolId = kIdA;
    group.xolVersion = kIdB;
    group.description = u"Hi";
    group.childrensCount = 7;
    const std::string expected = Bytes("0 0 0 0 3 3 W\0e\0b\0 23 kQz20250114Abc093015XyZ 23 mNp20250114Def093016UvW 0  0 2 "
                                       "H\0i\0 7 0 0 0  0\n");
    EXPECT_EQ(xol::ToArchiveText(group), expected);
}

TEST(RecordArchives, FolderText) {
    xol::XolFolder folder;
    folder.id = 5;
    folder.name = u"f";
    folder.xolId = kIdA;
    folder.xolVersion = kIdB;
    folder.options = "ab";
    folder.folderId = kIdB;
    // The options ab are written as 2 ab. The empty group id is written as 0, followed by the
    // folder parent id.
    const std::string expected =
        Bytes("0 0 0 0 5 1 f\0 23 kQz20250114Abc093015XyZ 23 mNp20250114Def093016UvW 2 ab 0  23 mNp20250114Def093016UvW\n");
    EXPECT_EQ(xol::ToArchiveText(folder), expected);
}

TEST(RecordArchives, ImageText) {
    xol::XolImage image = ValidImage(xol::ImageFormat::webp, 1024, 500);
    image.id = 10;
    image.outSideMode = false;
    // The size array appears as 2 1024 500 just before the final format number.
    image.name = u"\U0001F600";
    const std::string expected = Bytes("0 0 0 0 10 2 =\xD8\0\xDE 23 kQz20250114Abc093015XyZ 23 mNp20250114Def093016UvW 0  "
                                       "23 kQz20250114Abc093015XyZ 0  0  0 1 0 0 0 2 1024 500 4\n");
    EXPECT_EQ(xol::ToArchiveText(image), expected);
}

TEST(RecordArchives, TextRoundTrips) {
    // Strings containing NULs, newlines, spaces and characters outside the Basic Multilingual
    // Plane come back unchanged, because each is written with its length in front.
    xol::XolImage image = ValidImage(xol::ImageFormat::ico, 256, 256);
    image.fullPath = u"C:\\x\U0001F600 y";
    image.isFullPath = true;
    image.resizeMode = false;
    image.options = Bytes("a\0b\n c");
    xol::XolImage back;
    xol::FromArchiveText(xol::ToArchiveText(image), back);
    EXPECT_EQ(back, image);

    xol::XolGroup group;
    group.name = u"G \n";
    group.hasDudi = true;
    group.icon = {Bytes("\x89PNG\0\r\n"), xol::ImageFormat::png};
    group.description = u"d\U00010000";
    xol::XolGroup groupBack;
    xol::FromArchiveText(xol::ToArchiveText(group), groupBack);
    EXPECT_EQ(groupBack, group);
}

TEST(RecordArchives, BinaryRoundTrip) {
    xol::XolImage image = ValidImage(xol::ImageFormat::gif, 32, 48);
    image.name = u"n\U0001F600";
    image.options = Bytes("\0\1\2");
    std::ostringstream os;
    {
        xol::BinaryOArchive ar(os);
        ar << image;
    }
    const std::string bytes = os.str();
    std::istringstream is(bytes);
    xol::BinaryIArchive in(is, bytes.size());
    xol::XolImage back;
    in >> back;
    EXPECT_EQ(back, image);
}

TEST(RecordArchives, RefusesNewerClassVersionAndHugeLengths) {
    xol::XolFolder folder;
    // Three inputs must be refused: class version 1 in the second field, a name length far beyond
    // the input, and text that ends right after the name's first byte.
    EXPECT_ANY_THROW(xol::FromArchiveText(std::string("0 1 0 0 5 1 f\0 0  0  0  0 \n", 30), folder));
    EXPECT_ANY_THROW(xol::FromArchiveText("0 0 0 0 5 99999999999 f", folder));
    EXPECT_ANY_THROW(xol::FromArchiveText("0 0 0 0 5 1 f", folder));
}

} // namespace
