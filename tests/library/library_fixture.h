// A throwaway library: a temporary data folder with a keyed, schema-ready "xolDudi.db", small
// record builders, and recorders for the library listener and the messages a job reports.
#pragma once

#include "core/random_id.h"
#include "core/user_message.h"
#include "library/library_database.h"
#include "library/library_listener.h"
#include "library/records.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace xol::test {

struct MessageRecord {
    MessageSeverity severity;
    std::string title;
    std::string text;
};

// Collects the messages a job reports. The mutex lets Add and Take run on different threads
// without racing on messages_.
class RecordingMessages {
public:
    void Add(const UserMessage& message) {
        std::lock_guard lock(mutex_);
        messages_.push_back({message.severity, message.titleKey, message.textKey});
    }
    // Hands back everything recorded so far and leaves the list empty. Each message comes out of
    // exactly one Take, so a second call right after returns an empty vector.
    std::vector<MessageRecord> Take() {
        std::lock_guard lock(mutex_);
        return std::exchange(messages_, {});
    }

private:
    std::mutex mutex_;
    std::vector<MessageRecord> messages_;
};

// Records each listener callback in public fields for tests to inspect. GroupRemoved and
// NodeRemoved both append to removed. lastGroups and tree keep only the latest call, and
// groupsChanged counts the GroupsChanged calls.
class RecordingListener : public LibraryListener {
public:
    void GroupsChanged(const std::vector<XolGroup>& groups) override { lastGroups = groups; ++groupsChanged; }
    void GroupRemoved(const std::string& xolId) override { removed.push_back(xolId); }
    void GroupCountChanged(std::uint32_t row, std::uint32_t count) override { counts.emplace_back(row, count); }
    void TreeLoaded(const LibraryTreeNode& root) override { tree = root; }
    void NodeAdded(const std::string& parent, const LibraryTreeNode& node) override { added.emplace_back(parent, node.xolId()); }
    void NodeUpdated(const LibraryTreeNode& node) override { updated.push_back(node.xolId()); }
    void NodeRemoved(const std::string& xolId) override { removed.push_back(xolId); }
    void FormatCountChanged(std::string_view name, std::uint16_t count) override { formats.emplace_back(std::string(name), count); }
    void OperationFailed(const UserMessage& message) override { failures.push_back(message); }

    std::vector<XolGroup> lastGroups;
    int groupsChanged = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> counts;
    LibraryTreeNode tree;
    std::vector<std::pair<std::string, std::string>> added;
    std::vector<std::string> updated;
    std::vector<std::string> removed;
    std::vector<std::pair<std::string, std::uint16_t>> formats;
    std::vector<UserMessage> failures;
};

class LibraryTest : public ::testing::Test {
protected:
    // createSchema runs before open. A failing ASSERT here stops the test before its body runs, so
    // every test body starts with an open database.
    void SetUp() override {
        messages = std::make_shared<RecordingMessages>();
        db = std::make_shared<LibraryDatabase>(folder.file("xolDudi.db"), "~~~");
        ASSERT_TRUE(db->createSchema());
        ASSERT_TRUE(db->open()); // one use for the whole test: the file is keyed once
    }
    // Calls close until UseCount reaches zero, which releases the open from SetUp along with any
    // opens the test left behind.
    void TearDown() override {
        while (db->UseCount() > 0) (void)db->close();
    }

    // Ids come from the random member, a generator seeded with a fixed number.
    std::string NewId() { return random.NewNodeId(); }

    XolGroup MakeGroup(std::u16string name) {
        XolGroup g;
        g.name = std::move(name);
        g.xolId = NewId();
        g.xolVersion = NewId();
        return g;
    }
    XolFolder MakeFolder(std::u16string name, const std::string& groupId, const std::string& folderId) {
        XolFolder f;
        f.name = std::move(name);
        f.xolId = NewId();
        f.xolVersion = NewId();
        f.groupId = groupId;
        f.folderId = folderId;
        return f;
    }
    // By default this gives a 64 by 64 png. An empty groupId or folderId is passed through
    // unchanged.
    XolImage MakeImage(std::u16string name, const std::string& groupId, const std::string& folderId,
                       xol::ImageFormat format = xol::ImageFormat::png, std::uint16_t w = 64, std::uint16_t h = 64) {
        XolImage i;
        i.name = std::move(name);
        i.xolId = NewId();
        i.xolVersion = NewId();
        i.groupId = groupId;
        i.folderId = folderId;
        i.imageFormat = format;
        i.size = {w, h};
        return i;
    }

    // Members are destroyed in reverse order of declaration, so db is released before folder is
    // destroyed.
    TempFolder folder;
    RandomGenerator random{12345};
    std::shared_ptr<RecordingMessages> messages;
    std::shared_ptr<LibraryDatabase> db;
};

} // namespace xol::test
