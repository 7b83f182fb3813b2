/*
 * Checks the rules behind the shell, toasts, progress bar, modal pages and window placement by
 * calling them directly with fixed inputs. Toast output that goes through a ToastSink is captured
 * by RecordingToasts, or by a local sink that only counts error toasts, and drained with Take
 * between steps. The parameterised suites hold tables of inputs and expected results, so each row
 * pins one boundary of a rule. Several rows fix exact pixel, millisecond and count values, so
 * changing a constant in the code under test means updating the matching row.
 */
#include "ui/widgets/toast_placement.h"
#include "ui/modal/delete_confirmation.h"
#include "ui/shell/language_menu.h"
#include "ui/shell/menu_bar_reveal.h"
#include "ui/shell/menu_dispatcher.h"
#include "ui/modal/modal_controller.h"
#include "ui/shell/export_name.h"
#include "ui/shell/placement.h"
#include "ui/widgets/progress_value.h"
#include "ui/platform/shake_curve.h"
#include "ui/widgets/toast_queue.h"

#include "fake_platform.h"
#include "recording_toasts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace xol::ui;

// ---- toasts -------------------------------------------------------------------------------

// A lower layer's message becomes a toast of its severity, its keys and extra text, 2400 ms.
TEST(MessageToast, EverySeverityKeepsItsKeysAndTakesTheDefaultDuration) {
    // Pairs each of the five message severities with the toast level it must become, one to one.
    const std::pair<xol::MessageSeverity, ToastLevel> levels[] = {
        {xol::MessageSeverity::Neutral, ToastLevel::Neutral},   {xol::MessageSeverity::Information, ToastLevel::Information},
        {xol::MessageSeverity::Warning, ToastLevel::Warning},   {xol::MessageSeverity::Error, ToastLevel::Error},
        {xol::MessageSeverity::Success, ToastLevel::Success}};
    // One recorder serves the whole loop: Take moves the recorded list out and leaves it empty, so
    // each iteration sees exactly the toast its own ShowMessage produced.
    xol_test::RecordingToasts toasts;
    for (const auto& [severity, level] : levels) {
        // The title and text are message keys that pass through untranslated, and the extra text
        // is carried separately as UTF-16.
        ShowMessage(&toasts, {severity, "aNewVersionIsAvailable", "unableConnectServer", u"1.2.3"});
        const auto shown = toasts.Take();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].level, level);
        EXPECT_EQ(shown[0].title, "aNewVersionIsAvailable");
        EXPECT_EQ(shown[0].text, "unableConnectServer");
        EXPECT_EQ(shown[0].extra, u"1.2.3");
        // No severity sets its own duration here, so the message path always asks for the 2400 ms
        // default.
        EXPECT_EQ(shown[0].durationMs, 2400);
    }
    ShowMessage(nullptr, xol::ErrorMessage()); // no sink: nothing, and no crash
}

// One row of the duration table: a raw toast level, the duration the caller gave in milliseconds,
// and the duration NormaliseToast must produce.
struct DurationCase {
    std::uint8_t level;
    std::uint16_t given;
    std::uint16_t used;
};
class ToastDuration : public testing::TestWithParam<DurationCase> {};

TEST_P(ToastDuration, ShortDurationsTakeTheLevelDefault) {
    const auto c = GetParam();
    ToastRecord r;
    r.level = c.level;
    r.title = u"t";
    r.duration = c.given;
    // In the table below, given durations of 999 ms and shorter are replaced by the level's
    // default (6400 for level 3, 3200 for level 2, 2400 for levels 1 and 4), 1000 ms and longer
    // are kept, and level 0 keeps even 500 ms.
    EXPECT_EQ(NormaliseToast(r).duration, c.used);
}

// Boundary rows: level 1 at 999 becomes 2400 while level 2 at 1000 stays 1000, which puts the cut
// between those two values; level 3 at 2400 shows that a value above the cut is kept even when it
// is below the level's default.
INSTANTIATE_TEST_SUITE_P(Levels, ToastDuration,
                         testing::Values(DurationCase{3, 500, 6400}, DurationCase{3, 2400, 2400},
                                         DurationCase{0, 500, 500}, DurationCase{1, 999, 2400},
                                         DurationCase{2, 500, 3200}, DurationCase{4, 10, 2400},
                                         DurationCase{2, 1000, 1000}));

