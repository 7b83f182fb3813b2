/*
 * Helpers for one engine call's result record: ClearResults resets the result fields and sets
 * status 2 before a call fills them, FailureText turns a caught exception into message text, and
 * ExplainFileTypeIcon stores why a file-type icon replaced the picture.
 */
#include "call_outcome.h"

#include "text_path.h"

#include <Magick++.h>

namespace xol::engine {

void ClearResults(EngineOutput& output) {
    output.status = 2;
    output.sourceWidth = output.sourceHeight = 0;
    output.outputWidth = output.outputHeight = 0;
    output.outData.clear();
    output.outDataSize = 0;
    output.sourceKind = static_cast<std::uint8_t>(EngineSourceKind::None);
    output.warning.clear();
    output.blank = static_cast<std::uint8_t>(EngineBlank::None);
}

// The image library puts the program's name in front of its texts ("xolDudi: corrupt image …").
std::string FailureText(const std::exception& failure) {
    std::string text = failure.what();
    if (dynamic_cast<const Magick::Exception*>(&failure)) {
        const char* client = MagickCore::GetClientName();
        const std::string prefix = std::string(client ? client : "") + ": ";
        // The size check stops a missing client name, whose prefix would be only ": ", from
        // stripping texts that merely begin with a colon.
        if (prefix.size() > 2 && text.starts_with(prefix)) text.erase(0, prefix.size());
    }
    return text.empty() ? std::string("unknown failure") : text;
}

void ExplainFileTypeIcon(EngineOutput& output, const std::string& pictureFault) {
    if (output.status == 0 && output.sourceKind == static_cast<std::uint8_t>(EngineSourceKind::FileTypeIcon) &&
        !pictureFault.empty())
        output.message = TextToUtf16(pictureFault);
}

} // namespace xol::engine
