// The main view, drop zone and editor rules without a window, on a real library file.
#include "core/text.h"
#include "core/translator.h"
#include "library/editor_rules.h"
#include "library/group_options.h"
#include "library/library_queries.h"
#include "library/template_options.h"
#include "tests/library/library_fixture.h"
#include "ui/drop/source_report.h"
#include "ui/drop/drop_logic.h"
#include "ui/drop/paste_source.h"
#include "ui/modal/delete_confirmation.h"
#include "ui/editors/editor_logic.h"
#include "ui/views/main_view_logic.h"
#include "ui/views/name_order.h"
#include "ui/views/tick_memory.h"
#include "ui/views/tree_node.h"

#include "recording_toasts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace xol::ui;
using xol::XolFolder;
using xol::XolGroup;
using xol::XolImage;
using xol::test::LibraryTest;

// Records every call the view logic makes on its sink, so tests can read the outcome: group names
// and selection from a reset, each live count change, the latest tree root, counter values, the
// generate flag, and each page request with its name.
struct RecordingSink : MainViewSink {
    void GroupsReset(const std::vector<XolGroup>& groups, int selected) override {
        // A reset replaces the whole list, so earlier names are cleared before the new ones are
        // copied.
        names.clear();
        for (const auto& g : groups) names.push_back(g.name);
        selectedIndex = selected;
    }
    void GroupCountChanged(std::size_t index, std::uint32_t count) override { counts.emplace_back(index, count); }
    // Only the pointer is kept; tests read the tree through it after the view has reset it.
    void TreeReset(TreeNode* r) override { root = r; }
    void CounterChanged(std::size_t entry, std::uint16_t count) override { counters[entry] = count; }
    void GenerateEnabled(bool enabled) override { generate = enabled; }
    void OpenPage(const PageRequest& request) override {
        pages.push_back(PageName(request));
        requests.push_back(request);
    }
    // Each call is appended, so a test can check the order of header selection changes.
    void HeaderSelected(bool selected) override { header.push_back(selected); }

    std::vector<std::u16string> names;
    // Starts at −2 so that a reset to −1, no selection, can be told apart from no reset at all.
    int selectedIndex = -2;
    std::vector<std::pair<std::size_t, std::uint32_t>> counts;
    TreeNode* root = nullptr;
    std::array<std::uint16_t, 10> counters{};
    bool generate = false;
    std::vector<std::string> pages;
    std::vector<PageRequest> requests;
    std::vector<bool> header;
};

// Fixture on the library test database: every test gets a fresh MainViewLogic over it, with the
// recording sink and a shared toast recorder.
class ViewsTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        // where the views' toasts go (the window's host in the program)
        logic = std::make_unique<MainViewLogic>(db, &sink, toasts);
    }
    // The view logic is destroyed before the base tears down the library it was built on.
    void TearDown() override {
        logic.reset();
        LibraryTest::TearDown();
    }
    // Adds a group through the view's model, so the view hears of it, and returns the group as
    // made, for its xolId.
    XolGroup AddGroup(std::u16string name) {
        XolGroup g = MakeGroup(std::move(name));
        EXPECT_TRUE(logic->Model().AddXolGroup(g));
        return g;
    }
    // Linear search of the view's current list, −1 when absent; −1 passed to SelectIndex means no
    // selection.
    int IndexOf(const std::string& xolId) {
        for (std::size_t i = 0; i < logic->Groups().size(); ++i)
            if (logic->Groups()[i].xolId == xolId) return static_cast<int>(i);
        return -1;
    }
    // An editor host that only shows its toasts (no model: nothing can be saved).
    EditorHost ToastsOnly() {
        EditorHost h;
        h.toasts = toasts;
        return h;
    }
    // An editor host that saves through the view's model.
    EditorHost ModelHost() {
        EditorHost h;
        h.model = &logic->Model();
        h.toasts = toasts;
        return h;
    }
    // Names of a node's children in the order the tree keeps them, which is the display order the
    // tests check.
    std::vector<std::u16string> ChildNames(const TreeNode& node) {
        std::vector<std::u16string> out;
        for (const auto& c : node.Children()) out.push_back(c->Name());
        return out;
    }

    RecordingSink sink;
    // Shared, because the view logic and every editor host hold the same recorder.
    std::shared_ptr<xol_test::RecordingToasts> toasts = std::make_shared<xol_test::RecordingToasts>();
    std::unique_ptr<MainViewLogic> logic;
};

// --- order -------------------------------------------------------------------------------

struct OrderCase {
    std::u16string a, b;
    bool less;
};
class NameOrder : public ::testing::TestWithParam<OrderCase> {};
// NameLess ignores case and compares runs of digits by their number: big2 before big10, v007
// before v8 since 7 < 8, a1b2 before a1b10, and a shorter prefix first, big before big2.
TEST_P(NameOrder, CaseInsensitiveCodeUnits) { EXPECT_EQ(NameLess(GetParam().a, GetParam().b), GetParam().less); }
// Z after _ shows letters are compared as lower case: z (0x7A) follows _ (0x5F), while Z (0x5A)
// would come before it. ab and AB are equal, so neither is less.
INSTANTIATE_TEST_SUITE_P(Table, NameOrder,
                         ::testing::Values(OrderCase{u"Alpha", u"alpha2", true}, OrderCase{u"alpha2", u"beta", true},
                                           OrderCase{u"beta", u"Alpha", false}, OrderCase{u"A", u"b", true},
                                           OrderCase{u"b", u"A", false}, OrderCase{u"ab", u"AB", false},
                                           OrderCase{u"Z", u"_", false}, OrderCase{u"big2", u"big10", true},
                                           OrderCase{u"big10", u"big2", false}, OrderCase{u"icon-16", u"icon-128", true},
                                           OrderCase{u"v007", u"v8", true}, OrderCase{u"a1b2", u"a1b10", true},
                                           OrderCase{u"big", u"big2", true}));

// Load reports the groups through GroupsReset already sorted by NameLess, whatever the insertion
// order.
TEST_F(ViewsTest, GroupsAreListedCaseInsensitively) {
    AddGroup(u"beta");
    AddGroup(u"Alpha");
    AddGroup(u"alpha2");
    ASSERT_TRUE(logic->Load());
    EXPECT_EQ(sink.names, (std::vector<std::u16string>{u"Alpha", u"alpha2", u"beta"}));
}

// Within a folder, subfolders come before templates and each part is sorted by name: folders A, b
// and templates a, C.
TEST_F(ViewsTest, TreeOrderFoldersFirstThenNames) {
    const XolGroup g = AddGroup(u"g");
    // As the calls here use it, a folder made with a group id and no parent sits at the group's
    // root, and one made with only a parent id sits inside that folder.
    XolFolder top = MakeFolder(u"top", g.xolId, "");
    ASSERT_TRUE(logic->Model().AddXolFolder(top));
    for (const char16_t* name : {u"b", u"A"}) {
        XolFolder f = MakeFolder(name, "", top.xolId);
        ASSERT_TRUE(logic->Model().AddXolFolder(f));
    }
    for (const char16_t* name : {u"C", u"a"}) {
        XolImage i = MakeImage(name, "", top.xolId);
        ASSERT_TRUE(logic->Model().AddXolImage(i));
    }
    ASSERT_TRUE(logic->Load());
    // Selecting the group builds its tree and hands the root to the sink.
    logic->SelectIndex(IndexOf(g.xolId));
    ASSERT_NE(sink.root, nullptr);
    TreeNode* node = sink.root->Find(top.xolId);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(ChildNames(*node), (std::vector<std::u16string>{u"A", u"b", u"a", u"C"}));

    // an added template is sorted in at once
    XolImage added = MakeImage(u"B", "", top.xolId);
    // No Load runs in between: the tree the sink already holds changes in place, with B placed
    // between a and C by the name order.
    ASSERT_TRUE(logic->Model().AddXolImage(added));
    EXPECT_EQ(ChildNames(*sink.root->Find(top.xolId)), (std::vector<std::u16string>{u"A", u"b", u"a", u"B", u"C"}));
}

// --- tri-state ---------------------------------------------------------------------------

std::unique_ptr<TreeNode> SmallTree() {
    XolGroup g;
    g.xolId = "g";
    auto root = std::make_unique<TreeNode>(g);
    XolFolder f;
    f.xolId = "f";
    auto& folder = root->AddChild(std::make_unique<TreeNode>(f));
    for (const char* id : {"i1", "i2"}) {
        XolImage i;
        i.xolId = id;
        i.name = xol::FromUtf8(id);
        folder.AddChild(std::make_unique<TreeNode>(i));
    }
    XolImage top;
    top.xolId = "i3";
    root->AddChild(std::make_unique<TreeNode>(top));
    return root;
}

