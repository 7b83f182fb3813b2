// xol::Translations and styles: lookups with their fallbacks, the language switch and its checks,
// the embedded dictionaries (every language has every key of en-US) and the styles.
#include "core/translator.h"
#include "services/settings_access.h"
#include "services/translations.h"

#include "temp_store.h"

#include "test_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

namespace {

// Counts the hits of line anywhere in text. Each search restarts one character past the last hit,
// so overlapping hits count too: "ab" in "abab" gives 2. The tests use it to prove that a log
// message appears exactly once.
int CountLines(const std::string& text, const std::string& line) {
    int count = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
    return count;
}

// Each test gets its own temporary store and a Translations that has its language list loaded,
// en-US active and the store registered.
class TranslationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        translations.LoadLanguageList();
        // The store is registered only after this switch, so it is not written there. The save
        // counts checked later then start from the single empty file made at creation.
        ASSERT_TRUE(translations.SetLanguage(u"en-US")); // before the store is registered
        translations.SetSettings(temp.settings);
    }

    xol::test::TempStore temp;
    xol::Translations translations;
};

TEST_F(TranslationsTest, PresentKeyGivesItsText) {
    EXPECT_EQ(translations.Translate("anErrorOccurred"), u"An error occurred");
    EXPECT_EQ(translations.GetUiSms(std::string_view("cancel")), std::optional<std::u16string>(u"Cancel"));
}

// A missing key makes Translate return the key itself and write exactly one ERROR line naming it.
// GetUiSms returns nullopt instead, but logs the same single line.
TEST_F(TranslationsTest, MissingKeyFallsBackAndLogsOneErrorLine) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(translations.Translate("noSuchKey"), u"noSuchKey");
    const std::string translateLog = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountLines(translateLog, "Key noSuchKey not found in currentLanguage."), 1);
    EXPECT_NE(translateLog.find("ERROR"), std::string::npos);

    testing::internal::CaptureStderr();
    EXPECT_EQ(translations.GetUiSms(std::string_view("noSuchKey")), std::nullopt);
    EXPECT_EQ(CountLines(testing::internal::GetCapturedStderr(), "Key noSuchKey not found in currentLanguage."), 1);
}

// A null key is not treated as a missing lookup: it yields the literal text "keyNotFound" rather
// than nullopt.
TEST_F(TranslationsTest, NullKeyGivesKeyNotFound) {
    EXPECT_EQ(translations.GetUiSms(std::nullopt), std::optional<std::u16string>(u"keyNotFound"));
}

// One switch changes the texts looked up and the reported code, and the new code reaches the file
// under the key "lng".
TEST_F(TranslationsTest, SwitchingStoresTheLanguageAndRestartsTheSaveTimer) {
    EXPECT_TRUE(translations.SetLanguage(u"fr-FR"));
    EXPECT_EQ(translations.Translate("cancel"), u"Annuler");
    EXPECT_EQ(translations.CurrentLanguageCode(), "fr-FR");
    // Saved by the store's timer: the next run finds it in the file.
    EXPECT_EQ(temp.Reload()->get<std::u16string>("lng", u"", false), u"fr-FR");
    EXPECT_EQ(temp.options->SaveCount(), 2u); // the empty file at creation, then the debounced save
}

// One rejected case: the code passed to SetLanguage and a readable reason. The reason appears in
// the failure message and, through CaseName, in the test's name.
struct RejectedCode {
    const char16_t* code;
    const char* why;
};

class RejectedLanguageTest : public TranslationsTest, public ::testing::WithParamInterface<RejectedCode> {};

// A refused code must leave en-US active and the store untouched. WaitForPendingSave runs first,
// so a queued save would be counted rather than missed.
TEST_P(RejectedLanguageTest, ChangesNothingAndStoresNothing) {
    EXPECT_FALSE(translations.SetLanguage(GetParam().code)) << GetParam().why;
    EXPECT_EQ(translations.CurrentLanguageCode(), "en-US");
    EXPECT_EQ(translations.Translate("cancel"), u"Cancel");
    temp.options->WaitForPendingSave();
    EXPECT_FALSE(temp.options->contains("lng"));
    EXPECT_EQ(temp.options->SaveCount(), 1u); // only the empty file made at creation
}

