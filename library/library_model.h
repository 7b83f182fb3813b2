// The library operations of the main view: the sorted group list, the shown group, its
// per-format counters, and every add/update/duplicate/delete, each running the library queries
// and then telling the LibraryListener. Lives on the UI thread (the CLI makes its own); the
// library lock serialises loading the group list and loading a tree.
#pragma once

#include "library/library_listener.h"
#include "library/library_queries.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace xol {
class LibraryDatabase;

class RandomGenerator;

class LibraryModel {
public:
    // Registers itself as the database's group-count listener (and unregisters when destroyed).
    explicit LibraryModel(std::shared_ptr<LibraryDatabase> db, LibraryListener* listener = nullptr);
    ~LibraryModel();
    LibraryModel(const LibraryModel&) = delete;
    LibraryModel& operator=(const LibraryModel&) = delete;

    void SetListener(LibraryListener* listener) { listener_ = listener; }

    // Loads
    bool LoadXolGroups();
    // Shows a group: loads its tree and counters. False when the group is unknown.
    bool SelectGroup(const std::string& groupXolId);
    [[nodiscard]] const std::vector<XolGroup>& Groups() const { return groups_; }
    [[nodiscard]] const std::string& SelectedGroup() const { return selected_; }
    [[nodiscard]] const FormatCounters& Counters() const { return counters_; }
    [[nodiscard]] std::optional<XolGroup> FindGroup(const std::string& xolId) const;

    // Changes (true on success). Preconditions that fail report the error message and change nothing.
    bool AddXolGroup(XolGroup& group, OptionsForm form = OptionsForm::Plain);
    bool UpdateXolGroup(const XolGroup& group, OptionsForm form = OptionsForm::Plain);
    bool DeleteXolGroup(const std::string& xolId);
    bool AddXolFolder(XolFolder& folder, OptionsForm form = OptionsForm::Plain);
    bool UpdateXolFolder(const XolFolder& folder, OptionsForm form = OptionsForm::Plain);
    bool DeleteXolFolder(const std::string& xolId);
    bool AddXolImage(XolImage& image, OptionsForm form = OptionsForm::Plain);
    bool UpdateXolImage(const XolImage& image, OptionsForm form = OptionsForm::Plain);
    bool DeleteXolImage(const std::string& xolId);
    bool UpdateGroupChildrensCount(const std::string& groupXolId);
    // Copies the template with new identifiers and adds it; the copy on success.
    std::optional<XolImage> DuplicateXolImage(const XolImage& image, RandomGenerator& random);
    // Counter upkeep after an editor saved a template (oldFormat none for a new one).
    void UpdateImageFormatCountUi(xol::ImageFormat oldFormat, xol::ImageFormat newFormat);

    [[nodiscard]] LibraryDatabase& Database() { return *db_; }

private:
    // Logs the call-site code and tells the listener to show the error.
    void ReportFailure(std::string_view callSiteCode);
    void OnGroupCount(std::uint32_t groupRowId, std::uint32_t count);
    // Counts the shown group's templates per format again and tells the listener (after a
    // delete or a duplicate, which the editors' counter upkeep does not cover).
    void RecountShown();
    void Sorted();
    [[nodiscard]] bool Shows(const std::string& groupId, const std::string& folderId) const;

    std::shared_ptr<LibraryDatabase> db_;
    LibraryListener* listener_;
    std::mutex libraryLock_;
    std::vector<XolGroup> groups_;
    std::string selected_;
    std::vector<std::string> shownFolders_; // xolIds of the folders in the shown tree
    FormatCounters counters_;
};

} // namespace xol