// The ticks are applied in order, followed by the expected state of each of the five nodes.
struct TickCase {
    std::vector<std::pair<std::string, CheckState>> ticks;
    CheckState root, folder, i1, i2, i3;
};
class TriState : public ::testing::TestWithParam<TickCase> {};
TEST_P(TriState, Propagation) {
    auto root = SmallTree();
    int notifications = 0;
    // The hook is set only on the root; at least one notification must reach it, whichever node
    // was ticked.
    root->SetChangeHook([&notifications](TreeNode&) { ++notifications; });
    for (const auto& [id, state] : GetParam().ticks) root->Find(id)->SetIsSelected(state);
    EXPECT_EQ(root->IsSelected(), GetParam().root);
    EXPECT_EQ(root->Find("f")->IsSelected(), GetParam().folder);
    EXPECT_EQ(root->Find("i1")->IsSelected(), GetParam().i1);
    EXPECT_EQ(root->Find("i2")->IsSelected(), GetParam().i2);
    EXPECT_EQ(root->Find("i3")->IsSelected(), GetParam().i3);
    EXPECT_GT(notifications, 0);
}
constexpr auto U = CheckState::Unchecked;
constexpr auto C = CheckState::Checked;
constexpr auto P = CheckState::Partial;
// Row three traced: ticking g ticks everything, then unticking i2 leaves f with one checked and
// one unchecked child, so f becomes partial and so does g, while i3 stays checked.
INSTANTIATE_TEST_SUITE_P(
    Table, TriState,
    ::testing::Values(TickCase{{{"f", C}}, P, C, C, C, U},                       // a folder ticks its subtree
                      TickCase{{{"g", C}}, C, C, C, C, C},                       // the group root ticks all
                      TickCase{{{"g", C}, {"i2", U}}, P, P, C, U, C},            // one unticked child: partial
                      TickCase{{{"i1", C}, {"i2", C}, {"i3", C}}, C, C, C, C, C}, // all children alike: the parent too
                      TickCase{{{"g", C}, {"g", U}}, U, U, U, U, U}));

// The ticks a tree was left with come back on a tree loaded again: the same states everywhere,
// whatever order the ticks were given in; entries gone since are ignored.
TEST_P(TriState, RestoredFromTheTickedIds) {
    // Ticks are saved as the set of checked ids and restored on a fresh tree; the parents' states
    // come out the same as before, and an id not in the tree is ignored.
    auto left = SmallTree();
    for (const auto& [id, state] : GetParam().ticks) left->Find(id)->SetIsSelected(state);
    std::set<std::string> kept = left->CheckedIds();
    kept.insert("gone since");
    auto loaded = SmallTree();
    loaded->RestoreChecked(kept);
    for (const char* id : {"g", "f", "i1", "i2", "i3"}) EXPECT_EQ(loaded->Find(id)->IsSelected(), left->Find(id)->IsSelected()) << id;
    // and through the kept text
    const auto decoded = xol::ui::TickMemory::Decode(xol::ui::TickMemory::Encode({{"g", kept}}));
    // The same set must come back after a round trip through the text form under the group key.
    EXPECT_EQ(decoded.at("g"), kept);
}

