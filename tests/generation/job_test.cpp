// The job's own logic with a stand-in engine: how Start stops early, counters, the one finish
// and its summary, folders made before any task, refused names, statistics and settings
// counters, a job whose steps wait on a busy UI thread, and the test set's plan. The toasts the
// desktop makes of the summaries are checked with the desktop (tests/ui).
#include "fake_engine.h"
#include "test_support.h"

#include "core/folder_lock.h"
#include "core/text.h"
#include "generation/generation_job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

using xol::GenerationItem;
using xol::GenerationOutcome;

GenerationItem Item(std::vector<std::u16string> folders, std::u16string name, std::uint8_t format = 3,
                    std::uint16_t width = 16, std::uint16_t height = 16) {
    GenerationItem item;
    item.folders = std::move(folders);
    item.name = std::move(name);
    item.imageFormat = format;
    item.width = width;
    item.height = height;
    return item;
}

class JobTest : public ::testing::Test {
protected:
    void SetUp() override {
        gentest::FakeEngine::Reset();
        gentest::WritePng(folder.path() / "source.png", 8, 8, 0x00FF00FF);
        sourcePath = folder.wide() + u"/source.png";
        output = folder.wide() + u"/out";
    }
    xol::GenerationBindings Bindings(std::vector<GenerationItem> items, std::optional<std::u16string> group = u"App") {
        xol::GenerationBindings bindings;
        bindings.templates = std::make_shared<xol::ItemListSource>(std::move(items), std::move(group));
        bindings.sourcePath = [this] { return sourcePath; };
        bindings.observer = observer;
        bindings.tracker = tracker;
        bindings.tally = tally;
        bindings.engine = &gentest::FakeEngine::Call;
        bindings.desktopFolder = [this] { return folder.wide() + u"/Desktop"; };
        return bindings;
    }

    gentest::TempFolder folder;
    std::u16string sourcePath, output;
    xol::WorkerPool pool{2};
    xol::JobRunner jobs{pool, {}};
    std::shared_ptr<gentest::ObserverRecorder> observer = std::make_shared<gentest::ObserverRecorder>();
    std::shared_ptr<gentest::TrackerRecorder> tracker = std::make_shared<gentest::TrackerRecorder>();
    std::shared_ptr<gentest::TallyRecorder> tally = std::make_shared<gentest::TallyRecorder>();
};

TEST_F(JobTest, NoTemplateSourceIsAnError) {
    auto bindings = Bindings({});
    bindings.templates.reset();
    xol::GenerationJob job(jobs, bindings);
    EXPECT_EQ(job.Start(output), GenerationOutcome::NoSelection);
    EXPECT_EQ(job.LastSummary().outcome, GenerationOutcome::NoSelection); // reported once, at once
    EXPECT_EQ(observer->Count("finished"), 1);
    EXPECT_EQ(observer->Count("showOverlay"), 0);
    EXPECT_FALSE(job.Running());
}

TEST_F(JobTest, NoTickedTemplateWarnsAndOpensNoProgress) {
    xol::GenerationJob job(jobs, Bindings({}));
    const auto summary = job.RunAndWait(output);
    EXPECT_EQ(summary.outcome, GenerationOutcome::NoTemplates);
    EXPECT_TRUE(summary.failedFolder.empty());
    EXPECT_EQ(observer->Events(), (std::vector<std::string>{"showOverlay", "hideOverlay", "finished"}));
    EXPECT_TRUE(gentest::FakeEngine::Requests().empty());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "out"));
    EXPECT_EQ(tally->started, 0);
}

