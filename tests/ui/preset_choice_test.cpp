// "From a preset…" without a window: the choices the page lists, the name a new group takes,
// and a preset becoming a selected group of a real library file.
#include "core/text.h"
#include "library/group_options.h"
#include "library/library_queries.h"
#include "library/presets.h"
#include "tests/library/library_fixture.h"
#include "ui/views/main_view_logic.h"
#include "ui/views/preset_choice.h"
#include "services/translations.h"
#include "core/clean_name.h"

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

// Every preset is named and described in each language of the program.
TEST(PresetChoices, NamedAndDescribedInEveryLanguage) {
    for (const char* code : {"en-US", "fr-FR", "de-DE", "es-ES", "pt-BR", "ja-JP"}) {
        const auto dictionary = xol::Translations::ReadLanguage(code);
        ASSERT_TRUE(dictionary) << code;
        for (const auto& choice : PresetChoices()) {
            SCOPED_TRACE(std::string(code) + " " + choice.key);
            const auto name = dictionary->find(PresetNameKey(choice.key));
            const auto description = dictionary->find(PresetDescriptionKey(choice.key));
            ASSERT_NE(name, dictionary->end());
            ASSERT_NE(description, dictionary->end());
            EXPECT_FALSE(name->second.empty());
            EXPECT_LE(name->second.size(), std::size_t{xol::kGroupNameLimit}) << "a group takes the name";
            EXPECT_EQ(description->second.find(u'\n'), std::u16string::npos) << "one line";
        }
    }
    EXPECT_EQ(PresetNameKey("pwa-splash"), "presetPwaSplashName");
}

// The English texts are the presets' own, so a preset that gains files gets its new description
// in the list too (the other languages translate the English one).
TEST(PresetChoices, EnglishTextsAreThePresetsOwn) {
    const auto english = xol::Translations::ReadLanguage("en-US");
    ASSERT_TRUE(english);
    for (const auto& choice : PresetChoices()) {
        SCOPED_TRACE(choice.key);
        const xol::IconSet preset = xol::LoadPreset(choice.key);
        ASSERT_TRUE(preset.error.empty());
        EXPECT_EQ(english->at(PresetNameKey(choice.key)), preset.name);
        EXPECT_EQ(english->at(PresetDescriptionKey(choice.key)), preset.description);
    }
}

// With the window's texts the choices are in its language.
TEST(PresetChoices, TakeTheirTextsFromTheTranslator) {
    class German final : public xol::Translator {
    public:
        std::u16string Text(std::string_view key) const override {
            const auto dictionary = xol::Translations::ReadLanguage("de-DE");
            return dictionary->at(std::string(key));
        }
    } german;
    const auto choices = PresetChoices(&german);
    ASSERT_FALSE(choices.empty());
    EXPECT_EQ(choices[1].key, "pwa-splash");
    EXPECT_EQ(choices[1].name, u"PWA-Startbilder");
    EXPECT_NE(choices[1].description, PresetChoices()[1].description);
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
    EXPECT_EQ(tree.children.size(), 11u); // with the dark favicon pair, written only from a dark source
    const auto options = xol::ReadGroupOptions(logic->SelectedGroup().options).values;
    EXPECT_TRUE(options.Has(xol::Companion::HtmlHead));

    // A second Web is numbered.
    ASSERT_TRUE(picker.Validate());
    EXPECT_EQ(logic->SelectedGroup().name, u"Web 2");
    EXPECT_EQ(logic->Groups().size(), 2u);
}

} // namespace
