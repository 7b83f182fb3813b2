// xolDudi-views-screens: fills a fresh library with a few groups (nested folders, templates of
// every format), drops a picture on the source zone and saves the main view at three sizes, the
// keyboard's focus, each editor, the export selection, the preset list, a generation in progress
// and its end toast, a source that could not be read (its file icon standing in, the question
// before generating, a refusal), a delete confirmation and the light look as PNG files.
// scripts/screenshots.sh runs it under Xvfb with a fresh data folder, in English and Japanese and
// at scale 2. Arguments: the output folder, then --lang CODE (the window's language), --suffix
// TEXT (after every file name), --scaled (the window as large as the screen, fewer shots).
#include "core/random_id.h"
#include "core/text.h"
#include "core/translator.h"
#include "generation/app_icon.h"
#include "library/library_database.h"
#include "ui/app/desktop.h"
#include "ui/app/generation_toast.h"
#include "ui/drop/image_drop_control.h"
#include "ui/editors/template_editor_page.h"
#include "ui/modal/modal_host.h"
#include "ui/modal/own_pages.h"
#include "ui/platform/qt_text.h"
#include "ui/shell/main_window.h"
#include "ui/views/main_view.h"
#include "ui/views/view_style.h"
#include "ui/widgets/toast_host.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QImage>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <clocale>
#include <functional>
#include <vector>

using namespace xol::ui;
using xol::XolFolder;
using xol::XolGroup;
using xol::XolImage;

namespace {
// One template row of the sample library: its name, its output format and its width and height in
// pixels.
struct T {
    const char16_t* name;
    xol::ImageFormat format;
    std::uint16_t w, h;
};
// A folder of the sample library, nesting its own templates and, recursively, further folders of
// the same shape.
struct F {
    const char16_t* name;
    std::vector<T> templates;
    std::vector<F> folders;
};
// A sample group: the glyph is drawn on a tile of the given colour for its icon, and the group
// holds top-level folders as well as templates outside any folder.
struct G {
    const char16_t* name;
    const char16_t* description;
    char16_t glyph;
    QColor colour;
    std::vector<F> folders;
    std::vector<T> templates;
};

// Encodes the pixmap as PNG through an in-memory buffer and returns the bytes in a std::string,
// the form the group's icon field takes below.
std::string PngOf(const QPixmap& pixmap) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.toImage().save(&buffer, "PNG");
    return bytes.toStdString();
}

// Adds the folder first, because its templates and subfolders point at its xolId; then its
// templates, then each subfolder in turn, depth first, each with a fresh id and version from
// random.
void AddFolder(xol::LibraryModel& model, xol::RandomGenerator& random, const F& f, const std::string& groupId,
               const std::string& parentId) {
    XolFolder folder;
    folder.name = f.name;
    folder.xolId = random.NewNodeId();
    folder.xolVersion = random.NewNodeId();
    // Only a top-level folder names its group; a nested one links through folderId alone, so
    // "splash" under "manifest" gets an empty groupId and manifest's xolId as folderId.
    folder.groupId = parentId.empty() ? groupId : "";
    folder.folderId = parentId;
    (void)model.AddXolFolder(folder);
    for (const T& t : f.templates) {
        XolImage image;
        image.name = t.name;
        image.xolId = random.NewNodeId();
        image.xolVersion = random.NewNodeId();
        image.folderId = folder.xolId;
        image.imageFormat = t.format;
        image.size = {t.w, t.h};
        (void)model.AddXolImage(image);
    }
    // The group id is handed down unchanged while this folder becomes the parent, so any depth of
    // nesting keeps the same group.
    for (const F& sub : f.folders) AddFolder(model, random, sub, groupId, folder.xolId);
}

