// The SVG copy: what drawing editors keep for themselves is stripped (and nothing else), a drawing
// that is not square gets a square viewBox, and what cannot be read is left out with its reason.
#include "generation/svg_copy.h"

#include <gtest/gtest.h>

namespace {

// Mixes what an editor keeps for itself (its namespaces and attributes, metadata, the namedview
// and comments) with drawing content that must survive: defs, a gradient, an xlink reference and
// an escaped title.
const std::string kInkscape = R"svg(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<!-- Created with Inkscape (http://www.inkscape.org/) -->
<svg
   xmlns:dc="http://purl.org/dc/elements/1.1/"
   xmlns:cc="http://creativecommons.org/ns#"
   xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"
   xmlns="http://www.w3.org/2000/svg"
   xmlns:xlink="http://www.w3.org/1999/xlink"
   xmlns:sodipodi="http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd"
   xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape"
   width="48" height="48" viewBox="0 0 48 48"
   sodipodi:docname="logo.svg" inkscape:version="1.2">
  <metadata id="metadata7"><rdf:RDF><cc:Work rdf:about=""><dc:title>Logo</dc:title></cc:Work></rdf:RDF></metadata>
  <sodipodi:namedview id="base" pagecolor="#ffffff" inkscape:zoom="8"/>
  <defs><linearGradient id="g"><stop offset="0" style="stop-color:#fff"/></linearGradient></defs>
  <!-- layer comment -->
  <g inkscape:label="Layer 1" inkscape:groupmode="layer" id="layer1">
    <rect x="4" y="4" width="40" height="40" fill="url(#g)" sodipodi:nodetypes="cccc"/>
    <use xlink:href="#g"/>
    <title>Logo &amp; more</title>
  </g>
</svg>
)svg";

TEST(SvgCopy, WhatEditorsKeepForThemselvesIsStripped) {
    const auto copy = xol::CleanSvg(kInkscape);
    ASSERT_TRUE(copy.text) << copy.problem;
    const std::string& text = *copy.text;
    // Each name must be gone completely, whether it was an element, an attribute prefix or comment
    // text.
    for (const char* gone : {"inkscape", "sodipodi", "metadata", "rdf:", "dc:title", "Created with", "layer comment", "namedview"})
        EXPECT_EQ(text.find(gone), std::string::npos) << gone << "\n" << text;
    // xlink:href stays even though it is outside the SVG namespace, and the entity &amp; stays
    // escaped.
    for (const char* kept : {"<defs>", "linearGradient", "<rect", "xlink:href=\"#g\"", "Logo &amp; more", "viewBox=\"0 0 48 48\""})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << "\n" << text;
    // The drawing is already square (48×48), so it is not padded.
    EXPECT_FALSE(copy.padded);
    EXPECT_LT(text.size(), kInkscape.size());
}

// One row: the root's attributes plus the expected result. An empty string skips that check.
struct ShapeCase {
    const char* name;
    const char* root;    // the <svg> element's attributes
    bool padded;
    const char* viewBox; // expected, or "" for none
    const char* width;   // expected width and height, or "" for none
};

class SvgShape : public testing::TestWithParam<ShapeCase> {};

// Wraps the attributes in a minimal svg root with one rect.
TEST_P(SvgShape, ANonSquareDrawingGetsASquareViewBox) {
    const ShapeCase& c = GetParam();
    const auto copy = xol::CleanSvg(std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" ") + c.root + "><rect/></svg>");
    ASSERT_TRUE(copy.text) << copy.problem;
    EXPECT_EQ(copy.padded, c.padded);
    const auto has = [&](const std::string& attribute) { return copy.text->find(attribute) != std::string::npos; };
    // Checks the first character only, so "" skips the viewBox check.
    if (*c.viewBox) {
        EXPECT_TRUE(has(std::string("viewBox=\"") + c.viewBox + "\"")) << *copy.text;
    }
    if (*c.width) {
        EXPECT_TRUE(has(std::string("width=\"") + c.width + "\"")) << *copy.text;
        EXPECT_TRUE(has(std::string("height=\"") + c.width + "\"")) << *copy.text;
    }
}

// Wide 200×100: the short side grows to 200 and is centred by moving y up (200 − 100) / 2 = 50,
// giving "0 -50 200 200", and width and height both become 200. Tall "10,10,50,100"
// (comma-separated): x moves by (100 − 50) / 2 = 25, so 10 − 25 = −15. SizeOnly makes both sides
// 30mm. With no size, or with percentages, nothing is padded.
INSTANTIATE_TEST_SUITE_P(
    Table, SvgShape,
    testing::Values(ShapeCase{"Square", R"(width="64" height="64" viewBox="0 0 32 32")", false, "0 0 32 32", "64"},
                    ShapeCase{"Wide", R"(width="200" height="100" viewBox="0 0 200 100")", true, "0 -50 200 200", "200"},
                    ShapeCase{"Tall", R"(viewBox="10,10,50,100")", true, "-15 10 100 100", ""},
                    ShapeCase{"SizeOnly", R"(width="30mm" height="15mm")", true, "", "30mm"},
                    ShapeCase{"NoSize", R"(id="x")", false, "", ""},
                    ShapeCase{"RelativeSize", R"(width="100%" height="50%")", false, "", ""}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

// Non-XML text, a root that is not svg, and empty input each give no text and a non-empty reason.
TEST(SvgCopy, WhatCannotBeReadIsLeftOutWithItsReason) {
    for (const std::string& bad : {std::string("not xml"), std::string("<html><body/></html>"), std::string()}) {
        const auto copy = xol::CleanSvg(bad);
        EXPECT_FALSE(copy.text) << bad;
        EXPECT_FALSE(copy.problem.empty());
    }
    // 17 MiB of spaces is refused as well.
    EXPECT_FALSE(xol::CleanSvg(std::string(17u * 1024u * 1024u, ' ')).text);
}

} // namespace