// The first memory has no reader and writes its whole content on each change; the second only
// reads that text back.
TEST(TickMemory, KeepsEachGroupAndReadsNothingFromJunk) {
    std::string kept;
    xol::ui::TickMemory memory({}, [&kept](const std::string& text) { kept = text; });
    memory.Remember("web", {"a", "b"});
    memory.Remember("phone", {"c"});
    xol::ui::TickMemory again([&kept] { return kept; });
    EXPECT_EQ(again.Ticked("web"), (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(again.Ticked("phone"), (std::set<std::string>{"c"}));
    // Forgetting web and remembering an empty set for phone both remove the group, leaving an
    // empty object.
    memory.Forget("web");
    memory.Remember("phone", {});
    EXPECT_EQ(kept, "{}");
    // Malformed text yields at most one group for each of these inputs instead of failing.
    for (const char* junk : {"", "[1,2]", "{\"web\": 3}", "{\"web\": [1, \"a\"]}", "not json"})
        EXPECT_TRUE(xol::ui::TickMemory::Decode(junk).size() <= 1) << junk;
    // Within a list, non-string entries are skipped and the strings kept.
    EXPECT_EQ(xol::ui::TickMemory::Decode("{\"web\": [1, \"a\"]}").at("web"), (std::set<std::string>{"a"}));
}

// An image shows its size as width × height and its format in capitals; a folder shows dashes and
// no format.
TEST(TreeNode, Badges) {
    XolImage i;
    i.size = {640, 480};
    i.imageFormat = xol::ImageFormat::webp;
    TreeNode node(i);
    EXPECT_EQ(node.GetImageSizeSms(), u"640 \u00D7 480");
    EXPECT_EQ(node.GetImageFormatSms(), u"WEBP");
    TreeNode folder{XolFolder{}};
    EXPECT_EQ(folder.GetImageSizeSms(), u"- \u00D7 -");
    EXPECT_EQ(folder.GetImageFormatSms(), u"");
    // Counter entry 0 is captioned with a bullet, entry 4 with ICNS and entry 10 with WEBP.
    EXPECT_EQ(CounterCaption(CounterEntries()[0]), u"\u2022");
    EXPECT_EQ(CounterCaption(CounterEntries()[4]), u"ICNS");
    EXPECT_EQ(CounterCaption(CounterEntries()[10]), u"WEBP");
}

// --- counters, group count, generate button -----------------------------------------------

TEST_F(ViewsTest, CountersFollowAddAndEdit) {
    const XolGroup g = AddGroup(u"g");
    for (const char16_t* name : {u"p1", u"p2"}) {
        XolImage i = MakeImage(name, g.xolId, "", xol::ImageFormat::png);
        ASSERT_TRUE(logic->Model().AddXolImage(i));
    }
    ASSERT_TRUE(logic->Load());
    logic->SelectIndex(IndexOf(g.xolId));
    EXPECT_EQ(logic->Count("png"), 2);
    EXPECT_EQ(logic->Count("all"), 2);

    TemplateEditorLogic add(ModelHost());
    // The new template goes to the selected group's root, with no folder.
    ASSERT_TRUE(add.Open(NewTemplate{logic->SelectedGroup().xolId, ""}));
    add.SetSelectedIndex(IndexForFormat(xol::ImageFormat::webp));
    add.SetWidth(64);
    add.SetHeight(64);
    ASSERT_TRUE(add.Validate(u"w"));
    // A webp template raises webp and all while png stays as it was.
    EXPECT_EQ(logic->Count("webp"), 1);
    EXPECT_EQ(logic->Count("png"), 2);
    EXPECT_EQ(logic->Count("all"), 3);
    EXPECT_EQ(sink.counters[10], 1); // the webp label
    // the live group count of the list entry
    EXPECT_EQ(logic->Groups()[static_cast<std::size_t>(IndexOf(g.xolId))].childrensCount, 3u);
    EXPECT_FALSE(sink.counts.empty());

    // The editor's copy is given the stored id read from the tree node, whose record holds an
    // XolImage at variant index 2; any other variant would give 0.
    XolImage stored = add.Image();
    stored.id = sink.root->Find(add.Image().xolId)->record().index() == 2
                    ? std::get<XolImage>(sink.root->Find(add.Image().xolId)->record()).id
                    : 0;
    TemplateEditorLogic edit(ModelHost());
    ASSERT_TRUE(edit.Open(EditTemplate{stored}));
    EXPECT_TRUE(edit.EditMode());
    // Switching the format moves one template from the webp count to png and leaves all at 3.
    edit.SetSelectedIndex(IndexForFormat(xol::ImageFormat::png));
    ASSERT_TRUE(edit.Validate(u"w"));
    EXPECT_EQ(logic->Count("webp"), 0);
    EXPECT_EQ(logic->Count("png"), 3);
    EXPECT_EQ(logic->Count("all"), 3);
}

// Generate is enabled only while both a source path and a selected group exist, whichever of the
// two is set first.
TEST_F(ViewsTest, GenerateNeedsASourceAndAGroup) {
    const XolGroup g = AddGroup(u"g");
    ASSERT_TRUE(logic->Load());
    logic->SourceChanged(u"/tmp/a.png");
    EXPECT_FALSE(sink.generate);
    logic->SelectIndex(IndexOf(g.xolId));
    EXPECT_TRUE(sink.generate);
    logic->SourceChanged(u"");
    EXPECT_FALSE(sink.generate);
    logic->SourceChanged(u"/tmp/a.png");
    // Deselecting clears the tree root and reports the header unselected, after the true sent by
    // the first selection.
    logic->SelectIndex(-1); // right press on the list
    EXPECT_FALSE(sink.generate);
    EXPECT_EQ(sink.root, nullptr);
    EXPECT_EQ(sink.header, (std::vector<bool>{true, false}));
}

// --- menus -------------------------------------------------------------------------------

TEST_F(ViewsTest, GroupMenuRefusesABadIdentity) {
    // A group whose stored version has the wrong length, set here through GroupsChanged to a
    // 5-character value, is refused by every group menu item, each with its own toast, and no page
    // opens.
    XolGroup g = AddGroup(u"g");
    ASSERT_TRUE(logic->Load());
    logic->SelectIndex(IndexOf(g.xolId));
    (void)toasts->Take();
    // a stored identity of the wrong length (a damaged or foreign record)
    logic->GroupsChanged({[&] {
        XolGroup bad = logic->SelectedGroup();
        bad.xolVersion = "short";
        return bad;
    }()});
    for (const char* item : {"mnEditGroup", "mnExportGroup", "mnDeleteGroup"}) EXPECT_FALSE(logic->GroupMenu(item));
    EXPECT_EQ(toasts->Take().size(), 3u);
    EXPECT_TRUE(sink.pages.empty());
}

// Edit and delete each open a page named in the sink and carry the selected group's id in the
// request.
TEST_F(ViewsTest, GroupMenuOpensPagesForTheSelectedGroup) {
    XolGroup g = AddGroup(u"g");
    ASSERT_TRUE(logic->Load());
    logic->SelectIndex(IndexOf(g.xolId));
    EXPECT_TRUE(logic->GroupMenu("mnEditGroup"));
    EXPECT_TRUE(logic->GroupMenu("mnDeleteGroup"));
    EXPECT_EQ(sink.pages, (std::vector<std::string>{"xolGroup", "confirmDelete"}));
    const auto* edit = std::get_if<EditRequest>(&sink.requests[0]);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(std::holds_alternative<EditGroup>(*edit));
    EXPECT_EQ(std::get<EditGroup>(*edit).group.xolId, g.xolId);
    auto* remove = std::get_if<ConfirmDelete>(&sink.requests[1]);
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->item.xolId, g.xolId);
    EXPECT_EQ(remove->item.kind, ItemKind::Group);
    // the confirmation deletes through the request
    DeleteConfirmation confirm(remove->item, remove->remove, toasts);
    // The confirmation page calls the request's remove function, which empties the group list and
    // drops the selection.
    EXPECT_TRUE(confirm.Validate());
    EXPECT_TRUE(logic->Groups().empty());
    EXPECT_FALSE(logic->HasSelection());
}

struct MenuCase {
    int node; // 0 group root, 1 folder, 2 template
    std::string item;
    std::string page; // empty: refused
    bool folderEdit, imageEdit;
};
class TreeMenus : public ViewsTest, public ::testing::WithParamInterface<MenuCase> {};
// Builds group g, folder f at its root and template i inside f, right-clicks the node chosen by
// the row and runs the row's menu item.
TEST_P(TreeMenus, RequestsAndPages) {
    const XolGroup g = AddGroup(u"g");
    XolFolder f = MakeFolder(u"f", g.xolId, "");
    ASSERT_TRUE(logic->Model().AddXolFolder(f));
    XolImage i = MakeImage(u"i", "", f.xolId);
    ASSERT_TRUE(logic->Model().AddXolImage(i));
    ASSERT_TRUE(logic->Load());
    logic->SelectIndex(IndexOf(g.xolId));
    const std::string ids[] = {g.xolId, f.xolId, i.xolId};
    // Row index 0, 1 or 2 picks the group, folder or template id.
    logic->SetRightClicked(sink.root->Find(ids[GetParam().node]));
    const bool ok = logic->TreeMenu(GetParam().item);
    // A row with an empty page expects the item to be refused.
    EXPECT_EQ(ok, !GetParam().page.empty());
    if (ok) {
        EXPECT_EQ(sink.pages.back(), GetParam().page);
    }
    // Only the last request is inspected; a delete request is not an EditRequest, so both edit
    // checks then expect false.
    const EditRequest* edit = sink.requests.empty() ? nullptr : std::get_if<EditRequest>(&sink.requests.back());
    EXPECT_EQ(edit && std::holds_alternative<EditFolder>(*edit), GetParam().folderEdit);
    EXPECT_EQ(edit && std::holds_alternative<EditTemplate>(*edit), GetParam().imageEdit);
    if (GetParam().item == "mnDuplicateTemplate") {
        ASSERT_TRUE(edit && std::holds_alternative<EditTemplate>(*edit));
        const XolImage& copy = std::get<EditTemplate>(*edit).image;
        EXPECT_NE(copy.xolId, i.xolId); // the editor opens on the copy
        EXPECT_EQ(copy.name, i.name);
    }
    if (GetParam().item == "mnAddTemplate") {
        ASSERT_TRUE(edit && std::holds_alternative<NewTemplate>(*edit));
        EXPECT_EQ(std::get<NewTemplate>(*edit).folderId, f.xolId); // under the right-clicked folder
    }
}
// Adding a folder or template opens the same page as editing but with a new-item request, so both
// edit flags stay false; an edit item on the group root and an empty item are refused.
INSTANTIATE_TEST_SUITE_P(Table, TreeMenus,
                         ::testing::Values(MenuCase{0, "mnAddFolder", "xolFolder", false, false},
                                           MenuCase{1, "mnAddTemplate", "xolImage_", false, false},
                                           MenuCase{1, "mnEditFolder", "xolFolder", true, false},
                                           MenuCase{1, "mnDeleteFolder", "confirmDelete", false, false},
                                           MenuCase{2, "mnEditTemplate", "xolImage_", false, true},
                                           MenuCase{2, "mnDuplicateTemplate", "xolImage_", false, true},
                                           MenuCase{2, "mnDeleteTemplate", "confirmDelete", false, false},
                                           MenuCase{0, "mnEditTemplate", "", false, false},
                                           MenuCase{0, "", "", false, false}));

// Without a right-clicked node every tree menu item is refused, with one toast.
TEST_F(ViewsTest, TreeMenuWithoutANodeIsRefused) {
    (void)toasts->Take();
    EXPECT_FALSE(logic->TreeMenu("mnAddFolder"));
    EXPECT_EQ(toasts->Take().size(), 1u);
}

// --- drop machine --------------------------------------------------------------------------

struct DropTrace {
    // Each visual callback appends a token to events, so the order of visual changes can be
    // compared as one list.
    std::vector<std::string> events;
    DropVisuals Visuals() {
        DropVisuals v;
        v.dropIcon = [this](bool on) { events.push_back(on ? "icon+" : "icon-"); };
        v.loader = [this](bool on) { events.push_back(on ? "loader+" : "loader-"); };
        v.image = [this](bool on) { events.push_back(on ? "image+" : "image-"); };
        v.showPreview = [this](const std::string&) { events.push_back("preview"); };
        v.fileNotFound = [this] { events.push_back("fileNotFound"); };
        return v;
    }
};

// Builds a preview answer with the given bytes as the first image and the request's token, so the
// logic can match it to its load.
xol::PreviewResult Answer(const xol::PreviewRequest& r, std::string bytes) {
    xol::PreviewResult out;
    out.first = bytes;
    out.firstSize = static_cast<std::uint32_t>(bytes.size());
    out.token = r.token;
    return out;
}

// Each row starts a fresh machine, drives it to the row's start state, clears the trace and raises
// one event; an event that is not taken returns false, keeps the state and runs no action.
TEST(DropMachine, TransitionTable) {
    struct Row {
        DropState from;
        DropEvent event;
        DropState to;
        bool ran;
    };
    const Row rows[] = {{DropState::idle, DropEvent::LoadingStarted, DropState::loading, true},
                        {DropState::idle, DropEvent::RightClick, DropState::idle, false},
                        {DropState::idle, DropEvent::ResultAccepted, DropState::idle, false},
                        {DropState::loading, DropEvent::LoadingStarted, DropState::loading, false},
                        {DropState::loading, DropEvent::ResultAccepted, DropState::show, true},
                        {DropState::loading, DropEvent::ResultEmpty, DropState::idle, true},
                        {DropState::loading, DropEvent::FileMissing, DropState::idle, true},
                        {DropState::loading, DropEvent::RightClick, DropState::loading, false},
                        {DropState::show, DropEvent::LoadingStarted, DropState::loading, true},
                        {DropState::show, DropEvent::RightClick, DropState::idle, true}};
    for (const Row& row : rows) {
        std::vector<std::string> trace;
        DropActions a;
        a.exitIdle = [&] { trace.push_back("exit"); };
        a.exitLoading = a.exitShow = a.exitIdle;
        a.enterIdle = [&] { trace.push_back("enter"); };
        a.enterLoading = a.enterShow = a.enterIdle;
        a.clearResult = [&] { trace.push_back("clear"); };
        ImageDropMachine m(a);
        // Reaching loading takes one LoadingStarted; reaching show also takes an accepted result
        // after it.
        if (row.from != DropState::idle) m.Raise(DropEvent::LoadingStarted);
        if (row.from == DropState::show) m.Raise(DropEvent::ResultAccepted);
        trace.clear();
        EXPECT_EQ(m.Raise(row.event), row.ran);
        EXPECT_EQ(m.State(), row.to);
        // Leaving show for a new load also clears the old result between exit and enter; every
        // other taken transition runs exit then enter.
        if (!row.ran) EXPECT_TRUE(trace.empty());
        else if (row.from == DropState::show && row.event == DropEvent::LoadingStarted)
            EXPECT_EQ(trace, (std::vector<std::string>{"exit", "clear", "enter"}));
        else EXPECT_EQ(trace, (std::vector<std::string>{"exit", "enter"}));
    }
}

// A second load started while the first runs gets a new token; only the answer carrying the newest
// token is shown, the late answer of the first load is refused, and imageChanged fires once, for
// the shown path.
TEST(DropLogic, OnlyTheNewestLoadShows) {
    DropTrace t;
    ImageDropLogic logic(t.Visuals());
    std::vector<std::u16string> changes;
    logic.imageChanged.connect([&changes](const std::u16string& p) { changes.push_back(p); });
    const auto first = logic.BeginLoad(u"/a.png", 100, 80);
    const auto second = logic.BeginLoad(u"/b.png", 100, 80); // while the first still loads
    EXPECT_NE(first.token, second.token);
    EXPECT_TRUE(logic.Result(Answer(second, "BBBB")));
    EXPECT_FALSE(logic.Result(Answer(first, "AAAA"))); // the slow earlier load arrives last
    EXPECT_EQ(logic.State(), DropState::show);
    EXPECT_EQ(logic.PreviewBytes(), "BBBB");
    EXPECT_EQ(changes, (std::vector<std::u16string>{u"/b.png"}));
    EXPECT_TRUE(logic.HasImage());
    // Visual order for one shown load: drop icon on, then off, loader on, preview, loader off,
    // image on.
    EXPECT_EQ(t.events, (std::vector<std::string>{"icon+", "icon-", "loader+", "preview", "loader-", "image+"}));

    // Right-clicking a shown image returns to idle and sends an empty path through imageChanged.
    logic.RightClick();
    EXPECT_EQ(logic.State(), DropState::idle);
    EXPECT_EQ(changes.back(), u"");
    EXPECT_FALSE(logic.HasImage());
}

TEST(DropLogic, MissingFileAndEmptyResult) {
    DropTrace t;
    ImageDropLogic logic(t.Visuals());
    const auto r = logic.BeginLoad(u"/gone.png", 10, 10);
    logic.RightClick(); // nothing while loading
    EXPECT_EQ(logic.State(), DropState::loading);
    // A missing file reported with the load's token ends in idle and shows the not-found visual.
    logic.FileMissing(r.token);
    EXPECT_EQ(logic.State(), DropState::idle);
    EXPECT_EQ(t.events.back(), "fileNotFound");
    const auto r2 = logic.BeginLoad(u"/x.bin", 10, 10);
    // An answer with no bytes is refused and returns the zone to idle.
    EXPECT_FALSE(logic.Result(Answer(r2, "")));
    EXPECT_EQ(logic.State(), DropState::idle);
}

// A default-constructed logic starts with the large copy off; setting the width to 512 turns it on
// and a height of 0 turns it off again.
TEST(DropLogic, LargeCopyFlag) {
    ImageDropLogic logic;
    EXPECT_FALSE(logic.ProducesLargeCopy());
    logic.SetTargetWidth(2048); // the current value: no change
    EXPECT_FALSE(logic.ProducesLargeCopy());
    logic.SetTargetWidth(512);
    EXPECT_TRUE(logic.ProducesLargeCopy());
    logic.SetTargetHeight(0);
    EXPECT_FALSE(logic.ProducesLargeCopy());
    // Both sides at 512 turn it back on, so the next load asks for a large copy.
    logic.SetTargetHeight(512);
    // with a large copy asked, a preview without one ends in idle
    const auto r = logic.BeginLoad(u"/a.png", 10, 10);
    EXPECT_TRUE(r.wantLarge);
    // Answer fills only the first image, so a load that wanted a large copy is refused and drops
    // back to idle.
    EXPECT_FALSE(logic.Result(Answer(r, "PP")));
    EXPECT_EQ(logic.State(), DropState::idle);
    // SetImage shows the given bytes directly, without a load.
    logic.SetImage("ICON");
    EXPECT_EQ(logic.State(), DropState::show);
    EXPECT_EQ(logic.IconBytes(), "ICON");
}

// --- editors -------------------------------------------------------------------------------

TEST_F(ViewsTest, FolderNameIsShortenedThenAccepted) {
    const XolGroup g = AddGroup(u"g");
    ASSERT_TRUE(logic->Load());
    logic->SelectIndex(IndexOf(g.xolId));
    std::u16string written;
    EditorHost host = ModelHost();
    host.nameAdjusted = [&written](const std::u16string& s) { written = s; };
    FolderEditorLogic page(host);
    ASSERT_TRUE(page.Open(NewFolder{g.xolId, ""}));
    EXPECT_FALSE(page.Validate(u""));
    EXPECT_TRUE(page.NameError());
    const std::u16string typed(26, u'x');
    EXPECT_TRUE(page.Validate(typed));
    EXPECT_EQ(written.size(), 25u);
    EXPECT_EQ(page.Folder().name.size(), 25u);
    EXPECT_NE(sink.root->Find(page.Folder().xolId), nullptr);
}

// Folders nest at most kMaxFolderDepth deep: the page refuses a folder below the deepest one
// with the "folderTooDeep" warning and saves nothing.
TEST_F(ViewsTest, FolderPageStopsAtTheDepthLimit) {
    const XolGroup g = AddGroup(u"g");
    ASSERT_TRUE(logic->Load());
    logic->SelectIndex(IndexOf(g.xolId));
    std::string parent;
    // Builds a chain of kMaxFolderDepth folders, the first at the group's root and each later one
    // inside the previous one.
    for (std::size_t depth = 1; depth <= xol::kMaxFolderDepth; ++depth) {
        FolderEditorLogic page(ModelHost());
        ASSERT_TRUE(page.Open(NewFolder{parent.empty() ? g.xolId : "", parent}));
        ASSERT_TRUE(page.Validate(u"d")) << depth;
        parent = page.Folder().xolId;
    }
    (void)toasts->Take();
    // One more level below the deepest folder is refused with one toast and nothing stored: the
    // depth stays at the limit and the group holds exactly that many folders.
    FolderEditorLogic page(ModelHost());
    ASSERT_TRUE(page.Open(NewFolder{"", parent}));
    EXPECT_FALSE(page.Validate(u"deeper"));
    const auto shown = toasts->Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "folderTooDeep");
    EXPECT_EQ(xol::FolderDepth(*db, parent), xol::kMaxFolderDepth);
    EXPECT_EQ(xol::LoadGroupFolders(*db, g.xolId).size(), xol::kMaxFolderDepth);
}

