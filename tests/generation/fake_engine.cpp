/*
 * Answers engine calls as the real engine would, without writing any file, and records each
 * request for later checks. Call copies the output record and the source into shared lists under
 * one mutex. It also counts calls whose output file's parent folder does not exist yet. Then it
 * checks the source: a path must exist, or else in-memory data needs bytes and a nonzero size.
 * Reset clears all of this shared state between tests, and the accessors return copies taken under
 * the lock.
 */
#include "fake_engine.h"

#include "core/text.h"

#include <filesystem>

namespace gentest {

namespace {
std::mutex mutex;
std::vector<EngineOutput> requests;
std::vector<EngineSource> sources;
// Counts calls, not distinct folders, so two outputs into one missing folder count twice.
int withoutFolder = 0;
} // namespace

bool FakeEngine::Call(EngineSource** sourceHandle, EngineOutput** outputHandle) {
    EngineSource& source = **sourceHandle;
    EngineOutput& output = **outputHandle;
    {
        std::lock_guard lock(mutex);
        // Recorded before the source check, so calls that fail are listed too.
        requests.push_back(output);
        sources.push_back(source);
        if (!output.outPath.empty() &&
            !std::filesystem::is_directory(std::filesystem::path(xol::ToUtf8(output.outPath)).parent_path()))
            ++withoutFolder;
    }
    if (!source.path.empty()) {
        if (!std::filesystem::exists(xol::ToUtf8(source.path))) {
            output.status = 2;
            output.message = u"fileNotFound";
            return false;
        }
    } else if (source.data.empty() || source.dataSize == 0) {
        output.status = 2;
        output.message = u"noSourceFound";
        return false;
    }
    output.sourceWidth = 100;
    output.sourceHeight = 50;
    // With fit mode 2 and a 256×256 target, the output is 256×256; in any other mode it stays at
    // the fixed 100×50 source size.
    output.outputWidth = output.fitMode == 2 ? output.targetWidth : 100;
    output.outputHeight = output.fitMode == 2 ? output.targetHeight : 50;
    output.status = 0;
    if (output.outPath.find(u"unwritable") != std::u16string::npos) {
        // As the real writer: the fitted size is recorded, then the encoder fails.
        output.status = 2;
        output.message = u"anErrorOccurred";
        // Returns true even though status is 2: the call ran, but the file was not written.
        return true;
    }
    if (output.toMemory) {
        // A target width of 64 gives "PNG64", so outDataSize is 5.
        output.outData = "PNG" + std::to_string(output.targetWidth);
        output.outDataSize = static_cast<std::uint32_t>(output.outData.size());
    }
    return true;
}

void FakeEngine::Reset() {
    std::lock_guard lock(mutex);
    requests.clear();
    sources.clear();
    withoutFolder = 0;
}

int FakeEngine::CallsWithoutFolder() {
    std::lock_guard lock(mutex);
    return withoutFolder;
}

std::vector<EngineOutput> FakeEngine::Requests() {
    std::lock_guard lock(mutex);
    return requests;
}

std::vector<EngineSource> FakeEngine::Sources() {
    std::lock_guard lock(mutex);
    return sources;
}

} // namespace gentest
