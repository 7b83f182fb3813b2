#include "engine_api/xol_engine.h"

#include <gtest/gtest.h>

namespace {

TEST(EngineExports, PlusWrapsAndStringGivesTheBanner) {
    const std::uint32_t a = 4294967295u, b = 1;
    EXPECT_EQ(Plus(&a, &b), 0u);
    std::u16string text;
    EXPECT_EQ(String(&text), &text);
    EXPECT_EQ(text, u"\u2665 XOL\u2022IMAGE \u2665");
}

TEST(EngineEntry, MissingFileAndEmptyRequest) {
    EngineSource source;
    EngineOutput output;
    auto* s = &source;
    auto* o = &output;
    source.path = u"/nonexistent/xol/source.png";
    EXPECT_FALSE(ProcessXol(&s, &o));
    EXPECT_EQ(output.status, 2);
    EXPECT_EQ(output.message, u"fileNotFound");
    source.path.clear();
    EXPECT_FALSE(ProcessXol(&s, &o));
    EXPECT_EQ(output.message, u"noSourceFound");
}

} // namespace