// The folder page refuses to open on a group or template request, with one toast for each.
TEST_F(ViewsTest, FolderPageForAnotherRequest) {
    FolderEditorLogic page(ToastsOnly());
    (void)toasts->Take();
    EXPECT_FALSE(page.Open(xol::ui::NewGroup{}));
    EXPECT_FALSE(page.Open(EditTemplate{}));
    EXPECT_EQ(toasts->Take().size(), 2u);
}

struct TemplateCase {
    std::u16string name;
    int format; // list index, -1 none
    double width, height;
    bool pageAccepts; // passes the page's checks
    bool saved;
    std::size_t toasts;
};
class TemplateEditor : public ViewsTest, public ::testing::WithParamInterface<TemplateCase> {};
// The page's own checks, which lock the buttons once when they pass, come before the model's save,
// which can still refuse with a toast.
TEST_P(TemplateEditor, Validation) {
    const XolGroup g = AddGroup(u"g");
    ASSERT_TRUE(logic->Load());
    logic->SelectIndex(IndexOf(g.xolId));
    std::vector<int> errors;
    EditorHost host = ModelHost();
    int locks = 0;
    host.lockButtons = [&locks] { ++locks; };
    host.errorChanged = [&errors](int box, bool e) {
        if (e) errors.push_back(box);
    };
    TemplateEditorLogic page(host);
    ASSERT_TRUE(page.Open(NewTemplate{g.xolId, ""}));
    page.SetWidth(GetParam().width);
    page.SetHeight(GetParam().height);
    page.SetSelectedIndex(GetParam().format);
    (void)toasts->Take();
    // Validate returns true only when the template was saved.
    EXPECT_EQ(page.Validate(GetParam().name), GetParam().saved);
    EXPECT_EQ(locks, GetParam().pageAccepts ? 1 : 0);
    EXPECT_EQ(toasts->Take().size(), GetParam().toasts);
}
const double kNaN = std::nan("");
const int kPng = IndexForFormat(xol::ImageFormat::png);
// Traced rows: width 3 passes the page, one lock, but the save refuses it with one toast; a NaN
// width, an empty box, fails the page without a toast; 24576 is the largest side accepted; a
// 50-character name is saved.
INSTANTIATE_TEST_SUITE_P(
    Table, TemplateEditor,
    ::testing::Values(TemplateCase{std::u16string(50, u'n'), kPng, 64, 64, true, true, 0}, // 50 characters
                      TemplateCase{u"t", kPng, 0, 64, false, false, 0},                     // width 0
                      TemplateCase{u"t", kPng, kNaN, 64, false, false, 0},                  // empty width box
                      TemplateCase{u"t", kPng, 24576, 64, true, true, 0},                   // the largest side
                      TemplateCase{u"t", kPng, 3, 64, true, false, 1},  // the page passes it; the save refuses it
                      TemplateCase{u"t", -1, 64, 64, false, false, 0}, // no format: false without a toast
                      TemplateCase{u"", kPng, 64, 64, false, false, 0}));

