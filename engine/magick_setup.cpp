// The engine's policy lives in "xolImage/policy.xml" next to libxolImage (in the build tree and
// after install alike), the folder its decoder process lives in too. A load-time constructor finds
// it through dladdr (from the library, or from the decoder beside the policy) and prepends its
// folder to MAGICK_CONFIGURE_PATH, before any code can initialise the image library, so the
// engine's coder allow-list and resource limits are the ones in force. The same constructor gives
// the image library a temporary folder of this process's own ("xolImage-engine-<pid>"), made on
// first use and removed at exit; one a crash left behind is swept by the next engine.
#include "magick_setup.h"

#include "loader_state.h"

#include <Magick++.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

namespace xol::engine {
namespace {

std::string& PolicyFolder() {
    static std::string folder;
    return folder;
}

void PointImageLibraryAtEnginePolicy() noexcept {
    try {
        Dl_info info{};
        if (dladdr(reinterpret_cast<void*>(&PointImageLibraryAtEnginePolicy), &info) == 0 || !info.dli_fname) return;
        std::error_code error;
        const auto library = std::filesystem::canonical(info.dli_fname, error);
        if (error) return;
        auto folder = library.parent_path() / "xolImage";
        if (!std::filesystem::is_regular_file(folder / "policy.xml", error)) folder = library.parent_path();
        if (!std::filesystem::is_regular_file(folder / "policy.xml", error)) return;
        std::string value = folder.string();
        if (const char* existing = std::getenv("MAGICK_CONFIGURE_PATH"); existing && *existing) {
            const std::string current = existing;
            if (current == value || current.starts_with(value + ":")) {
                PolicyFolder() = value;
                return;
            }
            value += ":" + current;
        }
        // Runs while the library is being loaded, before any thread of ours exists.
        ::setenv("MAGICK_CONFIGURE_PATH", value.c_str(), 1);
        PolicyFolder() = folder.string();
    } catch (...) {
        // Without the policy the system's own limits apply; the engine still works for small pictures.
    }
}

// Where the image library puts its disk cache; removed at exit when this process made it.
struct TemporaryFolder {
    std::string path;
    bool made = false;
    ~TemporaryFolder() {
        std::error_code error;
        if (made) std::filesystem::remove_all(path, error);
    }
};

TemporaryFolder& PrivateTemporaryFolder() {
    static TemporaryFolder folder;
    return folder;
}

void GiveImageLibraryAPrivateTemporaryFolder() noexcept {
    try {
        const char* root = std::getenv("TMPDIR");
        std::string path = root && *root ? root : "/tmp";
        path += std::string("/") + kEngineFolderPrefix + std::to_string(::getpid());
        ::setenv("MAGICK_TEMPORARY_PATH", path.c_str(), 1);
        PrivateTemporaryFolder().path = std::move(path);
    } catch (...) {
        // The library's own temporary folder is used then.
    }
}

__attribute__((constructor)) void OnEngineLoad() {
    PointImageLibraryAtEnginePolicy();
    GiveImageLibraryAPrivateTemporaryFolder();
}

} // namespace

void EnsureImageLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The decoder names its own folder (made by the engine) after the constructor ran.
        if (const char* folder = std::getenv("MAGICK_TEMPORARY_PATH"); folder && PrivateTemporaryFolder().path == folder)
            PrivateTemporaryFolder().made = ::mkdir(folder, 0700) == 0;
        Magick::InitializeMagick(nullptr);
        // The worker pool already runs one call per core; the library's own threads on top of that
        // only compete for the same cores (measured in bench/engine_bench).
        if (std::getenv("MAGICK_THREAD_LIMIT") == nullptr) Magick::ResourceLimits::thread(1);
    });
}

std::string EnginePolicyFolder() { return PolicyFolder(); }

void SetDecoderResourceLimits(std::uint64_t diskMiB) {
    constexpr Magick::MagickSizeType kMiB = 1024 * 1024;
    constexpr Magick::MagickSizeType kPixelMemory = 256 * kMiB;
    constexpr Magick::MagickSizeType kPixelMap = 128 * kMiB;
    constexpr Magick::MagickSizeType kFrames = 256; // an icon file holds at most 255 frames
    EnsureImageLibrary();
    Magick::ResourceLimits::memory(kPixelMemory);
    Magick::ResourceLimits::map(kPixelMap);
    Magick::ResourceLimits::disk(diskMiB * kMiB);
    Magick::ResourceLimits::listLength(kFrames);
}

Picture NewPicture() {
    auto picture = std::make_unique<Magick::Image>();
    picture->quiet(true);
    return picture;
}

} // namespace xol::engine