TEST_F(JobTest, GeneratesEveryItemAndEndsOnceWithItsSummary) {
    xol::GenerationJob job(jobs, Bindings({Item({u"Windows", u"Large"}, u"icon"), Item({}, u"logo", 7, 256, 256),
                           Item({u"Windows"}, u"wide", 4, 64, 32)}));
    const auto summary = job.RunAndWait(output);
    EXPECT_EQ(summary.outcome, GenerationOutcome::Finished);
    EXPECT_EQ(summary.succeeded, 3);
    EXPECT_EQ(summary.total, 3);
    EXPECT_GE(observer->ProgressCount(), 1);
    EXPECT_EQ(job.CurrentProgress().total, 0u); // the job's counters went with the job
    EXPECT_EQ(summary.failed, 0);
    EXPECT_EQ(summary.skipped, 0);
    EXPECT_FALSE(summary.cancelled);
    ASSERT_EQ(summary.outputs.size(), 3u);
    EXPECT_EQ(summary.outputs[0].path, output + u"/App/Windows/Large/icon.png");
    EXPECT_EQ(summary.outputs[1].path, output + u"/App/logo.ico");
    EXPECT_EQ(summary.outputs[2].path, output + u"/App/Windows/wide.webp");
    EXPECT_TRUE(std::all_of(summary.outputs.begin(), summary.outputs.end(), [](const auto& o) { return o.succeeded; }));
    // Every folder existed before the first engine call.
    EXPECT_EQ(gentest::FakeEngine::Requests().size(), 3u);
    EXPECT_EQ(gentest::FakeEngine::CallsWithoutFolder(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "out/App/Windows/Large"));

    // the group's folder, where the files went (the desktop's end toast offers to open it)
    EXPECT_EQ(summary.outputFolder, output + u"/App");
    EXPECT_EQ(observer->Count("open 3"), 1);
    EXPECT_EQ(observer->Count("close"), 1);
    EXPECT_EQ(observer->Count("finished"), 1);
    EXPECT_GE(observer->ProgressCount(), 1);
    EXPECT_TRUE(tracker->Names().empty());
    EXPECT_EQ(tally->started, 1);
    EXPECT_EQ(tally->succeeded, 1);
}

TEST_F(JobTest, WithoutAGroupTheItemsGoStraightIntoTheOutputFolder) {
    xol::GenerationJob job(jobs, Bindings({Item({}, u"favicon.ico", 7, 256, 256), Item({u"a", u"b"}, u"x", 3)}, std::nullopt));
    const auto summary = job.RunAndWait(output);
    ASSERT_EQ(summary.outputs.size(), 2u);
    EXPECT_EQ(summary.outputs[0].path, output + u"/favicon.ico");
    EXPECT_EQ(summary.outputs[1].path, output + u"/a/b/x.png");
    EXPECT_EQ(summary.outputFolder, output);
}

TEST_F(JobTest, VanishedSourceFailsEveryTaskAndStillEndsOnce) {
    sourcePath = folder.wide() + u"/vanished.svg";
    xol::GenerationJob job(jobs, Bindings({Item({}, u"a", 3, 16, 16), Item({}, u"b", 7, 32, 32), Item({u"f"}, u"c", 2, 64, 48)}));
    const auto summary = job.RunAndWait(output);
    EXPECT_EQ(summary.succeeded, 0);
    EXPECT_EQ(summary.total, 3);
    EXPECT_EQ(summary.failed, 3);
    for (const auto& o : summary.outputs) EXPECT_EQ(o.message, u"fileNotFound");
    EXPECT_EQ(observer->Count("finished"), 1);
    auto names = tracker->Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ico - 32 \xD7 32 - svg", "jpg - 64 \xD7 48 - svg", "png - 16 \xD7 16 - svg"}));
    EXPECT_EQ(tally->started, 1);
    EXPECT_EQ(tally->succeeded, 0);
}

TEST_F(JobTest, FittedSizeWithoutAWrittenFileIsAFailure) {
    xol::GenerationJob job(jobs, Bindings({Item({}, u"unwritable"), Item({}, u"fine")}));
    const auto summary = job.RunAndWait(output);
    EXPECT_EQ(summary.succeeded, 1);
    EXPECT_FALSE(summary.outputs[0].succeeded);
    EXPECT_EQ(summary.outputs[0].outputWidth, 16);
    EXPECT_EQ(tracker->Names(), (std::vector<std::string>{"png - 16 \xD7 16 - png"}));
    EXPECT_EQ(summary.failed, 1);
}

TEST_F(JobTest, ATrackerMayTakeTheBuiltEventName) {
    struct NameTracker final : xol::GenerationTracker {
        using xol::GenerationTracker::GenerationFailed;
        void GenerationFailed(const std::string& eventName) override {
            std::lock_guard lock(mutex);
            names.push_back(eventName);
        }
        std::mutex mutex;
        std::vector<std::string> names;
    };
    auto names = std::make_shared<NameTracker>();
    sourcePath = folder.wide() + u"/Private Folder/vanished.JPG";
    auto bindings = Bindings({Item({}, u"a", 4, 20, 10)});
    bindings.tracker = names;
    xol::GenerationJob job(jobs, bindings);
    (void)job.RunAndWait(output);
    EXPECT_EQ(names->names, (std::vector<std::string>{"webp - 20 \xD7 10 - jpg"}));
}