// The cases differ by length (two, seven, zero characters) and, at five characters, by being
// absent from the loaded list.
INSTANTIATE_TEST_SUITE_P(Codes, RejectedLanguageTest,
                         ::testing::Values(RejectedCode{u"fr", "two characters"}, RejectedCode{u"fr-FR-x", "seven characters"},
                                           RejectedCode{u"xx-XX", "five characters, not in the list"},
                                           RejectedCode{u"", "empty"}),
                         [](const auto& info) { return xol::test::CaseName(info.index, info.param.why); });

// Without LoadLanguageList even en-US is refused, and Translate falls back to the key. The
// captured stderr is thrown away only to keep the expected error line out of the test output.
TEST(TranslationsUnloaded, UnknownListRejectsEveryCode) {
    xol::Translations fresh; // the language list was never read
    EXPECT_FALSE(fresh.SetLanguage(u"en-US"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(fresh.Translate("cancel"), u"cancel");
    (void)testing::internal::GetCapturedStderr();
}

// Registering settings is optional: with no store, the switch still succeeds and takes effect.
TEST(TranslationsWithoutStore, SwitchWorksWithoutSettings) {
    xol::Translations translations;
    translations.LoadLanguageList();
    EXPECT_TRUE(translations.SetLanguage(u"de-DE"));
    EXPECT_EQ(translations.Translate("cancel"), u"Abbrechen");
}

// LanguageList is static and needs no loaded instance. It must hold at least six entries in
// display-name order, and each of the six listed codes must be among them.
TEST(LanguageList, SortedByDisplayNameWithTheSixLanguages) {
    const auto list = xol::Translations::LanguageList();
    ASSERT_GE(list.size(), 6u);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(),
                               [](const auto& a, const auto& b) { return a.displayName < b.displayName; }));
    for (const char* code : {"en-US", "fr-FR", "de-DE", "es-ES", "pt-BR", "ja-JP"})
        EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](const auto& e) { return e.code == code; })) << code;
}

// en-US is the reference. Each listed language needs a dictionary holding every English key with
// non-empty text. Extra keys in other languages are not checked.
TEST(Dictionaries, EveryLanguageHasEveryKeyOfEnglish) {
    const auto english = xol::Translations::ReadLanguage("en-US");
    ASSERT_TRUE(english);
    for (const auto& language : xol::Translations::LanguageList()) {
        const auto dictionary = xol::Translations::ReadLanguage(language.code);
        ASSERT_TRUE(dictionary) << language.code << " has no dictionary";
        for (const auto& [key, text] : *english) {
            const auto it = dictionary->find(key);
            EXPECT_TRUE(it != dictionary->end() && !it->second.empty()) << language.code << " lacks " << key;
        }
    }
}

// A key dropped from the English dictionary would otherwise only show up as the raw key, because
// lookups fall back to it.
TEST(Dictionaries, EnglishHasEveryMessageKeyTheProgramUses) {
    const auto english = xol::Translations::ReadLanguage("en-US");
    ASSERT_TRUE(english);
    for (const char* key :
         {"aNewVersionIsAvailable", "addFolder", "addImageTemplate", "adjustedFileName", "anErrorOccurred", "cancel",
          "checkUpdate", "confirmDelete", "createFolder", "createGroup", "createImageTemplate", "deleteFolder",
          "deleteGroup", "deleteImageTemplate", "duplicateImageTemplate", "editFolder", "editGroup",
          "editImageTemplate", "error", "exportFolders", "exportGroup", "fileNotFound", "generatedImages",
          "information", "noDataHaveBeenFound", "noImageTemplateFound", "noItemsHaveBeenSelect",
          "noModificationNecessaryBecauseDataIdentical", "pickGroup", "resizeImage", "respectThePoint", "sizeX",
          "sizeY", "success", "sureDeleteItem", "theCurrentVersionIsUpToDate", "unableConnectServer", "validate",
          "warning", "noSourceFound", "noOutPathFound", "yes", "no"})
        EXPECT_TRUE(english->contains(key)) << key;
}

