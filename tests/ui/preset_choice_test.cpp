// "From a preset…" without a window: the choices the page lists, the name a new group takes,
// and a preset becoming a selected group of a real library file.
#include "core/text.h"
#include "library/group_options.h"
#include "library/library_queries.h"
#include "tests/library/library_fixture.h"
#include "ui/views/main_view_logic.h"
#include "ui/views/preset_choice.h"

#include "recording_toasts.h"

#include <gtest/gtest.h>

namespace {

using namespace xol::ui;
using xol::XolGroup;

struct SelectionSink : MainViewSink {
    void GroupsReset(const std::vector<XolGroup>& groups, int selected) override {
        count = groups.size();
        selectedIndex = selected;
    }
    std::size_t count = 0;
    int selectedIndex = -2;
};

class PresetChoiceTest : public xol::test::LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        logic = std::make_unique<MainViewLogic>(db, &sink, toasts);
        ASSERT_TRUE(logic->Load());
    }
    void TearDown() override {
        logic.reset();
        LibraryTest::TearDown();
    }
    SelectionSink sink;
    std::shared_ptr<xol_test::RecordingToasts> toasts = std::make_shared<xol_test::RecordingToasts>();
    std::unique_ptr<MainViewLogic> logic;
};

TEST(PresetChoices, EveryPresetHasAGlyphANameAndALine) {
    const auto choices = PresetChoices();
    ASSERT_EQ(choices.size(), 7u);
    EXPECT_EQ(choices.front().key, "web");
    EXPECT_EQ(choices.front().name, u"Web");
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.key);
        EXPECT_FALSE(choice.description.empty());
        EXPECT_EQ(choice.description.find(u'\n'), std::u16string::npos) << "one line";
        EXPECT_NE(choice.glyph, 0);
        EXPECT_GE(choice.templates, 9u);
    }
}

struct NameCase {
    std::u16string wanted;
    std::vector<std::u16string> taken;
    std::u16string expected;
};

class FreeName : public testing::TestWithParam<NameCase> {};

TEST_P(FreeName, IsNumberedWithinTheLimit) {
    std::vector<XolGroup> groups;
    for (const auto& name : GetParam().taken) {
        XolGroup g;
        g.name = name;
        groups.push_back(g);
    }
    EXPECT_EQ(FreeGroupName(GetParam().wanted, groups), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, FreeName,
                         testing::Values(NameCase{u"Web", {}, u"Web"}, NameCase{u"Web", {u"iOS"}, u"Web"},
                                         NameCase{u"Web", {u"Web"}, u"Web 2"},
                                         NameCase{u"Web", {u"Web", u"Web 2", u"Web 3"}, u"Web 4"},
                                         NameCase{u"ABCDEFGHIJKLMNOPQRSTUVWXY", {u"ABCDEFGHIJKLMNOPQRSTUVWXY"},
                                                  u"ABCDEFGHIJKLMNOPQRSTUVW 2"}));

TEST_F(PresetChoiceTest, ValidateAddsTheGroupWithItsTemplatesAndSelectsIt) {
    PresetPickerLogic picker(logic.get());
    EXPECT_FALSE(picker.Validate()) << "nothing chosen yet";
    picker.Select(0); // Web
    ASSERT_TRUE(picker.Validate());
    ASSERT_TRUE(picker.Created());
    ASSERT_TRUE(logic->HasSelection());
    EXPECT_EQ(logic->SelectedGroup().xolId, *picker.Created());
    EXPECT_EQ(logic->SelectedGroup().name, u"Web");
    EXPECT_EQ(sink.selectedIndex, 0);
    // Its templates are in the library, and its options ask for the companion files.
    const auto tree = xol::LoadGroupTree(*db, logic->SelectedGroup());
    EXPECT_EQ(tree.children.size(), 9u);
    const auto options = xol::ReadGroupOptions(logic->SelectedGroup().options).values;
    EXPECT_TRUE(options.Has(xol::Companion::HtmlHead));

    // A second Web is numbered.
    ASSERT_TRUE(picker.Validate());
    EXPECT_EQ(logic->SelectedGroup().name, u"Web 2");
    EXPECT_EQ(logic->Groups().size(), 2u);
}

} // namespace