// The "Options" section: fields show the stored options, refusals light the field's box and
// name the accepted forms, a save keeps keys of other writers; untouched foreign bytes stay.
struct OptionFieldCase {
    std::string key, text;
    bool accepted;
    std::string messageKey; // warning shown on a refusal
};
class TemplateOptionsField : public ViewsTest, public ::testing::WithParamInterface<OptionFieldCase> {};
// Starts from stored options with interlace false and a key the editor does not know; the field
// under test is set as typed before saving.
TEST_P(TemplateOptionsField, ValidatedLikeTheOtherFields) {
    const XolGroup g = AddGroup(u"g");
    ASSERT_TRUE(logic->Load());
    logic->SelectIndex(IndexOf(g.xolId));
    std::vector<int> errors;
    EditorHost host = ModelHost();
    host.errorChanged = [&errors](int box, bool e) {
        if (e) errors.push_back(box);
    };
    XolImage image = MakeImage(u"mask", g.xolId, "", xol::ImageFormat::png);
    image.options = R"({"interlace":false,"theirs":[1]})";
    ASSERT_TRUE(logic->Model().AddXolImage(image));
    TemplateEditorLogic page(host);
    ASSERT_TRUE(page.Open(EditTemplate{image}));
    EXPECT_TRUE(page.HasOptions());
    EXPECT_EQ(page.OptionField("interlace"), "false");
    page.SetOptionField(GetParam().key, GetParam().text);
    (void)toasts->Take();
    EXPECT_EQ(page.Validate(u"mask"), GetParam().accepted);
    const auto shown = toasts->Take();
    if (GetParam().accepted) {
        EXPECT_TRUE(errors.empty());
        // A saved value reads back as typed, the untouched interlace stays false, and the unknown
        // key survives in kept.
        const auto stored = xol::ReadOptions(page.Image().options);
        EXPECT_EQ(xol::OptionText(stored.values, GetParam().key), GetParam().text);
        EXPECT_FALSE(stored.values.interlace);
        EXPECT_EQ(stored.kept, R"({"theirs":[1]})");
    } else {
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, GetParam().messageKey);
        EXPECT_TRUE(page.OptionError(GetParam().key));
        ASSERT_EQ(errors.size(), 1u);
        // Option boxes are numbered from 3 in the order of OptionKeys, so a refusal marks box 3
        // plus the key's position.
        const auto keys = xol::OptionKeys();
        EXPECT_EQ(errors[0], 3 + std::distance(keys.begin(), std::find(keys.begin(), keys.end(), GetParam().key)));
    }
}
// Padding accepts 10 and 16.7 but not 41; a colour needs six hex digits after #; ICO sizes 16, 32
// and 48 pass while 33 fails.
INSTANTIATE_TEST_SUITE_P(
    Table, TemplateOptionsField,
    ::testing::Values(OptionFieldCase{"padding", "10", true, ""}, OptionFieldCase{"padding", "16.7", true, ""},
                      OptionFieldCase{"padding", "41", false, "optionPaddingForm"},
                      OptionFieldCase{"background", "#FFFFFF", true, ""},
                      OptionFieldCase{"background", "#fff", false, "optionColourForm"},
                      OptionFieldCase{"background", "red", false, "optionColourForm"},
                      OptionFieldCase{"icoSizes", "16,32,48", true, ""},
                      OptionFieldCase{"icoSizes", "16,33", false, "optionIcoSizesForm"},
                      OptionFieldCase{"resample", "nearest", true, ""}, OptionFieldCase{"opaque", "true", true, ""},
                      OptionFieldCase{"upscale", "refuse", true, ""}));

TEST_F(ViewsTest, TemplateEditorKeepsForeignOptionsUntouched) {
    const XolGroup g = AddGroup(u"g");
    ASSERT_TRUE(logic->Load());
    logic->SelectIndex(IndexOf(g.xolId));
    XolImage image = MakeImage(u"x", g.xolId, "", xol::ImageFormat::png);
    // The explicit length keeps the leading zero byte, where the constructor from a plain pointer
    // would stop and leave an empty string.
    image.options = std::string("\0\1 other writer", 16);
    ASSERT_TRUE(logic->Model().AddXolImage(image));
    TemplateEditorLogic page(ModelHost());
    ASSERT_TRUE(page.Open(EditTemplate{image}));
    // Bytes that are not readable options count as foreign: the options section is hidden, and a
    // save of other fields writes them back unchanged.
    EXPECT_TRUE(page.ForeignOptions());
    EXPECT_FALSE(page.HasOptions());
    page.SetWidth(128);
    ASSERT_TRUE(page.Validate(u"x"));
    EXPECT_EQ(page.Image().options, image.options);
}

// A new template starts as the last one saved, 512 × 512 PNG (resized, padded) the first time.
TEST_F(ViewsTest, NewTemplatesStartAsTheLastOneSaved) {
    const XolGroup g = AddGroup(u"g");
    EditorHost host = ModelHost();
    std::optional<TemplateDefaults> kept;
    // The hook receives the settings of each saved template, which the test then feeds to the next
    // new template through host.newTemplate.
    host.templateSaved = [&kept](const TemplateDefaults& d) { kept = d; };
    TemplateEditorLogic first(host);
    ASSERT_TRUE(first.Open(NewTemplate{g.xolId, ""}));
    EXPECT_EQ(first.Width(), 512);
    EXPECT_EQ(first.Height(), 512);
    EXPECT_EQ(first.Image().imageFormat, xol::ImageFormat::png);
    first.SetWidth(180);
    first.SetHeight(120);
    first.SetSelectedIndex(IndexForFormat(xol::ImageFormat::webp));
    first.SelectedSideIndex = 0; // crop
    ASSERT_TRUE(first.Validate(u"banner"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, (TemplateDefaults{180, 120, xol::ImageFormat::webp, true, false}));
    EXPECT_EQ(TemplateDefaults::Decode(kept->Encode()), *kept);
    host.newTemplate = *kept;
    TemplateEditorLogic second(host);
    ASSERT_TRUE(second.Open(NewTemplate{g.xolId, ""}));
    EXPECT_EQ(second.Width(), 180);
    EXPECT_EQ(second.Image().imageFormat, xol::ImageFormat::webp);
    EXPECT_EQ(second.SelectedSideIndex, 0);
    // Malformed text decodes to the built-in defaults: a zero side, an unknown format, an ICO side
    // over its limit, an unknown fit word, or plain words.
    for (const char* junk : {"", "0x0 png pad", "512x512 none pad", "300x300 ico pad", "512x512 png round", "words"})
        EXPECT_EQ(TemplateDefaults::Decode(junk), TemplateDefaults{}) << junk;
}

// Choosing ICO cuts both sides to its 256 maximum and warns once; switching back to PNG keeps 256
// but raises the maximum to 24576 without a toast.
TEST_F(ViewsTest, IcoLimitsTheSides) {
    const XolGroup g = AddGroup(u"g");
    TemplateEditorLogic page(ToastsOnly());
    ASSERT_TRUE(page.Open(NewTemplate{g.xolId, ""}));
    page.SetWidth(4096);
    page.SetHeight(4096);
    (void)toasts->Take();
    page.SetSelectedIndex(IndexForFormat(xol::ImageFormat::ico));
    EXPECT_EQ(page.Width(), 256);
    EXPECT_EQ(page.Height(), 256);
    EXPECT_EQ(page.Maximum(), 256);
    const auto shown = toasts->Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].level, ToastLevel::Warning);
    EXPECT_EQ(shown[0].text, "respectThePoint");
    page.SetSelectedIndex(IndexForFormat(xol::ImageFormat::png));
    EXPECT_EQ(page.Width(), 256);
    EXPECT_EQ(page.Maximum(), 24576);
    EXPECT_TRUE(toasts->Take().empty());
}

// ICNS caps both sides at 1024 with one warning, and its list label reads ICNS.
TEST_F(ViewsTest, IcnsLimitsTheSidesToItsLargestElement) {
    const XolGroup g = AddGroup(u"g");
    TemplateEditorLogic page(ToastsOnly());
    ASSERT_TRUE(page.Open(NewTemplate{g.xolId, ""}));
    page.SetWidth(4096);
    page.SetHeight(4096);
    (void)toasts->Take();
    page.SetSelectedIndex(IndexForFormat(xol::ImageFormat::icns));
    EXPECT_EQ(page.Width(), 1024);
    EXPECT_EQ(page.Height(), 1024);
    EXPECT_EQ(page.Maximum(), 1024);
    EXPECT_EQ(toasts->Take().size(), 1u);
    EXPECT_EQ(std::string(FormatListLabel(IndexForFormat(xol::ImageFormat::icns))), "ICNS");
}

// Opening a new group returns no icon bytes, while opening one with an icon returns its stored
// bytes; each save resets the list in the sink.
TEST_F(ViewsTest, GroupEditorIconAndEditMode) {
    ASSERT_TRUE(logic->Load());
    GroupEditorLogic create(ModelHost());
    EXPECT_FALSE(create.Open(xol::ui::NewGroup{}).has_value());
    EXPECT_FALSE(create.EditMode());
    // A new group saved without icon bytes has no icon data and hasDudi false.
    ASSERT_TRUE(create.Validate(u"plain", u"no icon", std::nullopt));
    EXPECT_FALSE(create.Group().hasDudi);
    EXPECT_TRUE(create.Group().icon.data.empty());
    EXPECT_EQ(sink.names, (std::vector<std::u16string>{u"plain"}));

    XolGroup withIcon = create.Group();
    withIcon.hasDudi = true;
    withIcon.icon = {"\x89PNG-bytes", xol::ImageFormat::png};
    GroupEditorLogic edit(ModelHost());
    EXPECT_EQ(edit.Open(EditGroup{withIcon}), std::optional<std::string>("\x89PNG-bytes"));
    EXPECT_TRUE(edit.EditMode());
    // New icon bytes replace the old ones; the list entry still shows the PNG format and keeps
    // hasDudi.
    ASSERT_TRUE(edit.Validate(u"renamed", u"", std::string("\x89PNG-new")));
    EXPECT_EQ(sink.names, (std::vector<std::u16string>{u"renamed"}));
    EXPECT_EQ(logic->Groups()[0].icon.imageFormat, xol::ImageFormat::png);
    EXPECT_TRUE(logic->Groups()[0].hasDudi);
}