TEST_F(JobTest, NoSourceAtAllFailsWithNoSourceFound) {
    sourcePath.clear();
    xol::GenerationJob job(jobs, Bindings({Item({}, u"a"), Item({}, u"b")}));
    const auto summary = job.RunAndWait(output);
    EXPECT_EQ(summary.succeeded, 0);
    for (const auto& o : summary.outputs) EXPECT_EQ(o.message, u"noSourceFound");
    // how many failed (the engine's messages stay in the summary and the log)
    EXPECT_EQ(summary.failed, 2);
    EXPECT_FALSE(summary.cancelled);
}

TEST_F(JobTest, FolderThatCannotBeCreatedStopsBeforeAnyTask) {
    gentest::WritePng(folder.path() / "plain-file", 1, 1, 0);
    xol::GenerationJob job(jobs, Bindings({Item({u"sub"}, u"a"), Item({}, u"b")}));
    const auto summary = job.RunAndWait(folder.wide() + u"/plain-file");
    EXPECT_EQ(summary.outcome, GenerationOutcome::FolderFailed);
    EXPECT_NE(summary.detail.find(u"plain-file'"), std::u16string::npos);
    EXPECT_TRUE(gentest::FakeEngine::Requests().empty());
    // the output folder itself, made (and locked) before any folder below it
    EXPECT_EQ(summary.failedFolder, std::filesystem::path(folder.wide() + u"/plain-file"));
    EXPECT_EQ(observer->Events(),
              (std::vector<std::string>{"showOverlay", "open 2", "close", "hideOverlay", "finished"}));
    EXPECT_EQ(tally->started, 0);
    EXPECT_FALSE(job.Running());
    // The job object is usable again afterwards.
    EXPECT_EQ(job.RunAndWait(output).outcome, GenerationOutcome::Finished);
}

// The summary lists the folders the job made (parents first), not those that were there, also
// when it stops at a folder it cannot make.
TEST_F(JobTest, TheSummaryListsTheFoldersTheJobCreated) {
    std::filesystem::create_directories(folder.path() / "out/App/Kept");
    gentest::WritePng(folder.path() / "out/App/Blocked", 1, 1, 0); // a file where a folder should go
    xol::GenerationJob job(jobs, Bindings({Item({u"Kept"}, u"a"), Item({u"New", u"Deep"}, u"b"), Item({u"Blocked", u"x"}, u"c")}));
    const auto stopped = job.RunAndWait(output);
    EXPECT_EQ(stopped.outcome, GenerationOutcome::FolderFailed);
    // Folders are made in path order: App/Blocked/x fails before App/New/Deep is reached.
    EXPECT_TRUE(stopped.createdFolders.empty());

    std::filesystem::remove(folder.path() / "out/App/Blocked");
    const auto summary = job.RunAndWait(output);
    EXPECT_EQ(summary.outcome, GenerationOutcome::Finished);
    const std::filesystem::path out(output);
    EXPECT_EQ(summary.createdFolders, (std::vector<std::filesystem::path>{out / "App/Blocked", out / "App/Blocked/x",
                                                                          out / "App/New", out / "App/New/Deep"}));
    EXPECT_TRUE(job.RunAndWait(output).createdFolders.empty()); // everything is there now
}

TEST_F(JobTest, RefusedNamesFailTheirOwnTemplateOnly) {
    xol::GenerationJob job(jobs, Bindings({Item({}, u".."), Item({}, u"a/b"), Item({}, u""), Item({u".."}, u"x"), Item({u"."}, u"y"),
                           Item({u"../.."}, u"z")}));
    const auto summary = job.RunAndWait(output);
    EXPECT_EQ(summary.total, 6);
    EXPECT_EQ(summary.succeeded, 1);
    ASSERT_EQ(summary.outputs.size(), 6u);
    EXPECT_EQ(summary.outputs[1].path, std::filesystem::path(output + u"/App/ab.png"));
    // "../.." loses its leading dots and with them everything: refused like ".."
    for (std::size_t i : {0u, 2u, 3u, 4u, 5u}) {
        EXPECT_TRUE(summary.outputs[i].path.empty());
        EXPECT_EQ(summary.outputs[i].message, u"unsafeName");
    }
    for (const auto& request : gentest::FakeEngine::Requests())
        EXPECT_EQ(request.outPath.rfind(output + u"/App/", 0), 0u) << xol::ToUtf8(request.outPath);
    EXPECT_EQ(gentest::FakeEngine::Requests().size(), 1u);
    EXPECT_TRUE(tracker->Names().empty()); // a refused name is no engine failure
    EXPECT_EQ(gentest::FilesBelow(folder.path()), (std::vector<std::string>{"source.png"}));
}

