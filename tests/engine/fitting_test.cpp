// The writer's arithmetic: WEBP target clamp, crop and pad plans, SVG fitted size, colour text.
#include "engine/colour_text.h"
#include "engine/fitting.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace xol::engine;

struct WebpCase {
    std::uint16_t width, height;
    CanvasSize expected;
};
class WebpTargetTest : public testing::TestWithParam<WebpCase> {};

// WebpTarget brings the longer side down to 14000 and scales the shorter side by the same ratio,
// so 20000 × 10000 becomes 14000 × 7000 with ratio 0.7. Sizes whose longer side is already at most
// 14000 come back unchanged.
TEST_P(WebpTargetTest, ClampsTheLongerSideTo14000) {
    const auto& c = GetParam();
    EXPECT_EQ(WebpTarget(c.width, c.height), c.expected);
}

// The rows cover landscape, square, portrait, a 14:1 aspect, the exact limit and a small size. The
// last two put the 16-bit maximum against a 1-pixel side: 1 × 14000 / 65535 is about 0.21, yet the
// short side must stay 1.
INSTANTIATE_TEST_SUITE_P(Targets, WebpTargetTest,
                         testing::Values(WebpCase{20000, 10000, {14000, 7000}}, WebpCase{20000, 20000, {14000, 14000}},
                                         WebpCase{10000, 20000, {7000, 14000}}, WebpCase{28000, 2000, {14000, 1000}},
                                         WebpCase{14000, 14000, {14000, 14000}}, WebpCase{1024, 500, {1024, 500}},
                                         // a side never rounds down to 0
                                         WebpCase{65535, 1, {14000, 1}}, WebpCase{1, 65535, {1, 14000}}));

// PlanCrop takes the source size, then the target size. It returns the largest region of the
// target's aspect, centred. For 400 × 200 cut to 1:1, the region is 200 × 200 at x = (400 − 200) /
// 2 = 100.
TEST(CropPlan, CentresTheTargetAspect) {
    const auto wide = PlanCrop(400, 200, 100, 100);
    EXPECT_EQ(wide.width, 200u);
    EXPECT_EQ(wide.height, 200u);
    EXPECT_EQ(wide.x, 100u);
    EXPECT_EQ(wide.y, 0u);
    // A 200 × 400 source cut to 2:1 keeps the full width, so the height is 200 / 2 = 100 and y =
    // (400 − 100) / 2 = 150.
    const auto tall = PlanCrop(200, 400, 200, 100); // the target is relatively wider
    EXPECT_EQ(tall.width, 200u);
    EXPECT_EQ(tall.height, 100u);
    EXPECT_EQ(tall.y, 150u);
    // The source already has the target's 2:1 aspect, so the crop is the whole picture.
    const auto same = PlanCrop(300, 150, 100, 50);
    EXPECT_EQ(same.width, 300u);
    EXPECT_EQ(same.height, 150u);
    // A very wide target never asks for a crop of height 0.
    EXPECT_EQ(PlanCrop(1, 1, 30000, 1).height, 1u);
}

// PlanPad grows the canvas instead of cutting. For 400 × 200 to 1:1 the height must reach 400: 200
// rows are added, 100 above, and no side border.
TEST(PadPlan, BordersOutToTheTargetAspect) {
    const auto even = PlanPad(400, 200, 100, 100);
    EXPECT_EQ(even.border, 0u);
    EXPECT_EQ(even.borderTop, 100u);
    const auto odd = PlanPad(401, 200, 100, 100); // 201 rows short: trunc(100.5) on each side
    EXPECT_EQ(odd.height, 401u);
    EXPECT_EQ(odd.borderTop, 100u);
    // A 100 × 300 source padded to 2:1 needs a width of 600, leaving (600 − 100) / 2 = 250 columns
    // on each side and no top border.
    const auto tall = PlanPad(100, 300, 200, 100);
    EXPECT_EQ(tall.width, 600u);
    EXPECT_EQ(tall.border, 250u);
    EXPECT_EQ(tall.borderTop, 0u);
    // Extreme aspects are computed wide instead of wrapping at 65536.
    EXPECT_EQ(PlanPad(2048, 1024, 512, 32768).height, 131072u);
}

// SvgFittedSize scales the document to the largest size inside the target with the same aspect,
// upward too. For 200 × 100 in 512 × 512 the width limits: the factor is 2.56, giving 512 × 256.
TEST(SvgFittedSize, KeepsTheDocumentAspectInsideTheTarget) {
    EXPECT_EQ(SvgFittedSize(200, 100, 512, 512), (CanvasSize{512, 256}));
    EXPECT_EQ(SvgFittedSize(100, 100, 512, 256), (CanvasSize{256, 256}));
    EXPECT_EQ(SvgFittedSize(100, 200, 300, 300), (CanvasSize{150, 300}));
    EXPECT_EQ(SvgFittedSize(48, 48, 64, 64), (CanvasSize{64, 64}));
}

// LibraryColourText turns #AARRGGBB into #RRGGBBAA. The input must be exactly a '#' and eight
// digits, so both the 4-character string and the one without '#' throw.
TEST(ColourText, MovesAlphaBehindBlue) {
    EXPECT_EQ(LibraryColourText("#FF0000FF"), "#0000FFFF");
    EXPECT_EQ(LibraryColourText("#80123456"), "#12345680");
    EXPECT_THROW((void)LibraryColourText("#123"), std::invalid_argument);
    EXPECT_THROW((void)LibraryColourText("FF0000FF0"), std::invalid_argument);
    try {
        (void)LibraryColourText("#1234");
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Couleur invalide : attendu format #AARRGGBB");
    }
    // IsClearBackground looks only at the two alpha digits after '#'. "#00" counts as clear
    // although it is no full colour, and "#0" has no full pair, so it does not.
    EXPECT_TRUE(IsClearBackground("#00FF0000"));
    EXPECT_TRUE(IsClearBackground("#00"));
    EXPECT_FALSE(IsClearBackground("#FF000000"));
    EXPECT_FALSE(IsClearBackground("#0"));
}

} // namespace
