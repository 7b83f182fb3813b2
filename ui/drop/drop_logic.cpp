/*
 * Holds the drop zone's state apart from any widget. The constructor wires the machine's actions
 * to the visuals and signals. BeginLoad issues a fresh token and the engine request. FileMissing
 * and Result act only while the token they carry is still current; SetImage makes a fresh token
 * for the result it builds. The target size setters decide whether a result also needs a large
 * copy.
 */
#include "ui/drop/drop_logic.h"

#include "core/random_id.h"
#include "core/text.h"

namespace xol::ui {

// The string is built before the lock is taken, so the lock guards only the pointer swap. Readers
// that already hold a pointer keep their old token alive.
void LoadToken::Replace(std::u16string value) {
    auto next = std::make_shared<const std::u16string>(std::move(value));
    std::lock_guard lock(mutex_);
    current_ = std::move(next);
}

std::shared_ptr<const std::u16string> LoadToken::Current() const {
    std::lock_guard lock(mutex_);
    return current_;
}

bool LoadToken::IsCurrent(const std::u16string& token) const {
    std::lock_guard lock(mutex_);
    return *current_ == token;
}

ImageDropLogic::ImageDropLogic(DropVisuals visuals) : visuals_(std::move(visuals)) {
    // call skips any visual the widget left empty.
    auto call = [](const std::function<void(bool)>& f, bool on) {
        if (f) f(on);
    };
    DropActions actions;
    actions.enterIdle = [this, call] { call(visuals_.dropIcon, true); };
    actions.exitIdle = [this, call] { call(visuals_.dropIcon, false); };
    actions.enterLoading = [this, call] {
        loading.emit(true);
        call(visuals_.loader, true);
    };
    actions.exitLoading = [this, call] {
        loading.emit(false);
        call(visuals_.loader, false);
    };
    // hasImage_ is set before imageChanged, so listeners already see HasImage as true. exitShow
    // clears it before it announces the empty path.
    actions.enterShow = [this, call] {
        hasImage_ = true;
        imageChanged.emit(source_);
        call(visuals_.image, true);
    };
    actions.exitShow = [this, call] {
        hasImage_ = false;
        call(visuals_.image, false);
        imageChanged.emit(std::u16string{});
    };
    actions.clearResult = [this] {
        preview_.clear();
        large_.clear();
    };
    machine_ = ImageDropMachine(std::move(actions));
    // The machine enters its first state here, so enterIdle runs before the constructor returns.
    machine_.Start();
}

std::u16string ImageDropLogic::NewToken() {
    // Each thread keeps its own generator, so tokens can be made on any thread without sharing
    // one.
    thread_local xol::RandomGenerator random;
    return xol::FromUtf8(random.NewNodeId());
}

xol::PreviewRequest ImageDropLogic::BeginLoad(const std::u16string& path, std::uint16_t width, std::uint16_t height) {
    // The token is replaced before LoadingStarted, so a result from any earlier load already fails
    // IsCurrent.
    token_.Replace(NewToken());
    source_ = path;
    machine_.Raise(DropEvent::LoadingStarted);
    previewWidth_.store(width);
    previewHeight_.store(height);
    xol::PreviewRequest request;
    request.sourcePath = path;
    request.mode = mode_;
    request.width = width;
    request.height = height;
    request.wantLarge = produceLarge_;
    request.largeWidth = targetWidth_;
    request.largeHeight = targetHeight_;
    request.token = *token_.Current();
    return request;
}

void ImageDropLogic::FileMissing(const std::u16string& token) {
    if (!token_.IsCurrent(token)) return; // a newer load owns the zone now
    machine_.Raise(DropEvent::FileMissing);
    if (visuals_.fileNotFound) visuals_.fileNotFound();
}

bool ImageDropLogic::Result(const xol::PreviewResult& result) {
    if (!token_.IsCurrent(result.token)) return false;
    // Both buffers are cut to the sizes the result declares. Example: with a large copy wanted, a
    // non-empty preview and an empty large copy raise ResultEmpty and return false.
    preview_ = result.first.substr(0, result.firstSize);
    large_ = result.large.substr(0, result.largeSize);
    const bool good = !preview_.empty() && (!produceLarge_ || !large_.empty());
    if (!good) {
        machine_.Raise(DropEvent::ResultEmpty);
        return false;
    }
    if (visuals_.showPreview) visuals_.showPreview(preview_);
    return machine_.Raise(DropEvent::ResultAccepted);
}

void ImageDropLogic::SetImage(const std::string& bytes) {
    token_.Replace(NewToken());
    // Only from idle does the machine first pass through loading, as it would after BeginLoad.
    if (machine_.State() == DropState::idle) machine_.Raise(DropEvent::LoadingStarted);
    xol::PreviewResult result;
    // The same bytes serve as preview and large copy. The fresh token makes Result accept them.
    result.first = bytes;
    result.firstSize = static_cast<std::uint32_t>(bytes.size());
    result.large = bytes;
    result.largeSize = result.firstSize;
    result.wantLarge = produceLarge_;
    result.token = *token_.Current();
    Result(result);
}

void ImageDropLogic::RightClick() { machine_.Raise(DropEvent::RightClick); }

void ImageDropLogic::SetTargetWidth(std::uint16_t width) {
    if (width == targetWidth_) return;
    targetWidth_ = width;
    // Example: width 0 turns the large copy off until both sizes are non-zero again. Setting an
    // unchanged value returns before the flag is recomputed.
    produceLarge_ = targetWidth_ != 0 && targetHeight_ != 0;
}

void ImageDropLogic::SetTargetHeight(std::uint16_t height) {
    if (height == targetHeight_) return;
    targetHeight_ = height;
    produceLarge_ = targetWidth_ != 0 && targetHeight_ != 0;
}

} // namespace xol::ui