// Fills the view's library model with five groups of nested folders and templates, covering
// formats from ico and png to avif, tiff and tga.
void Populate(MainView& view) {
    xol::RandomGenerator random;
    xol::LibraryModel& model = view.Logic().Model();
    xol::DatabaseUse use(view.Logic().Database()); // one keyed connection for the whole filling
    using enum xol::ImageFormat;
    // Fields follow G's order: name, description, glyph, colour, folders, loose templates;
    // "Android" has no loose templates and "Social media" no folders, so both empty lists are
    // exercised.
    const std::vector<G> groups{
        {u"Web & PWA", u"Favicons, touch icons and social cards", u'\uF0AC', QColor(0x3D, 0x9B, 0xFF),
         {{u"favicons",
           {{u"favicon", ico, 48, 48}, {u"favicon-16x16", png, 16, 16}, {u"favicon-32x32", png, 32, 32},
            {u"favicon-48x48", png, 48, 48}, {u"favicon-legacy", bmp, 32, 32}},
           {}},
          {u"manifest",
           {{u"icon-192", png, 192, 192}, {u"icon-512", webp, 512, 512}, {u"maskable-512", avif, 512, 512}},
           {{u"splash", {{u"splash-portrait", jpg, 1242, 2688}, {u"splash-landscape", jpg, 2688, 1242}}, {}}}},
          {u"social", {{u"og-image", jpg, 1200, 630}, {u"banner", gif, 468, 60}}, {}}},
         {{u"apple-touch-icon", png, 180, 180}, {u"print-logo", tiff, 2480, 2480}, {u"game-texture", tga, 512, 512}}},
        {u"Android", u"Launcher icons and Play Store", u'\uF17B', QColor(0x2F, 0xD0, 0x7A),
         {{u"mipmap",
           {},
           {{u"mipmap-mdpi", {{u"ic_launcher", png, 48, 48}}, {}},
            {u"mipmap-hdpi", {{u"ic_launcher", png, 72, 72}}, {}},
            {u"mipmap-xhdpi", {{u"ic_launcher", png, 96, 96}}, {}},
            {u"mipmap-xxhdpi", {{u"ic_launcher", png, 144, 144}}, {}},
            {u"mipmap-xxxhdpi", {{u"ic_launcher", png, 192, 192}}, {}}}},
          {u"play-store", {{u"hi-res-icon", png, 512, 512}, {u"feature-graphic", jpg, 1024, 500}}, {}}},
         {}},
        {u"iOS App", u"App icon set", u'\uF179', QColor(0xEC, 0xEC, 0xEE),
         {{u"AppIcon.appiconset",
           {{u"icon-20@2x", png, 40, 40}, {u"icon-29@3x", png, 87, 87}, {u"icon-60@3x", png, 180, 180},
            {u"icon-1024", png, 1024, 1024}},
           {}}},
         {}},
        {u"Windows", u"Application and tile icons", u'\uF17A', QColor(0x5C, 0xC8, 0xFF),
         {{u"tiles", {{u"Square150x150Logo", png, 150, 150}, {u"Wide310x150Logo", png, 310, 150}}, {}}},
         {{u"app", ico, 256, 256}}},
        {u"Social media", u"Avatars and covers", u'\uF1E0', QColor(0xFF, 0xA2, 0x3A),
         {},
         {{u"avatar", png, 400, 400}, {u"cover", jpg, 1500, 500}, {u"story", webp, 1080, 1920}}},
    };
    // Each group is added before its children so they can refer to its id; the children count is
    // updated only after all folders and templates are in, so it counts them all.
    for (const G& g : groups) {
        XolGroup group;
        group.name = g.name;
        group.description = g.description;
        group.xolId = random.NewNodeId();
        group.xolVersion = random.NewNodeId();
        // A 128-pixel glyph tile in the group's colour, stored as PNG bytes.
        group.icon = {PngOf(GlyphTile(g.glyph, 128, g.colour)), xol::ImageFormat::png};
        group.hasDudi = true;
        (void)model.AddXolGroup(group);
        for (const F& f : g.folders) AddFolder(model, random, f, group.xolId, "");
        for (const T& t : g.templates) {
            XolImage image;
            image.name = t.name;
            image.xolId = random.NewNodeId();
            image.xolVersion = random.NewNodeId();
            // Templates outside any folder carry groupId and leave folderId empty, the reverse of
            // those added by AddFolder.
            image.groupId = group.xolId;
            image.imageFormat = t.format;
            image.size = {t.w, t.h};
            (void)model.AddXolImage(image);
        }
        (void)model.UpdateGroupChildrensCount(group.xolId);
    }
}

// Depth-first search that checks the node before its children and returns the first match, or
// nullptr; under "Android" the name "ic_launcher" occurs five times and the one in mipmap-mdpi,
// first in tree order, is found.
TreeNode* FindByName(TreeNode& node, std::u16string_view name) {
    if (node.Name() == name) return &node;
    for (const auto& child : node.Children())
        if (auto* found = FindByName(*child, name)) return found;
    return nullptr;
}
} // namespace