TEST_F(JobTest, RefusedGroupNameStopsTheJob) {
    xol::GenerationJob job(jobs, Bindings({Item({}, u"a")}, u".."));
    const auto summary = job.RunAndWait(output);
    EXPECT_EQ(summary.outcome, GenerationOutcome::FolderFailed);
    EXPECT_TRUE(gentest::FakeEngine::Requests().empty());
    EXPECT_TRUE(summary.failedFolder.empty()); // no folder was tried
}

TEST_F(JobTest, StepsHeldByABusyUiThreadStillEndTheJobOnce) {
    auto dispatcher = std::make_shared<gentest::HeldDispatcher>();
    auto bindings = Bindings({Item({}, u"a"), Item({}, u"b"), Item({}, u"c")});
    xol::JobRunner held(pool, dispatcher->Poster()); // its steps wait for the busy UI thread
    xol::GenerationJob job(held, bindings);
    ASSERT_EQ(job.Start(output), GenerationOutcome::Queued);
    pool.Wait(); // the loop task has queued the three tasks: wait for them too
    pool.Wait();
    EXPECT_EQ(job.CurrentProgress().done, 3u);
    EXPECT_TRUE(job.Running());
    EXPECT_EQ(job.Start(output), GenerationOutcome::Busy);
    EXPECT_EQ(observer->Count("finished"), 0); // a refused start reports nothing
    EXPECT_EQ(dispatcher->Pending(), 3u);
    // Every step now sees done == total; only the first ends the job.
    EXPECT_EQ(dispatcher->RunAll(), 3);
    EXPECT_EQ(observer->Count("close"), 1);
    EXPECT_EQ(observer->Count("finished"), 1);
    EXPECT_FALSE(job.Running());
}

TEST_F(JobTest, ProgressIsSkippedWhileThePageHoldsTheLock) {
    auto dispatcher = std::make_shared<gentest::HeldDispatcher>();
    auto bindings = Bindings({Item({}, u"a"), Item({}, u"b")});
    xol::JobRunner held(pool, dispatcher->Poster()); // its steps wait for the busy UI thread
    xol::GenerationJob job(held, bindings);
    ASSERT_EQ(job.Start(output), GenerationOutcome::Queued);
    pool.Wait();
    pool.Wait();
    {
        std::lock_guard pageBusy(job.ProgressLock());
        dispatcher->RunAll();
    }
    EXPECT_EQ(observer->ProgressCount(), 0);
    EXPECT_EQ(observer->Count("finished"), 1); // the end is never skipped
}

TEST_F(JobTest, ManyTasksOnManyThreadsEndExactlyOnce) {
    std::vector<GenerationItem> items;
    for (int i = 0; i < 200; ++i) items.push_back(Item({u"f" + xol::FromUtf8(std::to_string(i % 7))}, xol::FromUtf8(std::to_string(i))));
    xol::WorkerPool wide(6);
    auto bindings = Bindings(std::move(items));
    xol::JobRunner wideJobs(wide, {});
    xol::GenerationJob job(wideJobs, bindings);
    const auto summary = job.RunAndWait(output);
    EXPECT_EQ(summary.succeeded, 200);
    EXPECT_EQ(summary.total, 200);
    EXPECT_EQ(observer->Count("finished"), 1);
}

TEST_F(JobTest, CountersResetForTheNextJob) {
    xol::GenerationJob job(jobs, Bindings({Item({}, u"a"), Item({}, u"b")}));
    EXPECT_EQ(job.RunAndWait(output).succeeded, 2);
    job.Bind(Bindings({Item({}, u"c")}));
    const auto summary = job.RunAndWait(output);
    EXPECT_EQ(summary.total, 1);
    EXPECT_EQ(summary.succeeded, 1); // the first job's 2 of 2 is not carried over
    EXPECT_EQ(job.CurrentProgress().total, 0u); // and nothing runs now
    EXPECT_EQ(tally->started, 2);
}