// LookOfLevel gives each level index a glyph and a colour resource key; level 0 has glyph 0, no
// glyph at all, and the gray colour key.
TEST(Toast, LevelGlyphsColoursAndGivenIcons) {
    EXPECT_EQ(LookOfLevel(0).glyph, 0);
    EXPECT_EQ(LookOfLevel(1).glyph, u'\uF05A');
    EXPECT_EQ(LookOfLevel(2).glyph, u'\uF06A');
    EXPECT_EQ(LookOfLevel(3).glyph, u'\uF057');
    EXPECT_EQ(LookOfLevel(4).glyph, u'\uF058');
    EXPECT_EQ(LookOfLevel(3).colourKey, "xolColorRed");
    EXPECT_EQ(LookOfLevel(0).colourKey, "xolColorGray");
    ToastRecord r;
    r.level = 3;
    r.message = u"m";
    // A toast with no icon of its own is given the font family fas and its level's glyph as a
    // string.
    const auto n = NormaliseToast(r);
    EXPECT_EQ(n.iconFamily, u"fas");
    EXPECT_EQ(n.iconGlyph, u"\uF057");
    // An icon supplied by the caller wins over the level's look.
    r.iconFamily = u"mdi";
    r.iconGlyph = u"x";
    EXPECT_EQ(NormaliseToast(r).iconFamily, u"mdi");
    r.level = 0;
    r.iconFamily.reset();
    r.iconGlyph.reset();
    // Level 0 with no icon stays without one, because its look has no glyph to fill in.
    EXPECT_FALSE(NormaliseToast(r).iconGlyph.has_value());
    // TimeoutStep(2400) must equal 1/144, the reciprocal of 60 × 2.4, within the tolerance.
    EXPECT_NEAR(TimeoutStep(2400) * 60 * 2.4, 1.0, 0.001);
}

// Enqueue returns the toast to show only when nothing is showing; later ones wait, and
// FinishCurrent hands out the next waiting toast in arrival order until none is left.
TEST(ToastQueue, ShowsOneAtATimeInArrivalOrder) {
    ToastQueue q;
    std::vector<std::u16string> shown;
    for (const char16_t* t : {u"one", u"two", u"three"}) {
        ToastRecord r;
        r.title = t;
        // Only the first Enqueue returns a value, since the other two arrive while it is still
        // showing.
        if (auto now = q.Enqueue(r)) shown.push_back(*now->title);
    }
    ASSERT_EQ(shown, (std::vector<std::u16string>{u"one"}));
    EXPECT_EQ(q.Waiting(), 2u);
    while (auto next = q.FinishCurrent()) shown.push_back(*next->title);
    // FinishCurrent returned an empty optional once nothing waited, which ended the loop and left
    // the queue not showing.
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"one", u"two", u"three"}));
    EXPECT_FALSE(q.Showing());
}

// A record with neither title nor message is dropped without becoming current. Four threads then
// enqueue 50 toasts each: exactly one of the 200 calls may become current and the other 199 must
// wait, so the queue's check of whether something is showing and its update have to happen as one
// step across threads.
TEST(ToastQueue, EmptyToastIsDroppedAndThreadsMayEnqueue) {
    ToastQueue q;
    EXPECT_FALSE(q.Enqueue(ToastRecord{}).has_value());
    EXPECT_FALSE(q.Showing());
    // Atomic because the four worker threads increment it at the same time.
    std::atomic<int> started{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            for (int k = 0; k < 50; ++k) {
                ToastRecord r;
                r.message = u"x";
                if (q.Enqueue(r)) ++started;
            }
        });
    // Joining before the checks makes every enqueue visible to the reads below.
    for (auto& t : threads) t.join();
    EXPECT_EQ(started.load(), 1);
    EXPECT_EQ(q.Waiting(), 199u);
}

// Level 4 with no action gets the 2400 ms default; adding an action raises it to kActionToastMs,
// and a duration the caller set explicitly, 9000 ms here, overrides both.
TEST(Toast, AnActionKeepsTheToastUpLongEnoughToReachIt) {
    ToastRecord r;
    r.level = 4;
    r.message = u"3 of 3 images generated.";
    EXPECT_EQ(NormaliseToast(r).duration, 2400);
    r.action = ToastAction{u"Open folder", u"/out/Phone"};
    EXPECT_EQ(NormaliseToast(r).duration, kActionToastMs);
    r.duration = 9000;
    EXPECT_EQ(NormaliseToast(r).duration, 9000);
}