namespace {
// A PNG cut short: the engine reads its header and no pixels, so its file icon stands in.
QString WriteCutPng(const QString& path) {
    // A full 64×64 picture is encoded in memory so that the truncated file starts with a real PNG
    // header.
    QImage picture(64, 64, QImage::Format_ARGB32);
    picture.fill(QColor(0x3D, 0x9B, 0xFF));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // Only the first 100 bytes of the encoded PNG reach the file.
    file.write(bytes.left(100));
    return path;
}
// An SVG whose filter stops the renderer's process: refused outright.
QString WriteStoppingSvg(const QString& path) {
    // order 30 asks for a 30×30 matrix, so the kernel holds 900 entries, each "1 ".
    QString kernel;
    for (int i = 0; i < 900; ++i) kernel += QStringLiteral("1 ");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // The kernel string fills %1; the filter applies it to a red rectangle covering the whole
    // 64×64 picture.
    file.write(QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'><filter id='f'>"
                              "<feConvolveMatrix order='30' kernelMatrix='%1'/></filter>"
                              "<rect width='64' height='64' fill='red' filter='url(#f)'/></svg>")
                   .arg(kernel)
                   .toUtf8());
    return path;
}
} // namespace

// Parses the arguments, starts the desktop with its main view, writes the sample source files into
// a temporary folder, then runs a chain of timed steps that change the window and grab it, ending
// with the application's quit.
int main(int argc, char* argv[]) {
    std::setlocale(LC_ALL, "C.UTF-8");
    QApplication app(argc, argv);
    QString out = QStringLiteral("docs/screenshots"), language, suffix;
    bool scaled = false;
    const QStringList args = QApplication::arguments();
    // Any argument that is not a recognised flag becomes the output folder, the last such one
    // winning.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--lang") && i + 1 < args.size()) language = args[++i];
        else if (args[i] == QStringLiteral("--suffix") && i + 1 < args.size()) suffix = args[++i];
        else if (args[i] == QStringLiteral("--scaled")) scaled = true;
        else out = args[i];
    }
    QDir().mkpath(out);
    Desktop desktop(app, {.statistics = false});
    MainWindow& window = desktop.Window();
    MainView* view = desktop.View();
    // The desktop installs a main view only when its context started, so without one there is
    // nothing to show and the tour exits with 1.
    if (!view) return 1;
    // The language is switched as the menu would do it: --lang ja clicks "mnLng_ja".
    if (!language.isEmpty()) window.MenuItemClicked(QStringLiteral("mnLng_") + language);
    const QSize screen = window.screen()->availableGeometry().size();
    window.resize(scaled ? screen : QSize(1280, 720));
    window.show();

    // The temporary folder holds the three sample sources and lives until main returns, after the
    // event loop, so every step can still load them.
    QTemporaryDir temp;
    // the picture dropped on the source zone: the program's own icon
    const QString source = temp.filePath(QStringLiteral("xolDudi.svg"));
    {
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        const std::string_view svg = xol::ApplicationIconData();
        file.write(svg.data(), static_cast<qint64>(svg.size()));
    }
    const QString cut = WriteCutPng(temp.filePath(QStringLiteral("holiday-photo.png")));
    const QString stopping = WriteStoppingSvg(temp.filePath(QStringLiteral("drawing.svg")));

    // The suffix goes before the last dot: with suffix "-ja", "main-view.png" is saved as
    // "main-view-ja.png".
    const auto save = [&](const char* name) {
        QString file = QString::fromLatin1(name);
        file.insert(file.lastIndexOf(QLatin1Char('.')), suffix);
        window.grab().save(out + QLatin1Char('/') + file);
    };
    // Selects every group whose name matches, so with duplicates the last one stays selected; an
    // unknown name does nothing.
    const auto selectGroup = [&](std::u16string_view name) {
        for (std::size_t i = 0; i < view->Logic().Groups().size(); ++i)
            if (view->Logic().Groups()[i].name == name) view->SelectGroupIndex(static_cast<int>(i));
    };
    // Ticks the first node of that name in the shown group's tree; nothing happens when there is
    // no tree or no match.
    const auto tick = [&](std::u16string_view name) {
        if (TreeNode* root = view->Logic().Root())
            if (TreeNode* node = FindByName(*root, name)) node->SetIsSelected(CheckState::Checked);
    };
    // Acts like a right-click menu choice: the node is marked as right-clicked, then an image gets
    // mnEditTemplate or mnAddTemplate and a folder mnEditFolder or mnAddFolder, by the edit flag.
    const auto slotFor = [&](std::u16string_view name, bool edit) {
        TreeNode* node = view->Logic().Root() ? FindByName(*view->Logic().Root(), name) : nullptr;
        if (!node) return;
        view->Logic().SetRightClicked(node);
        (void)view->Logic().TreeMenu(node->IsImage() ? (edit ? "mnEditTemplate" : "mnAddTemplate")
                                                     : (edit ? "mnEditFolder" : "mnAddFolder"));
    };
    // In scaled mode the window stays the size of the screen, whatever size is asked for.
    const auto sized = [&](QSize size) { window.resize(scaled ? screen : size); };
    const auto focusTreeRow = [&](std::u16string_view name) {
        QTreeWidget* tree = view->Tree();
        window.activateWindow(); // the focus shows in the active window only
        tree->setFocus(Qt::TabFocusReason);
        // Every row is visited, so the last row with that text becomes current.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == ToQ(std::u16string(name))) tree->setCurrentItem(*it);
    };

    using Step = std::pair<int, std::function<void()>>;
    // Each step is a delay in milliseconds and an action; the delay counts from the end of the
    // step before.
    std::vector<Step> steps{
        {600, [&] { save(scaled ? "main-empty-scale2.png" : "main-empty.png"); }},
        {0, [&] {
             // The library is filled before a group is selected and ticked, since they must exist
             // first; the next step then waits 2500 ms before grabbing the view with its dropped
             // picture.
             Populate(*view);
             selectGroup(u"Web & PWA");
             tick(u"favicons");
             tick(u"manifest");
             tick(u"og-image");
             tick(u"apple-touch-icon");
             view->Drop()->LoadFile(FromQ(source));
         }},
        {2500, [&] { save(scaled ? "main-scale2.png" : "main-view.png"); }},
    };
    // Only in unscaled mode: the view at 808×560 and at 1920×1080, then back to 1280×720 for the
    // focus ring.
    const std::vector<Step> sizes{
        {0, [&] { sized({808, 560}); }},
        {800, [&] { save("main-minimum.png"); }},
        {0, [&] { sized({1920, 1080}); }},
        {800, [&] { save("main-1920.png"); }},
        {0, [&] { sized({1280, 720}); }},
        // where the keyboard is: a ring on the tree's current row
        {600, [&] { focusTreeRow(u"favicon-32x32"); }},
        {400, [&] { save("main-focus.png"); }},
    };
    // Run in both modes; scaled runs save these editors and the preset list under "-scale2" names.
    const std::vector<Step> pages{
        {0, [&] { view->Logic().GroupMenu("mnEditGroup"); }},
        {900, [&] { save(scaled ? "editor-group-scale2.png" : "editor-group.png"); }},
        {0, [&] { window.CloseModal(); }},
        {600, [&] { slotFor(u"icon-512", true); }},
        {500, [&] {
             // The template editor's options are opened so they are in the shot; another page
             // leaves the step without effect.
             if (auto* page = dynamic_cast<TemplateEditorPage*>(window.Modal()->CurrentPage())) page->OptionsToggle()->setChecked(true);
         }},
        {600, [&] { save(scaled ? "editor-template-scale2.png" : "editor-template.png"); }},
        {0, [&] { window.CloseModal(); }},
        {600, [&] { window.Open(PickPreset{}); }},
        {900, [&] { save(scaled ? "presets-scale2.png" : "presets.png"); }},
        {0, [&] { window.CloseModal(); }},
    };
    // Only in unscaled mode: the folder editor, the export selection, a generation, the delete
    // confirmation, the unreadable sources and the light look.
    const std::vector<Step> rest{
        {600, [&] { slotFor(u"manifest", true); }},
        {900, [&] { save("editor-folder.png"); }},
        {0, [&] { window.CloseModal(); }},
        {600, [&] { window.Open(SelectExportGroups{}); }},
        {900, [&] {
             // With the five groups Populate adds, the first and third rows of the export list are
             // selected before the grab.
             if (auto* list = window.Modal()->CurrentPage()->findChild<QListWidget*>()) {
                 if (list->count() > 1) list->item(0)->setSelected(true), list->item(2)->setSelected(true);
             }
             save("export-selection.png");
         }},
        {0, [&] { window.CloseModal(); }},
        {600, [&] {
             // Android is selected and its mipmap folder ticked behind a progress page frozen at 7
             // of 12 with a sample output path.
             selectGroup(u"Android");
             tick(u"mipmap");
             window.Open(ShowProgress{[] {}});
             if (auto* page = dynamic_cast<ProgressPage*>(window.Modal()->CurrentPage())) {
                 page->SetCaption(Tr(window.Texts(), "generating"));
                 page->SetCount(7, 12);
                 page->SetFile(QStringLiteral("/home/user/Icons/Android/mipmap-xxhdpi/ic_launcher.png"));
             }
         }},
        {1300, [&] { save("generation.png"); }},
        {0, [&] { window.CloseModal(); }},
        // the end of a generation: the toast that opens the output folder, beside Generate
        {600, [&] {
             // A summary of 12 of 12 succeeded is passed to the same end-of-generation toast a
             // real run shows.
             xol::GenerationSummary done;
             done.succeeded = done.total = 12;
             done.outputFolder = u"/home/user/Icons/Android";
             ShowGenerationEnd(*window.Toasts()->Sink(), done, window.Texts());
         }},
        {1200, [&] { save("generation-done.png"); }},
        // a folder's delete confirmation says what goes with it, and starts on "No"
        {0, [&] {
             // The mipmap folder, which holds five subfolders, is chosen so the confirmation has
             // contents to list.
             if (TreeNode* node = view->Logic().Root() ? FindByName(*view->Logic().Root(), u"mipmap") : nullptr) {
                 view->Logic().SetRightClicked(node);
                 (void)view->Logic().TreeMenu("mnDeleteFolder");
             }
         }},
        {900, [&] { save("confirm-delete-folder.png"); }},
        {0, [&] { window.CloseModal(); }},
        // a picture that could not be read: its file icon stands in, and Generate asks first
        {4000, [&] { view->Drop()->LoadFile(FromQ(cut)); }},
        {2500, [&] { save("source-standin.png"); }},
        {0, [&] { view->Generate(); }},
        {900, [&] { save("confirm-standin.png"); }},
        {0, [&] { window.CloseModal(); }},
        // a file the decoder refuses outright
        {600, [&] { view->Drop()->LoadFile(FromQ(stopping)); }},
        {3000, [&] { save("source-refused.png"); }},
        // the light look
        {0, [&] {
             // The readable source is loaded again and Web & PWA shown before switching to style
             // S1; the final step returns to S0, the style the desktop starts with.
             view->Drop()->LoadFile(FromQ(source));
             selectGroup(u"Web & PWA");
             window.MenuItemClicked(QStringLiteral("mnStl_S1"));
         }},
        {2000, [&] { save("main-light.png"); }},
        {0, [&] { window.MenuItemClicked(QStringLiteral("mnStl_S0")); }},
    };
    // An unscaled run is steps, sizes, pages and rest; a scaled run is steps and pages only; both
    // end with the quit step.
    if (!scaled) steps.insert(steps.end(), sizes.begin(), sizes.end());
    steps.insert(steps.end(), pages.begin(), pages.end());
    if (!scaled) steps.insert(steps.end(), rest.begin(), rest.end());
    steps.emplace_back(0, [&] { app.quit(); });
    // each step waits for the one before it (filling the library takes a while)
    std::function<void(std::size_t)> run = [&](std::size_t i) {
        // Each timer is started only after the previous action has returned, so a slow action such
        // as Populate does not eat into the next delay; i is captured by value and the vectors by
        // reference, as they live until exec returns.
        if (i >= steps.size()) return;
        QTimer::singleShot(steps[i].first, &window, [&, i] {
            steps[i].second();
            run(i + 1);
        });
    };
    // This only schedules the first step; nothing runs until the event loop starts.
    run(0);
    // The event loop ends when the last step calls quit.
    return QApplication::exec();
}