// A name another group has is refused (both would generate into one folder); a group keeps its own.
TEST_F(ViewsTest, GroupNamesAreOneEach) {
    const XolGroup web = AddGroup(u"Web");
    GroupEditorLogic page(ModelHost());
    (void)page.Open(xol::ui::NewGroup{});
    (void)toasts->Take();
    // The exact name of an existing group is refused with groupNameTaken and marks the name box.
    EXPECT_FALSE(page.Validate(u"Web", u"", std::nullopt));
    EXPECT_TRUE(page.NameError());
    const auto shown = toasts->Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "groupNameTaken");
    EXPECT_TRUE(page.Validate(u"web", u"", std::nullopt)); // names differ by case: two folders
    GroupEditorLogic edit(ModelHost());
    (void)edit.Open(EditGroup{web});
    // Editing a group under its own name is accepted, since the name check leaves the group itself
    // out.
    EXPECT_TRUE(edit.Validate(u"Web", u"kept its name", std::nullopt));
}

// The Android adaptive icon's background: "#RRGGBB" is kept (upper case), anything else refused.
TEST_F(ViewsTest, GroupEditorSetsTheAdaptiveBackground) {
    GroupEditorLogic page(ModelHost());
    (void)page.Open(xol::ui::NewGroup{});
    // With the adaptive companion ticked, a background of red is refused with the colour-form
    // warning and the background box marked.
    page.SetWrites(xol::Companion::AndroidAdaptive, true);
    page.SetAdaptiveBackground("red");
    (void)toasts->Take();
    EXPECT_FALSE(page.Validate(u"Android", u"", std::nullopt));
    EXPECT_TRUE(page.BackgroundError());
    EXPECT_EQ(toasts->Take().at(0).text, "optionColourForm");
    page.SetAdaptiveBackground("#12ab56");
    ASSERT_TRUE(page.Validate(u"Android", u"", std::nullopt));
    EXPECT_FALSE(page.BackgroundError());
    // An accepted lower-case colour is stored in upper case.
    EXPECT_EQ(xol::ReadGroupOptions(page.Group().options).values.adaptiveBackground, "#12AB56");
}

// Companion ticks are stored in enumeration order, not in the order clicked: BrowserConfig is
// ticked before HtmlHead but stored after it. Other options, known like svgCopy or unknown like
// fromElsewhere, stay in the stored bytes.
TEST_F(ViewsTest, GroupEditorChoosesTheCompanionFilesAndKeepsTheOtherOptions) {
    ASSERT_TRUE(logic->Load());
    XolGroup group = MakeGroup(u"site");
    group.options = R"({"companions":["webmanifest"],"svgCopy":"favicon.svg","fromElsewhere":7})";
    ASSERT_TRUE(logic->Model().AddXolGroup(group));
    ASSERT_TRUE(logic->Load());

    GroupEditorLogic edit(ModelHost());
    (void)edit.Open(EditGroup{*logic->Model().FindGroup(group.xolId)});
    EXPECT_TRUE(edit.Writes(xol::Companion::WebManifest));
    EXPECT_FALSE(edit.Writes(xol::Companion::HtmlHead));
    edit.SetWrites(xol::Companion::BrowserConfig, true);
    edit.SetWrites(xol::Companion::HtmlHead, true);
    edit.SetWrites(xol::Companion::WebManifest, false);
    ASSERT_TRUE(edit.Validate(u"site", u"", std::nullopt));
    const auto stored = xol::ReadGroupOptions(logic->Model().FindGroup(group.xolId)->options);
    EXPECT_EQ(stored.values.companions,
              (std::vector<xol::Companion>{xol::Companion::HtmlHead, xol::Companion::BrowserConfig})); // enumeration order
    EXPECT_EQ(stored.values.svgCopy, "favicon.svg");
    EXPECT_NE(stored.kept.find("fromElsewhere"), std::string::npos);

    // A group saved without touching the boxes keeps its option bytes as they were.
    GroupEditorLogic untouched(ModelHost());
    const XolGroup saved = *logic->Model().FindGroup(group.xolId);
    (void)untouched.Open(EditGroup{saved});
    ASSERT_TRUE(untouched.Validate(u"site", u"renamed only", std::nullopt));
    EXPECT_EQ(logic->Model().FindGroup(group.xolId)->options, saved.options);
}

// The app's identity is offered while the group's files carry it (a manifest, browserconfig.xml,
// a file named after the identifier); a changed field is checked, an unchanged one left alone.
TEST_F(ViewsTest, GroupEditorKeepsTheAppsIdentityOfGroupsThatShipIt) {
    ASSERT_TRUE(logic->Load());
    XolGroup plain = MakeGroup(u"plain");
    ASSERT_TRUE(logic->Model().AddXolGroup(plain));
    XolGroup linux = MakeGroup(u"linux");
    ASSERT_TRUE(logic->Model().AddXolGroup(linux));
    // A template named {appId} makes the group count as shipping the app's identity.
    XolImage named = MakeImage(u"{appId}", linux.xolId, "", xol::ImageFormat::png);
    ASSERT_TRUE(logic->Model().AddXolImage(named));
    ASSERT_TRUE(logic->Load());

    GroupEditorLogic byName(ModelHost());
    (void)byName.Open(EditGroup{*logic->Model().FindGroup(linux.xolId)});
    EXPECT_TRUE(byName.ShowsAppIdentity()) << "a template named after the identifier";

    GroupEditorLogic edit(ModelHost());
    (void)edit.Open(EditGroup{*logic->Model().FindGroup(plain.xolId)});
    EXPECT_FALSE(edit.ShowsAppIdentity());
    // Ticking the web manifest companion shows the identity fields, with display preset to
    // standalone.
    edit.SetWrites(xol::Companion::WebManifest, true);
    EXPECT_TRUE(edit.ShowsAppIdentity());
    EXPECT_EQ(edit.AppField("display"), "standalone");
    edit.SetAppField("appName", "Shop & Co");
    edit.SetAppField("themeColor", "#abc");
    (void)toasts->Take();
    // A three-digit themeColor is refused while the name with an ampersand passes; the refusal
    // saves nothing, so the stored appName stays empty.
    EXPECT_FALSE(edit.Validate(u"plain", u"", std::nullopt));
    EXPECT_TRUE(edit.AppFieldError("themeColor"));
    EXPECT_FALSE(edit.AppFieldError("appName"));
    const auto shown = toasts->Take();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().text, "optionOpaqueColourForm");
    EXPECT_TRUE(xol::ReadGroupOptions(logic->Model().FindGroup(plain.xolId)->options).values.appName.empty()) << "nothing saved";

    // With a six-digit colour the save goes through and stores both fields along with the manifest
    // tick.
    edit.SetAppField("themeColor", "#336699");
    ASSERT_TRUE(edit.Validate(u"plain", u"", std::nullopt));
    EXPECT_FALSE(edit.AppFieldError("themeColor"));
    const auto stored = xol::ReadGroupOptions(logic->Model().FindGroup(plain.xolId)->options).values;
    EXPECT_EQ(stored.appName, "Shop & Co");
    EXPECT_EQ(stored.themeColor, "#336699");
    EXPECT_TRUE(stored.Has(xol::Companion::WebManifest));
}

// An empty selection is refused with two toasts, the second being noItemsHaveBeenSelect; a
// non-empty one is handed to the callback unchanged.
TEST_F(ViewsTest, EmptyExportSelectionWarns) {
    std::vector<std::string> pending;
    EXPECT_FALSE(ValidateGroupSelection({}, [&pending](std::vector<std::string> ids) { pending = std::move(ids); }, toasts.get()));
    const auto shown = toasts->Take();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, "noItemsHaveBeenSelect");
    EXPECT_TRUE(ValidateGroupSelection({"a"}, [&pending](std::vector<std::string> ids) { pending = std::move(ids); }, toasts.get()));
    EXPECT_EQ(pending, (std::vector<std::string>{"a"}));
}

// --- counters after delete and duplicate, the renamed group, what a delete takes with it -------