TEST_F(JobTest, TestSetPlansAHundredOutputsBelowTheDesktop) {
    xol::GenerationJob job(jobs, Bindings({}));
    const auto summary = job.RunTestSetAndWait();
    EXPECT_EQ(summary.outcome, GenerationOutcome::Finished);
    EXPECT_EQ(summary.total, 100);
    EXPECT_EQ(summary.succeeded, 100);
    const auto requests = gentest::FakeEngine::Requests();
    ASSERT_EQ(requests.size(), 100u);
    const std::u16string root = folder.wide() + u"/Desktop/XOL\u2022DUDI - TEST/";
    int crops = 0;
    for (const auto& r : requests) {
        EXPECT_EQ(r.fitMode, 2);
        EXPECT_FALSE(r.toMemory);
        EXPECT_EQ(r.background, "#00000000");
        EXPECT_EQ(r.outPath.rfind(root, 0), 0u);
        EXPECT_EQ(r.cropToFit, r.outPath.find(u"_Inside.") != std::u16string::npos);
        crops += r.cropToFit ? 1 : 0;
    }
    EXPECT_EQ(crops, 50);
    EXPECT_EQ(summary.outputs[0].path, root + u"AVIF/64-64.avif");
    EXPECT_EQ(summary.outputs[5].path, root + u"AVIF/64-64_Inside.avif");
    EXPECT_EQ(summary.outputs[30].path, root + u"ICNS/64-64.icns");
    EXPECT_EQ(summary.outputs[99].path, root + u"WEBP/1024-512_Inside.webp");
    EXPECT_EQ(gentest::FakeEngine::CallsWithoutFolder(), 0);
    EXPECT_EQ(summary.failed, 0);
    EXPECT_EQ(summary.outputFolder, folder.wide() + u"/Desktop/XOL\u2022DUDI - TEST");
    EXPECT_EQ(tally->started, 0); // the test set is no generation of the user's
}

TEST_F(JobTest, TestSetWithoutASourceOrDesktopQueuesNothing) {
    auto bindings = Bindings({});
    bindings.desktopFolder = [] { return std::u16string(); };
    xol::GenerationJob job(jobs, bindings);
    auto summary = job.RunTestSetAndWait();
    EXPECT_EQ(summary.outcome, GenerationOutcome::NoDesktop);
    EXPECT_EQ(observer->Events(), (std::vector<std::string>{"showOverlay", "open 100", "close", "hideOverlay", "finished"}));
    sourcePath.clear();
    summary = job.RunTestSetAndWait();
    EXPECT_EQ(summary.outcome, GenerationOutcome::NoSource);
    EXPECT_TRUE(gentest::FakeEngine::Requests().empty());
    EXPECT_EQ(observer->Count("finished"), 2); // each stop is reported
}

} // namespace

namespace {
// An engine that asks the job to stop from inside its first call: that output is running and
// finishes, every output not yet started is skipped.
xol::GenerationJob* cancelledJob = nullptr;
bool CancellingEngine(EngineSource** source, EngineOutput** output) {
    if (cancelledJob) {
        EXPECT_TRUE(cancelledJob->Cancel());
        EXPECT_TRUE(cancelledJob->CancelRequested());
        cancelledJob = nullptr;
    }
    return gentest::FakeEngine::Call(source, output);
}
} // namespace

TEST_F(JobTest, CancelSkipsQueuedOutputsAndLetsTheRunningOneFinish) {
    xol::WorkerPool single{1}; // one worker: the outputs run one after another
    auto bindings = Bindings({Item({}, u"a"), Item({}, u"b"), Item({u"f"}, u"c"), Item({}, u"d", 7, 32, 32)});
    xol::JobRunner singleJobs(single, {});
    bindings.engine = &CancellingEngine;
    xol::GenerationJob job(singleJobs, bindings);
    EXPECT_FALSE(job.Cancel()); // nothing runs yet
    cancelledJob = &job;
    const auto summary = job.RunAndWait(output);
    EXPECT_EQ(summary.outcome, GenerationOutcome::Finished);
    EXPECT_TRUE(summary.cancelled);
    EXPECT_EQ(summary.total, 4);
    EXPECT_EQ(summary.succeeded, 1);
    EXPECT_EQ(summary.skipped, 3);
    EXPECT_EQ(summary.failed, 0);
    ASSERT_EQ(summary.outputs.size(), 4u);
    // The largest output runs first (the icon, made at 256): it is the one that finishes.
    EXPECT_TRUE(summary.outputs[3].succeeded);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(summary.outputs[i].succeeded);
        EXPECT_EQ(summary.outputs[i].message, u"cancelled");
        EXPECT_FALSE(std::filesystem::exists(summary.outputs[i].path)) << i; // no file begun
    }
    EXPECT_EQ(gentest::FakeEngine::Requests().size(), 1u); // the engine never saw the skipped outputs
    EXPECT_TRUE(tracker->Names().empty());                   // a skipped output is no failure
    EXPECT_EQ(observer->Count("finished"), 1);
    EXPECT_EQ(summary.outputFolder, std::filesystem::path(output + u"/App")); // what was written can be opened
    EXPECT_FALSE(job.CancelRequested()); // the next job starts afresh
}

