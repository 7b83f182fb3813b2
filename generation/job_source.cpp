/*
 * Opens a job's source once through the prepared engine calls and sends each output write down one
 * of three paths: a stored open failure, the prepared handle, or a plain engine call per output.
 */
#include "generation/job_source.h"

#include "core/path_text.h"
#include "generation/generation_task.h"

namespace xol {

JobSource::JobSource(std::u16string path, EngineCall engine, const PreparedEngine& prepared)
    : path_(std::move(path)), engine_(engine), prepared_(prepared) {}

JobSource::~JobSource() {
    // The handle is closed only when opening succeeded and a close call exists.
    if (handle_ && prepared_.close) prepared_.close(handle_);
}

std::shared_ptr<JobSource> JobSource::Open(const std::filesystem::path& path, const EngineOutput& first, EngineCall engine,
                                           const PreparedEngine& prepared) {
    std::shared_ptr<JobSource> source(new JobSource(PathText(path), engine, prepared));
    // Without all three prepared calls, the source has neither a handle nor a failure, so every
    // Write falls through to the plain engine call.
    if (!prepared.open || !prepared.process || !prepared.close) return source;
    EngineSource request;
    request.path = source->path_;
    // The open call works on a copy, so the caller's `first` record is never changed.
    EngineOutput outcome = first;
    EngineSource* requestHandle = &request;
    EngineOutput* outcomeHandle = &outcome;
    source->handle_ = prepared.open(&requestHandle, &outcomeHandle);
    // An empty engine message becomes the key "anErrorOccurred", so a failed open always carries a
    // reason.
    if (!source->handle_) source->openFailure_ = outcome.message.empty() ? std::u16string(u"anErrorOccurred") : outcome.message;
    return source;
}

OutputResult JobSource::Write(EngineOutput& output) const {
    if (openFailure_) {
        // Status 2 and zero output sizes make ResultOf report a failure carrying the stored
        // message.
        output.status = 2;
        output.sourceWidth = output.sourceHeight = 0;
        output.outputWidth = output.outputHeight = 0;
        output.message = *openFailure_;
        return ResultOf(output);
    }
    if (handle_) {
        EngineOutput* outputHandle = &output;
        (void)prepared_.process(handle_, &outputHandle);
        return ResultOf(output);
    }
    EngineSource source;
    source.path = path_;
    return CallEngine(engine_, source, output);
}

} // namespace xol
