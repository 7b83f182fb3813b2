#include "library/settings_store.h"

#include "core/atomic_file.h"
#include "core/logger.h"
#include "core/text.h"
#include "library/codec.h"
#include "library/store_form.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

namespace xol {

namespace {

std::filesystem::path FsPath(const std::u16string& path) { return std::filesystem::path(xol::ToUtf8(path)); }

// Moves a damaged settings file aside so it is kept, never overwritten.
void MoveAside(const std::filesystem::path& path) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, ".%Y%m%d-%H%M%S", &local);
    std::filesystem::path target = path;
    target += stamp;
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    if (ec) xol::WriteLog(xol::LogLevel::Error, "store : damaged settings file could not be moved aside");
}

} // namespace

SettingsStore::SettingsStore(std::u16string settingsPath, WriteCall write)
    : timer_(kSaveDelayMs, [this] { (void)save(); }), path_(std::move(settingsPath)), write_(std::move(write)) {
    Load();
}

SettingsStore::~SettingsStore() { timer_.Cancel(); }

void SettingsStore::Load() {
    const auto path = FsPath(path_);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        if (std::string error = save(); !error.empty()) loadError_ = error;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        loadError_ = "File cannot be opened.";
        xol::WriteLog(xol::LogLevel::Error, loadError_);
        return;
    }
    const std::string blob((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    if (blob.empty()) return;
    const xol::CodecResult inflated = xol::Inflate(blob);
    xol::StoreFormResult form;
    if (inflated.ok()) {
        // The file holds the one-string archive around the binary form; a bare binary form is read too.
        form = xol::ParseStoreForm(inflated.bytes);
        if (!form.ok) {
            if (const auto unwrapped = xol::UnwrapString(inflated.bytes); unwrapped.ok())
                form = xol::ParseStoreForm(unwrapped.bytes);
        }
    } else {
        std::cerr << "Decompression Error: " << inflated.error << '\n';
    }
    if (!form.ok) {
        loadError_ = "The file data is corrupted.";
        xol::WriteLog(xol::LogLevel::Error, "store : " + loadError_);
        MoveAside(path);
        return;
    }
    std::lock_guard lock(mutex_);
    for (auto& [key, value] : form.entries) entries_.insert_or_assign(std::move(key), std::move(value));
}

void SettingsStore::erase(const std::string& key, bool saveNow) {
    if (key.empty()) return;
    {
        std::lock_guard lock(mutex_);
        entries_.erase(key);
    }
    if (saveNow) (void)save();
}

bool SettingsStore::contains(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return entries_.contains(key);
}

std::size_t SettingsStore::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

std::string SettingsStore::save() {
    std::lock_guard lock(mutex_);
    xol::StoreEntries snapshot(entries_.begin(), entries_.end());
    const xol::CodecResult blob = xol::compress(xol::EncodeStoreForm(snapshot, entries_.bucket_count()));
    if (!blob.ok()) {
        xol::WriteLog(xol::LogLevel::Error, "store : " + blob.error);
        return blob.error;
    }
    // Written whole beside the file and renamed over it: a crash or a full disk never leaves a
    // truncated settings file, and the next save removes what a killed one left.
    const auto path = FsPath(path_);
    AtomicFile file(path, write_);
    const bool opened = file.ok();
    if (!opened || !file.Write(blob.bytes) || !file.Commit()) {
        // The fixed text when the file cannot even be created; what went wrong, naming the file, otherwise.
        const std::string error = opened ? file.ErrorText() : std::string("File cannot be opened for writing.");
        xol::WriteLog(xol::LogLevel::Error, "store : " + file.ErrorText());
        return error;
    }
    std::error_code ec;
    auto legacy = path; // what a save of an earlier release left when it was killed
    legacy += ".tmp";
    std::filesystem::remove(legacy, ec);
    ++saveCount_;
    return {};
}

} // namespace xol