// Another run holds the output folder and the job is bound not to wait: it stops before it makes
// a folder or calls the engine, naming the output folder.
TEST_F(JobTest, AFolderAnotherRunHoldsStopsAJobThatDoesNotWait) {
    std::filesystem::create_directories(folder.path() / "out");
    xol::FolderLock other(folder.path() / "out");
    ASSERT_EQ(other.TryTake(), xol::FolderLock::State::Held);
    auto bindings = Bindings({Item({u"f"}, u"a"), Item({}, u"b")});
    bindings.waitForFolder = false;
    xol::GenerationJob job(jobs, bindings);
    const auto summary = job.RunAndWait(output);
    EXPECT_EQ(summary.outcome, GenerationOutcome::FolderBusy);
    EXPECT_EQ(summary.failedFolder, std::filesystem::path(output));
    EXPECT_TRUE(gentest::FakeEngine::Requests().empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "out"));
    EXPECT_EQ(observer->Count("waitingForFolder"), 0);
    EXPECT_EQ(observer->Count("finished"), 1);
    EXPECT_FALSE(job.Running());
}

// A job that waits for the folder says so once, calls no engine and makes no folder while it
// waits; then it writes everything once the other run lets go, or skips everything when
// cancelled first.
struct WaitCase {
    const char* name;
    bool cancel; // Cancel while it waits, else the other run lets go
};

class FolderWait : public JobTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(FolderWait, WritesNothingUntilTheOtherRunLetsGo) {
    std::filesystem::create_directories(folder.path() / "out");
    xol::FolderLock other(folder.path() / "out");
    ASSERT_EQ(other.TryTake(), xol::FolderLock::State::Held);
    xol::GenerationJob job(jobs, Bindings({Item({u"f"}, u"a"), Item({}, u"b"), Item({}, u"c")}));
    xol::GenerationSummary summary;
    std::thread run([&] { summary = job.RunAndWait(output); });
    while (observer->Count("waitingForFolder") == 0) std::this_thread::yield();
    EXPECT_TRUE(job.Running());
    EXPECT_TRUE(gentest::FakeEngine::Requests().empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "out"));
    if (GetParam().cancel) EXPECT_TRUE(job.Cancel());
    else other.Release();
    run.join();
    EXPECT_EQ(summary.outcome, GenerationOutcome::Finished);
    EXPECT_EQ(observer->Count("waitingForFolder"), 1);
    EXPECT_EQ(observer->Count("finished"), 1);
    if (GetParam().cancel) {
        EXPECT_TRUE(summary.cancelled);
        EXPECT_EQ(summary.skipped, 3);
        EXPECT_TRUE(gentest::FakeEngine::Requests().empty());
        EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "out"));
    } else {
        EXPECT_EQ(summary.succeeded, 3);
        EXPECT_EQ(gentest::FakeEngine::Requests().size(), 3u);
        EXPECT_EQ(gentest::FakeEngine::CallsWithoutFolder(), 0); // the folders were made after the wait, before the engine
        EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "out" / "App" / "f"));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FolderWait, ::testing::Values(WaitCase{"LetGo", false}, WaitCase{"Cancelled", true}),
                         [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

TEST_F(JobTest, TheSummarySaysHowManyFailed) {
    sourcePath = folder.wide() + u"/vanished.svg";
    xol::GenerationJob job(jobs, Bindings({Item({}, u"a"), Item({}, u"b")}));
    const auto summary = job.RunAndWait(output);
    EXPECT_FALSE(summary.cancelled);
    EXPECT_EQ(summary.failed, 2);
    EXPECT_EQ(summary.skipped, 0);
    EXPECT_EQ(summary.succeeded, 0);
}
