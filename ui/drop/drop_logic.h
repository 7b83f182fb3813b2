// The drop zone without a window: the machine, the load token (replaced at every load, read
// and replaced atomically; a result counts only while it carries the current token), the
// source path, the preview size, the large-copy rule of TargetWidth/TargetHeight and the
// result handling. The widget supplies the visual actions and runs the engine off the UI thread.
#pragma once

#include "generation/preview.h"
#include "ui/drop/image_drop_machine.h"
#include "ui/platform/signal.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace xol::ui {

class LoadToken {
public:
    // Makes `value` the current token.
    void Replace(std::u16string value);
    [[nodiscard]] std::shared_ptr<const std::u16string> Current() const;
    [[nodiscard]] bool IsCurrent(const std::u16string& token) const;

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const std::u16string> current_ = std::make_shared<const std::u16string>();
};

// What the widget does on the machine's actions (each may be empty).
struct DropVisuals {
    std::function<void(bool)> dropIcon;   // drop-icon animation towards 1 / 0
    std::function<void(bool)> loader;     // loader animation and rotation on / off
    std::function<void(bool)> image;      // image animation towards 1 / 0
    std::function<void(const std::string& bytes)> showPreview; // decode and show before `show`
    std::function<void()> fileNotFound;  // the "error" / "fileNotFound" toast
};

class ImageDropLogic {
public:
    explicit ImageDropLogic(DropVisuals visuals = {});

    // Load file, UI-thread part: new token, source path, loading, preview size. Returns the
    // engine request for the worker (with the token it must hand back).
    [[nodiscard]] xol::PreviewRequest BeginLoad(const std::u16string& path, std::uint16_t width, std::uint16_t height);
    // The existence test failed for the load with that token.
    void FileMissing(const std::u16string& token);
    // XolImageResult: dropped when the token is stale; true when the result was shown.
    bool Result(const xol::PreviewResult& result);
    // Shows already encoded bytes (a stored group icon) without the engine.
    void SetImage(const std::string& bytes);
    // Right click: show → idle.
    void RightClick();

    // TargetWidth / TargetHeight: a new value sets the large-copy flag to "both non-zero".
    void SetTargetWidth(std::uint16_t width);
    void SetTargetHeight(std::uint16_t height);
    [[nodiscard]] std::uint16_t TargetWidth() const { return targetWidth_; }
    [[nodiscard]] std::uint16_t TargetHeight() const { return targetHeight_; }
    [[nodiscard]] bool ProducesLargeCopy() const { return produceLarge_; }
    void SetMode(std::u16string mode) { mode_ = std::move(mode); }

    [[nodiscard]] DropState State() const { return machine_.State(); }
    [[nodiscard]] bool HasImage() const { return hasImage_; }
    [[nodiscard]] const std::u16string& SourcePath() const { return source_; }
    [[nodiscard]] const std::string& PreviewBytes() const { return preview_; }
    [[nodiscard]] const std::string& LargeBytes() const { return large_; }
    // The image a group icon takes: the large copy when one is produced, else the preview.
    [[nodiscard]] const std::string& IconBytes() const { return produceLarge_ ? large_ : preview_; }
    [[nodiscard]] std::shared_ptr<const std::u16string> Token() const { return token_.Current(); }

    BoolSignal loading;      // true when loading starts, false when it ends
    TextSignal imageChanged; // the source path on entering show, empty on leaving it

private:
    std::u16string NewToken();

    DropVisuals visuals_;
    ImageDropMachine machine_;
    LoadToken token_;
    std::u16string source_;
    std::u16string mode_{xol::kDefaultDropMode};
    std::atomic<std::uint16_t> previewWidth_{0}, previewHeight_{0};
    std::uint16_t targetWidth_ = 2048, targetHeight_ = 2048;
    bool produceLarge_ = false;
    bool hasImage_ = false;
    std::string preview_, large_;
};

} // namespace xol::ui