struct BreakCase {
    std::u16string text;
    std::u16string broken; // "|" stands for the zero-width break
};
class ToastBreaks : public testing::TestWithParam<BreakCase> {};
TEST_P(ToastBreaks, LongWordsGetBreakOpportunities) {
    std::u16string expected = GetParam().broken;
    // Turns each bar of the table row into kZeroWidthSpace, so rows stay readable while the
    // comparison uses the real break character.
    for (auto& c : expected)
        if (c == u'|') c = kZeroWidthSpace;
    // With a limit of 10, words of up to 10 units stay whole; longer ones get a break after each
    // slash, dot or underscore, and a run without such marks is cut every 10 units, as 25 letters
    // become 10, 10 and 5.
    EXPECT_EQ(WithBreakOpportunities(GetParam().text, 10), expected);
}
// In the mixed row only the long path is broken while the short words around it stay as they are;
// the empty row checks that an empty text comes back empty.
INSTANTIATE_TEST_SUITE_P(Table, ToastBreaks,
                         testing::Values(BreakCase{u"short words stay as they are", u"short words stay as they are"},
                                         BreakCase{u"/home/me/pictures/a.png", u"/|home/|me/|pictures/|a.|png"},
                                         BreakCase{u"see /home/me/pictures now", u"see /|home/|me/|pictures now"},
                                         BreakCase{u"abcdefghijklmnopqrstuvwxy", u"abcdefghij|klmnopqrst|uvwxy"},
                                         BreakCase{u"snake_case_name_here", u"snake_|case_|name_|here"},
                                         BreakCase{u"", u""}));

// ---- progress -----------------------------------------------------------------------------

struct LabelCase {
    double x;
    std::u16string label;
};
class PerCentLabelTest : public testing::TestWithParam<LabelCase> {};
// PerCentLabel scales the fraction by 100, clamps it into 0 to 100, and prints two decimals
// followed by a space and a percent sign: 0.0525 gives 5.25 % and 1.7 is clamped to 100.00 %.
TEST_P(PerCentLabelTest, TwoDecimalsNoLeadingZeroAndClamp) {
    EXPECT_EQ(PerCentLabel(GetParam().x), GetParam().label);
}
// Rows cover clamping on both sides (1.7 and −0.4), whole tens (0.1 as 10.00 %), and rounding to
// two decimals (0.0833 as 8.33 %, 0.999 as 99.90 %).
INSTANTIATE_TEST_SUITE_P(Values, PerCentLabelTest,
                         testing::Values(LabelCase{0.0525, u"5.25 %"}, LabelCase{1.7, u"100.00 %"},
                                         LabelCase{0.05, u"5.00 %"}, LabelCase{0.0, u"0.00 %"},
                                         LabelCase{-0.4, u"0.00 %"}, LabelCase{0.1, u"10.00 %"},
                                         LabelCase{0.0833, u"8.33 %"},
                                         LabelCase{0.999, u"99.90 %"}, LabelCase{1.0, u"100.00 %"}));

// ClampPerCent keeps values within 0 to 1 and turns NaN into 0.
TEST(Progress, ClampAndSheen) {
    EXPECT_EQ(ClampPerCent(1.7), 1.0);
    EXPECT_EQ(ClampPerCent(-2), 0.0);
    EXPECT_EQ(ClampPerCent(std::nan("")), 0.0);
    // The clock is shared state, so Reset makes the number of Advance calls until it returns to 0
    // independent of earlier tests.
    SheenClock::Reset();
    int ticks = 0;
    std::uint16_t c = 0;
    // The 1000-tick cap stops the loop if the clock never wraps, so the test fails instead of
    // hanging.
    do {
        c = SheenClock::Advance();
        ++ticks;
    } while (c != 0 && ticks < 1000);
    EXPECT_EQ(ticks, 251); // 2008 > 2002 wraps: about 5 s of 20 ms ticks
    // Phase rises from 0 at count 0 to about 1 by count 1201 and stays at 1 afterwards, as the
    // value at 1800 shows. HighlightX then runs a highlight 20 wide from −20 to 100 across a bar
    // 100 wide.
    EXPECT_DOUBLE_EQ(SheenClock::Phase(0), 0.0);
    EXPECT_NEAR(SheenClock::Phase(1201), 1.0, 0.001);
    EXPECT_DOUBLE_EQ(SheenClock::Phase(1800), 1.0);
    EXPECT_DOUBLE_EQ(HighlightX(20, 100, 0.0), -20.0); // enters at the left edge
    EXPECT_DOUBLE_EQ(HighlightX(20, 100, 1.0), 100.0); // leaves at the right edge
    EXPECT_STREQ(ProgressColourResource(0), "xolPbGreen");
    EXPECT_STREQ(ProgressColourResource(2), "xolPbYellow");
    EXPECT_STREQ(ProgressColourResource(7), "xolPbRed");
    EXPECT_STREQ(ProgressColourState(1), "Blue");
}

// ---- placement ----------------------------------------------------------------------------