TEST_F(ViewsTest, CountersFollowDeleteAndDuplicate) {
    // Group g holds folder f with two PNG templates, and one 32 × 32 ICO template at its root:
    // three in all.
    const XolGroup g = AddGroup(u"g");
    XolFolder f = MakeFolder(u"f", g.xolId, "");
    ASSERT_TRUE(logic->Model().AddXolFolder(f));
    XolImage a = MakeImage(u"a", "", f.xolId, xol::ImageFormat::png);
    XolImage b = MakeImage(u"b", "", f.xolId, xol::ImageFormat::png);
    XolImage c = MakeImage(u"c", g.xolId, "", xol::ImageFormat::ico, 32, 32);
    for (XolImage* i : {&a, &b, &c}) ASSERT_TRUE(logic->Model().AddXolImage(*i));
    ASSERT_TRUE(logic->Load());
    logic->SelectIndex(IndexOf(g.xolId));
    ASSERT_EQ(logic->Count("all"), 3);

    // Deleting the ICO template lowers ico, all and the group's live count at once.
    ASSERT_TRUE(logic->Delete("xolImg", c.xolId));
    EXPECT_EQ(logic->Count("ico"), 0);
    EXPECT_EQ(logic->Count("all"), 2);
    EXPECT_EQ(sink.counters[0], 2); // the "all" label
    EXPECT_EQ(logic->SelectedGroup().childrensCount, 2u);

    // a duplicate counts at once: whether its editor is then cancelled (nothing more) or validated
    ASSERT_TRUE(logic->DuplicateTemplate(a));
    // The copy is stored by DuplicateTemplate itself, so png and all reach 3 before any editor
    // runs; it is then read back from the last edit request.
    EXPECT_EQ(logic->Count("png"), 3);
    EXPECT_EQ(logic->Count("all"), 3);
    EXPECT_EQ(logic->SelectedGroup().childrensCount, 3u);
    const XolImage copy = std::get<EditTemplate>(std::get<EditRequest>(sink.requests.back())).image;
    TemplateEditorLogic edit(ModelHost());
    ASSERT_TRUE(edit.Open(EditTemplate{copy}));
    // Turning the copy into a JPG moves one from png to jpg without changing all.
    edit.SetSelectedIndex(IndexForFormat(xol::ImageFormat::jpg));
    ASSERT_TRUE(edit.Validate(u"a-jpg"));
    EXPECT_EQ(logic->Count("png"), 2);
    EXPECT_EQ(logic->Count("jpg"), 1);
    EXPECT_EQ(logic->Count("all"), 3);

    // the folder and the three templates in it
    ASSERT_TRUE(logic->Delete("xolFld", f.xolId));
    // Every count returns to 0, so the copy made from a was stored in f beside it.
    EXPECT_EQ(logic->Count("png"), 0);
    EXPECT_EQ(logic->Count("all"), 0);
    EXPECT_EQ(logic->SelectedGroup().childrensCount, 0u);
}

// Saving a new name for the selected group renames the root of the shown tree too, both the sink's
// and the logic's.
TEST_F(ViewsTest, RenamingTheSelectedGroupRenamesTheTreeRoot) {
    const XolGroup g = AddGroup(u"before");
    ASSERT_TRUE(logic->Load());
    logic->SelectIndex(IndexOf(g.xolId));
    GroupEditorLogic edit(ModelHost());
    ASSERT_FALSE(edit.Open(EditGroup{logic->SelectedGroup()}).has_value());
    ASSERT_TRUE(edit.Validate(u"after", u"", std::nullopt));
    ASSERT_NE(sink.root, nullptr);
    EXPECT_EQ(sink.root->Name(), u"after");
    EXPECT_EQ(logic->Root()->Name(), u"after");
}

// Delete confirmations describe what goes with the item: f holds inner and a, so 1 folder and 1
// template; g holds f, inner, a and b, so 2 and 2; a template takes nothing and gets empty text.
TEST_F(ViewsTest, DeletingAGroupOrFolderSaysWhatGoesWithIt) {
    const XolGroup g = AddGroup(u"g");
    XolFolder f = MakeFolder(u"f", g.xolId, "");
    ASSERT_TRUE(logic->Model().AddXolFolder(f));
    XolFolder inner = MakeFolder(u"inner", "", f.xolId);
    ASSERT_TRUE(logic->Model().AddXolFolder(inner));
    XolImage a = MakeImage(u"a", "", inner.xolId);
    XolImage b = MakeImage(u"b", g.xolId, "");
    for (XolImage* i : {&a, &b}) ASSERT_TRUE(logic->Model().AddXolImage(*i));
    ASSERT_TRUE(logic->Load());
    logic->SelectIndex(IndexOf(g.xolId));
    // A translator with one placeholder text, where {0} appears twice so the check shows that
    // every occurrence is replaced; any other key comes back as its own text.
    struct Texts final : xol::Translator {
        std::u16string Text(std::string_view key) const override {
            return key == "deleteWithContents" ? u"folders {0}, templates {1}, {0} again" : xol::FromUtf8(std::string(key));
        }
    } texts;
    const std::pair<std::string, std::u16string> cases[] = {
        {f.xolId, u"folders 1, templates 1, 1 again"},
        {g.xolId, u"folders 2, templates 2, 2 again"},
        {b.xolId, u""},
    };
    for (const auto& [id, text] : cases) {
        // The right-clicked node is the item the menus act on.
        logic->SetRightClicked(logic->Root()->Find(id));
        TreeNode* node = logic->Root()->Find(id);
        ASSERT_NE(node, nullptr);
        const bool opened = node->IsGroup() ? logic->GroupMenu("mnDeleteGroup")
                                            : logic->TreeMenu(node->IsFolder() ? "mnDeleteFolder" : "mnDeleteTemplate");
        ASSERT_TRUE(opened);
        // The last request must be a delete confirmation; its item and remove function build the
        // page whose text is checked.
        auto& request = std::get<ConfirmDelete>(sink.requests.back());
        EXPECT_EQ(DeleteConfirmation(request.item, request.remove, toasts).ContentsText(texts), text);
    }
}

// --- the template editor: sides as they are typed, one file per name and format --------------

TEST_F(ViewsTest, TypedSidesAreJudgedAsTheyAreTyped) {
    const XolGroup g = AddGroup(u"g");
    std::vector<std::pair<int, bool>> changes;
    EditorHost host = ModelHost();
    host.errorChanged = [&changes](int box, bool e) { changes.emplace_back(box, e); };
    TemplateEditorLogic page(host);
    ASSERT_TRUE(page.Open(NewTemplate{g.xolId, ""}));
    page.SetSelectedIndex(IndexForFormat(xol::ImageFormat::webp));
    page.SideEdited(1, 3000);
    EXPECT_FALSE(page.WidthError());
    EXPECT_FALSE(page.SideRangeShown().has_value());
    page.SideEdited(1, 30000); // one digit more than WEBP allows: said at once
    EXPECT_TRUE(page.WidthError());
    EXPECT_EQ(page.SideRangeShown(), std::optional<std::uint16_t>{14000});
    page.SideEdited(1, std::nan("")); // emptied while typing: still refused, judged at Validate
    EXPECT_TRUE(page.WidthError());
    page.SideEdited(1, 14000); // valid again: the error clears
    EXPECT_FALSE(page.WidthError());
    EXPECT_FALSE(page.SideRangeShown().has_value());
    page.SideEdited(2, std::nan("")); // an empty box alone is no error until Validate
    EXPECT_FALSE(page.HeightError());
    EXPECT_FALSE(page.Validate(u"t"));
    EXPECT_TRUE(page.HeightError());
    // The three flips: width on at 30000, width off at 14000, height on at Validate; the NaN width
    // kept its error and sent nothing.
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{1, true}, {1, false}, {2, true}}));
}

// A template's name and format must be unique within its place, the group root or one folder: the
// same name as PNG at the root is refused, as JPG or inside f it is saved, and a second PNG in f
// is then refused too.
TEST_F(ViewsTest, OneNameAndFormatPerPlace) {
    const XolGroup g = AddGroup(u"g");
    XolFolder f = MakeFolder(u"f", g.xolId, "");
    ASSERT_TRUE(logic->Model().AddXolFolder(f));
    XolImage icon = MakeImage(u"icon", g.xolId, "", xol::ImageFormat::png);
    ASSERT_TRUE(logic->Model().AddXolImage(icon));
    struct Case {
        std::string groupId, folderId;
        xol::ImageFormat format;
        bool saved;
    };
    const Case cases[] = {
        {g.xolId, "", xol::ImageFormat::png, false}, // the same file
        {g.xolId, "", xol::ImageFormat::jpg, true},  // another extension
        {"", f.xolId, xol::ImageFormat::png, true},  // another folder
        {"", f.xolId, xol::ImageFormat::png, false}, // now taken there too
    };
    for (const Case& c : cases) {
        (void)toasts->Take();
        TemplateEditorLogic page(ModelHost());
        ASSERT_TRUE(page.Open(NewTemplate{c.groupId, c.folderId}));
        page.SetSelectedIndex(IndexForFormat(c.format));
        page.SetWidth(64);
        page.SetHeight(64);
        EXPECT_EQ(page.Validate(u"icon"), c.saved);
        const auto shown = toasts->Take();
        // The name box is marked exactly when the save was refused.
        EXPECT_EQ(page.NameError(), !c.saved);
        if (!c.saved) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].text, "templateNameTaken");
        }
    }
    // the template itself keeps its name when edited
    TemplateEditorLogic edit(ModelHost());
    XolImage stored = icon;
    stored.options.clear();
    ASSERT_TRUE(edit.Open(EditTemplate{stored}));
    EXPECT_TRUE(edit.Validate(u"icon"));
}

// FitKey reads resizeMode first: off gives resizeOff, on with outSideMode gives fitPad and without
// it fitCrop; a folder has no key.
TEST(TreeNode, FitKeysAndContents) {
    XolImage padded;
    padded.resizeMode = true;
    padded.outSideMode = true;
    XolImage cropped = padded;
    cropped.outSideMode = false;
    XolImage off = padded;
    off.resizeMode = false;
    EXPECT_STREQ(TreeNode(padded).FitKey(), "fitPad");
    EXPECT_STREQ(TreeNode(cropped).FitKey(), "fitCrop");
    EXPECT_STREQ(TreeNode(off).FitKey(), "resizeOff");
    EXPECT_STREQ(TreeNode(XolFolder{}).FitKey(), "");
    TreeNode root{XolGroup{}};
    TreeNode& folder = root.AddChild(std::make_unique<TreeNode>(XolFolder{}));
    TreeNode& inner = folder.AddChild(std::make_unique<TreeNode>(XolFolder{}));
    inner.AddChild(std::make_unique<TreeNode>(padded));
    folder.AddChild(std::make_unique<TreeNode>(off));
    root.AddChild(std::make_unique<TreeNode>(cropped));
    // CountInside counts every descendant but not the node itself: the root holds two folders and
    // three templates at any depth, the outer folder one folder and two templates.
    EXPECT_EQ(root.CountInside().folders, 2u);
    EXPECT_EQ(root.CountInside().templates, 3u);
    EXPECT_EQ(folder.CountInside().folders, 1u);
    EXPECT_EQ(folder.CountInside().templates, 2u);
}

} // namespace