// Every translation must keep both {0} and {1}; only their presence is checked, not their order.
TEST(Dictionaries, GeneratedImagesKeepsBothPlaceholders) {
    for (const auto& language : xol::Translations::LanguageList()) {
        const auto text = xol::Translations::ReadLanguage(language.code)->at("generatedImages");
        EXPECT_NE(text.find(u"{0}"), std::u16string::npos) << language.code;
        EXPECT_NE(text.find(u"{1}"), std::u16string::npos) << language.code;
    }
}

// S0 must define every listed style key, and each style must be non-empty.
TEST(Styles, EveryStyleKeyIsInS0AndMissesFallBack) {
    xol::Translations translations;
    ASSERT_TRUE(translations.LoadStyle("S0"));
    for (const char* key :
         {"xolButtonStyleBlueBackground", "xolButtonStyleBlueSms", "xolButtonStyleGrayBackground",
          "xolButtonStyleGreenBackground", "xolButtonStyleGreenSms", "xolButtonStyleImageType",
          "xolButtonStyleOrangeBackground", "xolButtonStyleOrangeSms", "xolButtonStyleRedBackground",
          "xolButtonStyleRedSms", "xolColorBlue", "xolColorGray", "xolColorGreen", "xolColorOrange", "xolColorRed",
          "xolPbBlue", "xolPbGreen", "xolPbRed", "xolPbYellow", "xolRadioMenuFlyoutItem", "xolTextBlockNumber"}) {
        const auto style = translations.GetStyle(std::string_view(key));
        ASSERT_TRUE(style) << key;
        EXPECT_FALSE(style->empty()) << key;
    }
    // Get reads one property of a style; xolColorRed must set "colour".
    EXPECT_FALSE(translations.GetStyle(std::string_view("xolColorRed"))->Get("colour").empty());
    // A null key gives nullopt. A missing key differs: it logs one error line and returns an empty
    // style, not nullopt.
    EXPECT_EQ(translations.GetStyle(std::nullopt), std::nullopt);
    testing::internal::CaptureStderr();
    const auto missing = translations.GetStyle(std::string_view("xolNoSuchStyle"));
    EXPECT_EQ(CountLines(testing::internal::GetCapturedStderr(), "Key xolNoSuchStyle not found in currentStyle."), 1);
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->empty());
    // An unknown style name makes LoadStyle fail; knownStyleNames must be exactly S0 and S1, in
    // that order.
    EXPECT_FALSE(translations.LoadStyle("S9"));
    EXPECT_EQ(xol::Translations::knownStyleNames(), (std::vector<std::string>{"S0", "S1"}));
}

// The service is the translator front ends hand on; without it a key stands for itself.
TEST(Translator, TheServiceTranslatesForWhoeverHoldsItAndKeysStandInWithoutIt) {
    auto translations = std::make_shared<xol::Translations>();
    translations->LoadLanguageList();
    ASSERT_TRUE(translations->SetLanguage(u"es-ES"));
    // The conversion shares ownership, so texts keeps the service alive after translations is
    // reset below.
    const std::shared_ptr<const xol::Translator> texts = translations;
    EXPECT_EQ(texts->Text("cancel"), u"Cancelar");
    translations.reset();
    EXPECT_EQ(texts->Text("cancel"), u"Cancelar"); // held: it stays
    // KeysAsText is the translator used without the service: each key is its own text.
    EXPECT_EQ(xol::KeysAsText().Text("cancel"), u"cancel");
}

} // namespace
