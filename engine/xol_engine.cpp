// Entry point of xolImage: the C exports. Nothing is thrown across this boundary.
#include "engine_api/xol_engine.h"

#include "prepared_source.h"

// The exported handle is the engine's prepared source.
struct EnginePreparedSource {
    std::unique_ptr<xol::engine::PreparedSource> source;
};

// Returns false both for a null handle at either pointer level and for anything thrown.
extern "C" bool ProcessXol(EngineSource** sourceHandle, EngineOutput** outputHandle) {
    if (!sourceHandle || !*sourceHandle || !outputHandle || !*outputHandle) return false;
    try {
        return xol::engine::ProcessSingle(**sourceHandle, **outputHandle);
    } catch (...) {
        return false;
    }
}

// Returns null for a null argument, a failed open or an exception. Only the exception path marks
// the output failed (status 2) and sets a default message when none is there.
extern "C" EnginePreparedSource* OpenXol(EngineSource** sourceHandle, EngineOutput** outputHandle) {
    if (!sourceHandle || !*sourceHandle || !outputHandle || !*outputHandle) return nullptr;
    try {
        auto prepared = xol::engine::PreparedSource::Open(**sourceHandle, **outputHandle);
        if (!prepared) return nullptr;
        auto handle = std::make_unique<EnginePreparedSource>();
        handle->source = std::move(prepared);
        return handle.release(); // owned by the caller until CloseXol
    } catch (...) {
        (*outputHandle)->status = 2;
        if ((*outputHandle)->message.empty()) (*outputHandle)->message = u"anErrorOccurred";
        return nullptr;
    }
}

extern "C" bool ProcessPreparedXol(EnginePreparedSource* prepared, EngineOutput** outputHandle) {
    if (!prepared || !prepared->source || !outputHandle || !*outputHandle) return false;
    try {
        EnginePreparedSource* small = (*outputHandle)->smallFrames;
        // The output's smallFrames handle goes to Process as a second source, unless it is null or
        // is this same handle.
        return prepared->source->Process(**outputHandle, small && small != prepared ? small->source.get() : nullptr);
    } catch (...) {
        return false;
    }
}

extern "C" void CloseXol(EnginePreparedSource* prepared) {
    // The unique_ptr deletes the handle and its source on return; null does nothing.
    std::unique_ptr<EnginePreparedSource> owned(prepared);
}
extern "C" std::uint32_t Plus(const std::uint32_t* a, const std::uint32_t* b) {
    // Null pointers count as zero, and the unsigned sum wraps: 4294967295 + 1 gives 0.
    return (a ? *a : 0u) + (b ? *b : 0u);
}

// Fills a non-null string with a fixed banner and returns the same pointer; a throwing assignment
// is swallowed.
extern "C" std::u16string* String(std::u16string* text) {
    try {
        if (text) *text = u"\u2665 XOL\u2022IMAGE \u2665";
    } catch (...) {
    }
    return text;
}
