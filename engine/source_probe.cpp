#include "source_probe.h"

#include "source_limits.h"

#include <Magick++.h>

#include <memory>
#include <stdexcept>

namespace xol::engine {
namespace {

struct InfoDeleter {
    void operator()(MagickCore::ImageInfo* info) const noexcept { MagickCore::DestroyImageInfo(info); }
};
struct ListDeleter {
    void operator()(MagickCore::Image* list) const noexcept { MagickCore::DestroyImageList(list); }
};
struct ExceptionDeleter {
    void operator()(MagickCore::ExceptionInfo* exception) const noexcept { MagickCore::DestroyExceptionInfo(exception); }
};

using Info = std::unique_ptr<MagickCore::ImageInfo, InfoDeleter>;
using List = std::unique_ptr<MagickCore::Image, ListDeleter>;
using Exception = std::unique_ptr<MagickCore::ExceptionInfo, ExceptionDeleter>;

Info NewInfo(bool allFrames) {
    Info info(MagickCore::CloneImageInfo(nullptr));
    if (!info) throw std::bad_alloc();
    if (!allFrames) {
        info->scene = 0;
        info->number_scenes = 1;
        MagickCore::CloneString(&info->scenes, "0");
    }
    return info;
}

ProbedSource Check(List list, const Exception& exception, std::uint64_t fileBytes) {
    if (!list) {
        // The library's own exception types, so callers can tell "no coder for this" from damage.
        std::string text = exception->reason ? exception->reason : "the source's header cannot be read";
        if (exception->description) text += std::string(" `") + exception->description + "'";
        if (exception->severity == MagickCore::MissingDelegateError) throw Magick::ErrorMissingDelegate(text);
        if (exception->severity == MagickCore::PolicyError) throw Magick::ErrorPolicy(text);
        throw Magick::ErrorCorruptImage(text);
    }
    ProbedSource probed;
    probed.format = list->magick;
    for (const MagickCore::Image* frame = list.get(); frame; frame = frame->next)
        CheckDeclaredSize(frame->columns, frame->rows, fileBytes);
    return probed;
}

} // namespace

ProbedSource ProbeFile(const std::string& path, std::uint64_t fileBytes, bool allFrames) {
    Info info = NewInfo(allFrames);
    MagickCore::CopyMagickString(info->filename, path.c_str(), MagickPathExtent);
    Exception exception(MagickCore::AcquireExceptionInfo());
    List list(MagickCore::PingImage(info.get(), exception.get()));
    return Check(std::move(list), exception, fileBytes);
}

ProbedSource ProbeBytes(const std::string& bytes, const std::string& format, bool allFrames) {
    Info info = NewInfo(allFrames);
    if (!format.empty()) MagickCore::CopyMagickString(info->magick, format.c_str(), MagickPathExtent);
    Exception exception(MagickCore::AcquireExceptionInfo());
    List list(MagickCore::PingBlob(info.get(), bytes.data(), bytes.size(), exception.get()));
    return Check(std::move(list), exception, bytes.size());
}

} // namespace xol::engine