// ---- paste into the drop zone --------------------------------------------------------------

struct PasteCase {
    const char* name;
    std::vector<std::u16string> files;
    std::u16string text;
    bool image;
    xol::ui::PasteChoice::Kind kind;
    std::u16string path;
};
class PasteTest : public testing::TestWithParam<PasteCase> {};
// ChoosePaste prefers an existing file, from the copied file list or from any line of text read as
// a path or file URL, then falls back to a picture, then to nothing. The exists stub knows only
// two paths.
TEST_P(PasteTest, FileFirstThenPicture) {
    const auto& c = GetParam();
    const auto exists = [](const std::u16string& path) { return path == u"/pics/a b.png" || path == u"/pics/\u00E9t\u00E9.png"; };
    const xol::ui::PasteChoice choice = xol::ui::ChoosePaste({c.files, c.text, c.image}, exists);
    EXPECT_EQ(choice.kind, c.kind);
    EXPECT_EQ(choice.path, c.path);
}
using Kind = xol::ui::PasteChoice::Kind;
// File URLs are percent-decoded as UTF-8 and accepted with an empty or localhost host; another
// host, a broken escape or a relative path gives nothing. Blanks and quotes around a path are
// stripped, and a later line can name the file when an earlier one does not exist.
INSTANTIATE_TEST_SUITE_P(
    Table, PasteTest,
    testing::Values(PasteCase{"copiedFile", {u"/pics/a b.png"}, u"", false, Kind::File, u"/pics/a b.png"},
                    PasteCase{"path", {}, u"/pics/a b.png", false, Kind::File, u"/pics/a b.png"},
                    PasteCase{"pathInQuotesWithBlanks", {}, u"  '/pics/a b.png'\n", false, Kind::File, u"/pics/a b.png"},
                    PasteCase{"fileUrl", {}, u"file:///pics/a%20b.png", false, Kind::File, u"/pics/a b.png"},
                    PasteCase{"fileUrlLocalhostUtf8", {}, u"file://localhost/pics/%C3%A9t%C3%A9.png", false, Kind::File,
                              u"/pics/\u00E9t\u00E9.png"},
                    PasteCase{"secondLineNamesTheFile", {}, u"/gone.png\n/pics/a b.png", false, Kind::File, u"/pics/a b.png"},
                    PasteCase{"fileBeforePicture", {}, u"/pics/a b.png", true, Kind::File, u"/pics/a b.png"},
                    PasteCase{"missingFileThenPicture", {u"/gone.png"}, u"/gone.png", true, Kind::Image, u""},
                    PasteCase{"picture", {}, u"", true, Kind::Image, u""},
                    PasteCase{"words", {}, u"just words", false, Kind::Nothing, u""},
                    PasteCase{"otherHost", {}, u"file://server/pics/a%20b.png", false, Kind::Nothing, u""},
                    PasteCase{"badEscape", {}, u"file:///pics/a%2", false, Kind::Nothing, u""},
                    PasteCase{"relative", {}, u"pics/a b.png", false, Kind::Nothing, u""}),
    [](const testing::TestParamInfo<PasteCase>& info) { return std::string(info.param.name); });

// ---- the drop zone's report on a loaded source ---------------------------------------------

struct SourceReportCase {
    const char* name;
    std::u16string path;
    std::uint16_t width, height;       // what the engine rendered from
    std::uint16_t ownWidth, ownHeight; // what the source declares (an SVG)
    std::uint8_t sourceKind;
    std::u16string message;
    bool shown;
    bool looksLikePicture;
    xol::ui::SourceReport::Kind kind;
    std::u16string line; // in a language whose texts are the keys
};
class SourceReportTest : public testing::TestWithParam<SourceReportCase> {};

// Builds a preview result from the row and checks the report's kind and its line, with keys
// standing in for texts; a refusal is exactly a report with a reason, and only refused reports are
// unusable.
TEST_P(SourceReportTest, NamesSizeKindAndTheReasonOfARefusal) {
    xol::PreviewResult result;
    result.sourceWidth = GetParam().width;
    result.sourceHeight = GetParam().height;
    result.ownWidth = GetParam().ownWidth;
    result.ownHeight = GetParam().ownHeight;
    result.sourceKind = GetParam().sourceKind;
    result.message = GetParam().message;
    const auto report = xol::ui::ReportSource(GetParam().path, result, GetParam().shown, GetParam().looksLikePicture);
    EXPECT_EQ(report.kind, GetParam().kind);
    EXPECT_EQ(report.Line(xol::KeysAsText()), GetParam().line);
    EXPECT_EQ(report.Refusal(), !report.reason.empty());
    EXPECT_EQ(report.Usable(), report.kind != xol::ui::SourceReport::Kind::Refused);
}

using SourceKind = xol::ui::SourceReport::Kind;
INSTANTIATE_TEST_SUITE_P(
    Cases, SourceReportTest,
    testing::Values(
        SourceReportCase{"Picture", u"/tmp/a/logo.png", 512, 256, 512, 256, 3, u"", true, true, SourceKind::Picture,
                         u"logo.png \u00B7 512 \u00D7 256 \u00B7 sourceRaster"},
        // an SVG: the size it declares, not the preview's
        SourceReportCase{"VectorsOwnSize", u"/tmp/icon.svg", 218, 218, 48, 48, 1, u"", true, true, SourceKind::Picture,
                         u"icon.svg \u00B7 48 \u00D7 48 \u00B7 sourceVector"},
        SourceReportCase{"CoverArt", u"/tmp/song.flac", 600, 600, 600, 600, 2, u"", true, false, SourceKind::Picture,
                         u"song.flac \u00B7 600 \u00D7 600 \u00B7 sourceCoverArt"},
        SourceReportCase{"ProgramIcon", u"/tmp/app.exe", 256, 256, 256, 256, 5, u"", true, false, SourceKind::Picture,
                         u"app.exe \u00B7 256 \u00D7 256 \u00B7 sourceProgramIcon"},
        // a file that is no picture shows its icon without a word, and no size of the icon's
        SourceReportCase{"TextShowsItsIconQuietly", u"/tmp/notes.txt", 256, 256, 256, 256, 4, u"", true, false,
                         SourceKind::FileIcon, u"notes.txt \u00B7 sourceFileIcon"},
        // one that should have been a picture: the icon stands in, and the engine's words say why
        SourceReportCase{"DamagedPictureStandsIn", u"/tmp/broken.png", 256, 256, 256, 256, 4,
                         u"the source declares 20000 x 20000 pixels", true, true, SourceKind::StandIn,
                         u"broken.png \u00B7 sourceFileIcon \u00B7 the source declares 20000 x 20000 pixels"},
        SourceReportCase{"EmptyPictureStandsInWithoutAReason", u"/tmp/empty.png", 256, 256, 256, 256, 4, u"", true, true,
                         SourceKind::StandIn, u"empty.png \u00B7 sourceFileIcon \u00B7 sourceNotAPicture"},
        // nothing could be shown: a refusal with the engine's reason, a key or its own words
        SourceReportCase{"RefusedWithAKey", u"/tmp/x.svg", 0, 0, 0, 0, 0, u"noSourceFound", false, true, SourceKind::Refused,
                         u"x.svg \u00B7 noSourceFound"},
        SourceReportCase{"RefusedWithWords", u"/tmp/x.svg", 0, 0, 0, 0, 0, u"the SVG renderer crashed on this file", false,
                         true, SourceKind::Refused, u"x.svg \u00B7 the SVG renderer crashed on this file"},
        SourceReportCase{"RefusedWithoutMessage", u"/tmp/x.svg", 0, 0, 0, 0, 0, u"", false, true, SourceKind::Refused,
                         u"x.svg \u00B7 anErrorOccurred"},
        SourceReportCase{"NoExtension", u"/tmp/README", 64, 64, 64, 64, 3, u"", true, false, SourceKind::Picture,
                         u"README \u00B7 64 \u00D7 64 \u00B7 sourceRaster"}),
    [](const auto& info) { return std::string(info.param.name); });

// Engine reasons that are message keys are translated; its sentences are shown as they are.
TEST(SourceReport, OnlyMessageKeysAreLookedUp) {
    // Message keys start with a lower-case letter and contain no spaces; a sentence, a capitalised
    // word or an empty text is not one.
    EXPECT_TRUE(xol::ui::IsMessageKey(u"sourceTooSmall"));
    EXPECT_TRUE(xol::ui::IsMessageKey(u"anErrorOccurred"));
    EXPECT_FALSE(xol::ui::IsMessageKey(u"the source declares 20000 x 20000 pixels"));
    EXPECT_FALSE(xol::ui::IsMessageKey(u"improper image header `/tmp/empty.png'"));
    EXPECT_FALSE(xol::ui::IsMessageKey(u"Capitalised"));
    EXPECT_FALSE(xol::ui::IsMessageKey(u""));
}