struct PlacementCase {
    const char* name;
    WindowRect saved;
    bool kept;
};
class PlacementTest : public testing::TestWithParam<PlacementCase> {};

// Against one 1920 × 1080 monitor with a 1920 × 1040 work area, a saved rectangle that fails the
// fit check is replaced by 1280 × 720 centred in the work area: x = (1920 − 1280) / 2 = 320 and y
// = (1040 − 720) / 2 = 160.
TEST_P(PlacementTest, SavedRectangleIsKeptOnlyWhenItFitsAMonitor) {
    const std::vector<xol::MonitorRect> monitors{xol::MakeMonitorRect(0, 0, 1920, 1080)};
    const WindowRect area{0, 0, 1920, 1040};
    const WindowRect result = RestorePlacement(monitors, GetParam().saved, area);
    if (GetParam().kept) {
        EXPECT_EQ(result, GetParam().saved);
    } else {
        EXPECT_EQ(result, (WindowRect{320, 160, 1280, 720}));
    }
}

// The rows bracket each edge: the left may stick out 8 pixels (−8 kept, −9 not), the right 7 (647
// + 1280 = 1927 kept, 1928 not), the bottom must end above 1080 (359 + 720 = 1079 kept, 1080 not),
// and the top allows none (−1 refused).
INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementTest,
    testing::Values(PlacementCase{"FiveLeft", {-5, 100, 1280, 720}, true},
                    PlacementCase{"NineLeft", {-9, 100, 1280, 720}, false},
                    PlacementCase{"EightLeft", {-8, 100, 1280, 720}, true},
                    PlacementCase{"BottomEqual", {100, 360, 1280, 720}, false},
                    PlacementCase{"BottomAbove", {100, 359, 1280, 720}, true},
                    PlacementCase{"FirstStart", {-21, -21, 1280, 720}, false},
                    PlacementCase{"RightSlack", {647, 10, 1280, 720}, true},
                    PlacementCase{"RightBeyond", {648, 10, 1280, 720}, false},
                    PlacementCase{"AboveTop", {100, -1, 1280, 720}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A rectangle entirely on the second monitor is kept even though the work area passed is the first
// monitor's, so the fit test runs against the monitor list; with no monitors at all the saved
// rectangle comes back unchanged.
TEST(Placement, SecondMonitorAndNoMonitors) {
    const std::vector<xol::MonitorRect> two{xol::MakeMonitorRect(0, 0, 1920, 1080),
                                            xol::MakeMonitorRect(1920, 0, 2560, 1440)};
    const WindowRect onSecond{2000, 100, 1600, 900};
    EXPECT_EQ(RestorePlacement(two, onSecond, {0, 0, 1920, 1080}), onSecond);
    const WindowRect anywhere{-21, -21, 1280, 720};
    EXPECT_EQ(RestorePlacement({}, anywhere, {0, 0, 800, 600}), anywhere);
    // the minimum size in the window's own units, whatever the scale: the program's, or the
    // screen's area where that is smaller (a 1440 × 900 screen at scale 2)
    EXPECT_EQ(MinimumWithin({808, 560}, {0, 0, 1920, 1050}), (std::pair<int, int>{808, 560}));
    // The minimum size is capped by the area: 808 × 560 becomes 720 × 420 on a smaller area, and
    // an empty area leaves it unchanged.
    EXPECT_EQ(MinimumWithin({808, 560}, {0, 0, 720, 420}), (std::pair<int, int>{720, 420}));
    EXPECT_EQ(MinimumWithin({808, 560}, {}), (std::pair<int, int>{808, 560}));
    // StoredSize narrows to 16 bits: a width of 70000 comes back as 70000 − 65536 = 4464, while
    // 720 fits and is kept.
    EXPECT_EQ(StoredSize(70000, 720), (std::pair<std::uint16_t, std::uint16_t>{4464, 720}));
}

// ---- keys and menus -------------------------------------------------------------------------

TEST(LanguageMenu, SortedByDisplayNameWithTheCurrentChecked) {
    // One entry has no display name and is left out of the menu, so six entries give five items,
    // sorted by display name: Deutsch, English, Español, Français, then the Japanese name.
    const std::vector<DictionaryEntry> list{
        {u"ja-JP", u"日本語"},     {u"fr-FR", u"Français (France)"}, {u"en-US", u"English (United States)"},
        {u"xx-XX", std::nullopt}, {u"de-DE", u"Deutsch (Deutschland)"}, {u"es-ES", u"Español (España)"},
    };
    const LanguageMenu menu = BuildLanguageMenu(list, "fr-FR");
    ASSERT_EQ(menu.items.size(), 5u);
    EXPECT_EQ(menu.knownLanguageCodes, (std::vector<std::string>{"de-DE", "en-US", "es-ES", "fr-FR", "ja-JP"}));
    int checked = 0;
    for (const auto& item : menu.items) {
        checked += item.checked ? 1 : 0;
        // Each item's element name is mnLng_ followed by its code, the form MenuDispatcher routes
        // to its language handler.
        EXPECT_EQ(item.elementName, "mnLng_" + item.code);
    }
    EXPECT_EQ(checked, 1);
    // Français is fourth in the sorted order, so index 3 is the item checked for the current code
    // fr-FR.
    EXPECT_TRUE(menu.items[3].checked);
    EXPECT_EQ(menu.items[3].text, u"Français (France)");
    // A current code that is not in the list checks no item.
    const LanguageMenu unknown = BuildLanguageMenu(list, "it-IT");
    for (const auto& item : unknown.items) EXPECT_FALSE(item.checked);
}

TEST(LanguageMenu, OrdinalOrderPutsCapitalsFirst) {
    // Display names compare by code unit: B (0x42) before b (0x62) before É (0xC9), so the codes
    // come out b, a, c.
    const LanguageMenu menu = BuildLanguageMenu({{u"a", u"b"}, {u"b", u"B"}, {u"c", u"\u00C9"}}, "");
    EXPECT_EQ(menu.knownLanguageCodes, (std::vector<std::string>{"b", "a", "c"}));
}

struct DispatchCase {
    std::string name;
    std::string ran;
};
class MenuDispatch : public testing::TestWithParam<DispatchCase> {};

// Seven fixed names each record themselves; names starting with mnLng_ go to the language handler
// and mnStl_ to the style handler, each with the rest of the name. Unknown, empty and differently
// cased names run nothing and leave the trace empty.
TEST_P(MenuDispatch, ByElementName) {
    MenuDispatcher d;
    std::string ran;
    for (const char* n : {"mnImport", "mnExportAll", "mnExportSelect", "mnInfo", "mnDocumentation", "mnCheckUpdate",
                          "mnQuit"})
        d.On(n, [&ran, n] { ran = n; });
    d.OnLanguage([&](const std::string& code) { ran = "language " + code; });
    d.OnStyle([&](const std::string& name) { ran = "style " + name; });
    d.Dispatch(GetParam().name);
    EXPECT_EQ(ran, GetParam().ran);
}

INSTANTIATE_TEST_SUITE_P(Names, MenuDispatch,
                         testing::Values(DispatchCase{"mnImport", "mnImport"}, DispatchCase{"mnExportAll", "mnExportAll"},
                                         DispatchCase{"mnExportSelect", "mnExportSelect"},
                                         DispatchCase{"mnInfo", "mnInfo"},
                                         DispatchCase{"mnDocumentation", "mnDocumentation"},
                                         DispatchCase{"mnCheckUpdate", "mnCheckUpdate"}, DispatchCase{"mnQuit", "mnQuit"},
                                         DispatchCase{"mnLng_fr-FR", "language fr-FR"},
                                         DispatchCase{"mnStl_S0", "style S0"}, DispatchCase{"mnUnknown", ""},
                                         DispatchCase{"", ""}, DispatchCase{"mnimport", ""}));

// DistanceToRect is 0 inside the bar and the straight-line distance outside it: (100, 55) is 25
// below the bar's bottom at 30, and (403, 34) is 3 to the right and 4 below, giving 5.
TEST(MenuBarReveal, OpacityFromDistance) {
    const BarRect bar{0, 0, 400, 30};
    EXPECT_DOUBLE_EQ(DistanceToRect(100, 10, bar), 0.0);
    EXPECT_DOUBLE_EQ(DistanceToRect(100, 55, bar), 25.0);
    EXPECT_DOUBLE_EQ(DistanceToRect(403, 34, bar), 5.0);
    // RevealOpacity is 1 up to 25, then these points fit 1 − (d − 25) / 50: 0.5 at 50, 0.3 at 60,
    // 0 at 75; it stays 0 up to 99 and returns no value from 100 on.
    EXPECT_FLOAT_EQ(*RevealOpacity(0), 1.0f);
    EXPECT_FLOAT_EQ(*RevealOpacity(25), 1.0f);
    EXPECT_FLOAT_EQ(*RevealOpacity(50), 0.5f);
    EXPECT_FLOAT_EQ(*RevealOpacity(60), 0.3f);
    EXPECT_FLOAT_EQ(*RevealOpacity(75), 0.0f);
    EXPECT_FLOAT_EQ(*RevealOpacity(99), 0.0f);
    EXPECT_FALSE(RevealOpacity(100).has_value());
}

// ---- modal host rules ---------------------------------------------------------------------

TEST(ModalController, EnterOnLockedButtonsDoesNothing) {
    // The controller receives a close callback. While it is locked, neither Enter nor a click on
    // the validate button runs the validate action or closes; after Unlock, Enter runs the action,
    // and its true result closes the page.
    int closes = 0, validations = 0;
    ModalController c([&] { ++closes; });
    ModalPageDescription page;
    page.closable = true;
    page.validate = ModalValidateButton{u"yes", "sRed", [&] {
                                            ++validations;
                                            return true;
                                        }};
    c.Apply(page);
    c.Lock();
    c.PressEnter();
    c.ClickValidate();
    EXPECT_EQ(validations, 0);
    EXPECT_EQ(closes, 0);
    c.Unlock();
    c.PressEnter();
    EXPECT_EQ(validations, 1);
    EXPECT_EQ(closes, 1);
}

// Escape asks the page's close hook, which blocks closing while it returns false. A page marked
// not closable and without a hook ignores both Escape and Enter, so the count stays at the one
// close from before.
TEST(ModalController, EscapeAsksTheCloseHookAndRespectsClosable) {
    int closes = 0;
    bool allow = false;
    ModalController c([&] { ++closes; });
    ModalPageDescription page;
    page.closable = true;
    page.closeHook = [&] { return allow; };
    c.Apply(page);
    c.PressEscape();
    EXPECT_EQ(closes, 0);
    allow = true;
    c.PressEscape();
    EXPECT_EQ(closes, 1);
    page.closable = false;
    page.closeHook = nullptr;
    c.Apply(page);
    c.PressEscape();
    c.PressEnter();
    EXPECT_EQ(closes, 1);
}

// A validate action that returns false keeps the page open. The cancel button runs its action and
// then closes. A closable page with no validate button closes on Enter.
TEST(ModalController, ButtonsAndPagesWithoutActions) {
    int closes = 0, cancels = 0;
    ModalController c([&] { ++closes; });
    ModalPageDescription page;
    page.closable = true;
    page.cancel = ModalCancelButton{u"no", "sGreen", true, [&] { ++cancels; }};
    page.validate = ModalValidateButton{u"yes", "sRed", [] { return false; }};
    c.Apply(page);
    c.ClickValidate(); // refused: stays open
    EXPECT_EQ(closes, 0);
    c.ClickCancel();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(closes, 1);
    ModalPageDescription plain;
    plain.closable = true;
    c.Apply(plain);
    c.PressEnter(); // no validate action: just closes
    EXPECT_EQ(closes, 2);
}

// ButtonStyleKey reads the style name's first letter: s gives the Sms variant and b the Background
// variant of the named colour; empty or unknown names fall back to the gray background style.
TEST(ModalPage, StyleKeysIconsAndButtonOpacity) {
    EXPECT_EQ(ButtonStyleKey("sBlue"), "xolButtonStyleBlueSms");
    EXPECT_EQ(ButtonStyleKey("sRed"), "xolButtonStyleRedSms");
    EXPECT_EQ(ButtonStyleKey("bOrange"), "xolButtonStyleOrangeBackground");
    EXPECT_EQ(ButtonStyleKey(""), "xolButtonStyleGrayBackground");
    EXPECT_EQ(ButtonStyleKey("purple"), "xolButtonStyleGrayBackground");
    ModalPageDescription p;
    p.iconFamily = u"fas";
    p.iconGlyph = u"\uF071";
    // An icon shows only for the fas family; another family with the same glyph is not shown.
    EXPECT_TRUE(ShowsIcon(p));
    p.iconFamily = u"other";
    EXPECT_FALSE(ShowsIcon(p));
    // ButtonOpacity maps an input of 1 to 0.2 and an input of 0 to 1.
    EXPECT_FLOAT_EQ(ButtonOpacity(1.0f), 0.2f);
    EXPECT_FLOAT_EQ(ButtonOpacity(0.0f), 1.0f);
}

// ---- delete confirmation ------------------------------------------------------------------

namespace {
// Counts only error toasts titled anErrorOccurred, which is what DeleteConfirmation shows for its
// refusals below.
struct CountingSink final : ToastSink {
    int errors = 0;
    void ShowToast(ToastLevel level, const std::string& title, const std::string&, int, const std::u16string&) override {
        if (level == ToastLevel::Error && title == "anErrorOccurred") ++errors;
    }
};

// Records the deletes the confirmation asks for.
struct Deletes {
    bool result = true;
    std::vector<std::string> done;
    // Each call records kind:id and answers with result, so a test can make the delete fail by
    // setting result to false before validating.
    DeleteFunction Function() {
        return [this](const std::string& kind, const std::string& id) {
            done.push_back(kind + ":" + id);
            return result;
        };
    }
};
const std::string kId = "abc20260101def120000ghi"; // 23 characters
} // namespace

// A folder item maps to the kind text skFolder and the code xolFld; Validate passes that code and
// the id to the delete function and returns its true result.
TEST(DeleteConfirmation, DeletingAFolderDeletesThatFolder) {
    Deletes deletes;
    DeleteConfirmation page(DeleteItem{ItemKind::Folder, u"Icons", kId}, deletes.Function(), nullptr);
    EXPECT_EQ(page.KindText(), "skFolder");
    EXPECT_EQ(page.KindCode(), "xolFld");
    EXPECT_EQ(page.Name(), u"Icons");
    EXPECT_TRUE(page.Validate());
    EXPECT_EQ(deletes.done, (std::vector<std::string>{"xolFld:" + kId}));
}

TEST(DeleteConfirmation, RefusalsKeepThePageOpen) {
    auto sink = std::make_shared<CountingSink>();
    Deletes deletes;
    // With no item to delete: one error toast and no delete call.
    DeleteConfirmation empty(std::nullopt, deletes.Function(), sink);
    EXPECT_FALSE(empty.Validate());
    EXPECT_EQ(sink->errors, 1);
    // A missing delete function is refused with the same error toast.
    DeleteConfirmation noFunction(DeleteItem{ItemKind::Group, u"G", kId}, nullptr, sink);
    EXPECT_FALSE(noFunction.Validate());
    EXPECT_EQ(sink->errors, 2);
    // An id of the wrong length, short against the 23 characters of kId, is refused without a
    // toast, and no delete is attempted.
    DeleteConfirmation shortId(DeleteItem{ItemKind::Group, u"G", "short"}, deletes.Function(), sink);
    EXPECT_FALSE(shortId.Validate());
    EXPECT_EQ(sink->errors, 2); // no toast for a wrong length
    EXPECT_TRUE(deletes.done.empty());
    // With the delete function failing, Validate still calls it once and returns its false result;
    // a template maps to the code xolImg.
    deletes.result = false;
    DeleteConfirmation failing(DeleteItem{ItemKind::Template, u"T", kId}, deletes.Function(), sink);
    EXPECT_EQ(failing.KindCode(), "xolImg");
    EXPECT_FALSE(failing.Validate());
    EXPECT_EQ(deletes.done.size(), 1u);
}

// ---- the rest -----------------------------------------------------------------------------

TEST(Shake, KeyFramesAndEasing) {
    // The easing curve passes through its end points, 0 at 0 and 1 at 1, for these control points.
    EXPECT_NEAR(CubicBezier(0.36, 0.07, 0.19, 0.97, 0.0), 0.0, 1e-9);
    EXPECT_NEAR(CubicBezier(0.36, 0.07, 0.19, 0.97, 1.0), 1.0, 1e-9);
    // ShakeOffset meets its key frames exactly: 0 at the start, −1 at 0.1, −4 at 0.3, +4 at 0.4
    // and back to 0 at 1.
    EXPECT_NEAR(ShakeOffset(0.0), 0.0, 1e-9);
    EXPECT_NEAR(ShakeOffset(0.1), -1.0, 1e-6);
    EXPECT_NEAR(ShakeOffset(0.3), -4.0, 1e-6);
    EXPECT_NEAR(ShakeOffset(0.4), 4.0, 1e-6);
    EXPECT_NEAR(ShakeOffset(1.0), 0.0, 1e-9);
    const double mid = ShakeOffset(0.35); // between -4 and +4, eased
    EXPECT_GT(mid, -4.0);
    EXPECT_LT(mid, 4.0);
    // At a full turn the loader angle is 359, not 360. The shake and loader durations are fixed in
    // milliseconds.
    EXPECT_DOUBLE_EQ(LoaderAngle(1.0), 359.0);
    EXPECT_EQ(kShakeMs, 820);
    EXPECT_EQ(kLoaderTurnMs, 400);
}

struct ClampCase {
    const char* name;
    WindowRect window;
    WindowRect area;
    WindowRect expected;
};
class ClampTest : public testing::TestWithParam<ClampCase> {};

// ClampToArea moves a window fully into the area, with a minimum of 808 × 560: a window at x 1800
// and 1280 wide on a 1920-wide area ends at 1920 − 1280 = 640, and one at y 900 and 720 tall on a
// 1040-high area ends at 320.
TEST_P(ClampTest, WindowEndsInsideAPresentScreen) {
    EXPECT_EQ(ClampToArea(GetParam().window, GetParam().area, {808, 560}), GetParam().expected);
}

// SecondScreen shows that the area's origin counts: its right edge is 1920 + 2560 = 4480, so x
// becomes 4480 − 1280 = 3200. A window larger than the area is cut to it, a few pixels off the
// left edge are kept as slack, and a screen smaller than the minimum yields the minimum size at
// the area's origin.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClampTest,
    testing::Values(
        // a size saved in device pixels at scale 2, restored on a 1440×900 screen in logical units
        ClampCase{"DevicePixelsAtScaleTwo", {-560, -270, 2560, 1440}, {0, 0, 1440, 860}, {0, 0, 1440, 860}},
        ClampCase{"AlreadyInside", {100, 50, 1280, 720}, {0, 0, 1920, 1040}, {100, 50, 1280, 720}},
        ClampCase{"SlackKept", {-6, 50, 1280, 720}, {0, 0, 1920, 1040}, {-6, 50, 1280, 720}},
        ClampCase{"OffTheRight", {1800, 50, 1280, 720}, {0, 0, 1920, 1040}, {640, 50, 1280, 720}},
        ClampCase{"BelowTheBottom", {100, 900, 1280, 720}, {0, 0, 1920, 1040}, {100, 320, 1280, 720}},
        ClampCase{"SecondScreen", {5000, 100, 1280, 720}, {1920, 0, 2560, 1400}, {3200, 100, 1280, 720}},
        ClampCase{"ScreenSmallerThanMinimum", {0, 0, 1280, 720}, {0, 0, 800, 500}, {0, 0, 808, 560}}),
    [](const auto& info) { return std::string(info.param.name); });

// The suggested name is the fixed prefix, a space, the date joined by dashes and the time joined
// by dashes, each field two digits and the year four; tm_year counts from 1900 and tm_mon from 0,
// so month 0 prints as 01.
TEST(ExportName, ProductNameAndLocalDateTime) {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 2;
    local.tm_hour = 7;
    local.tm_min = 5;
    local.tm_sec = 9;
    EXPECT_EQ(ExportSuggestedName(local), u"XOL\u2022DUDI 2026-01-02 07-05-09");
    // The current-time form is checked only for its first 10 code units, the prefix, the space and
    // the year's first digit, because the rest depends on the clock.
    EXPECT_EQ(ExportSuggestedNameNow().substr(0, 10), u"XOL\u2022DUDI 2"); // then the year
}

// ---- where a toast goes ---------------------------------------------------------------------

struct ToastPlaceCase {
    const char* name;
    int windowWidth, windowHeight;
    std::vector<xol::ui::Box> keepClear;
    int x, y;
};
class ToastPlacement : public testing::TestWithParam<ToastPlaceCase> {};
// PlaceToast puts a 360 × 100 toast with a margin of 24 at the bottom right by default: 1280 − 360
// − 24 = 896 and 720 − 100 − 24 = 596. The loop checks that no keep-clear box is overlapped.
TEST_P(ToastPlacement, ClearOfThePrimaryAction) {
    const auto& c = GetParam();
    const xol::ui::Box at = xol::ui::PlaceToast(c.windowWidth, c.windowHeight, 360, 100, 24, c.keepClear);
    EXPECT_EQ(at.x, c.x);
    EXPECT_EQ(at.y, c.y);
    for (const auto& b : c.keepClear) EXPECT_FALSE(at.Intersects(b));
}
// When a box blocks the corner the toast goes to its left, 1020 − 360 − 24 = 636; in a 500-wide
// window there is no room there, so it goes above the box at 560 − 100 − 24 = 436, with x = 500 −
// 360 − 24 = 116.
INSTANTIATE_TEST_SUITE_P(
    Table, ToastPlacement,
    testing::Values(ToastPlaceCase{"nothingToAvoid", 1280, 720, {}, 896, 596},
                    ToastPlaceCase{"elsewhere", 1280, 720, {{0, 0, 200, 200}}, 896, 596},
                    // the source column's Generate and lines at the bottom right: beside them
                    ToastPlaceCase{"besideGenerate", 1280, 720, {{1020, 560, 240, 140}}, 636, 596},
                    // no room on their left: above them
                    ToastPlaceCase{"aboveGenerate", 500, 720, {{260, 560, 240, 140}}, 116, 436}),
    [](const auto& info) { return std::string(info.param.name); });
