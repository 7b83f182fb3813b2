// Entry point of xolImage: request validation and the fixed loader order.
// The loaders and the writer arrive with the engine itself; until then no source decodes.
#include "engine_api/xol_engine.h"

#include <sys/stat.h>


namespace {

std::string PathToNative(const std::u16string& path) {
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        char32_t c = path[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < path.size() && path[i + 1] >= 0xDC00 && path[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (path[i + 1] - 0xDC00);
            ++i;
        }
        if (c < 0x80) out += static_cast<char>(c);
        else if (c < 0x800) { out += static_cast<char>(0xC0 | (c >> 6)); out += static_cast<char>(0x80 | (c & 0x3F)); }
        else if (c < 0x10000) { out += static_cast<char>(0xE0 | (c >> 12)); out += static_cast<char>(0x80 | ((c >> 6) & 0x3F)); out += static_cast<char>(0x80 | (c & 0x3F)); }
        else { out += static_cast<char>(0xF0 | (c >> 18)); out += static_cast<char>(0x80 | ((c >> 12) & 0x3F)); out += static_cast<char>(0x80 | ((c >> 6) & 0x3F)); out += static_cast<char>(0x80 | (c & 0x3F)); }
    }
    return out;
}

} // namespace

extern "C" bool ProcessXol(EngineSource** sourceHandle, EngineOutput** outputHandle) {
    if (!sourceHandle || !*sourceHandle || !outputHandle || !*outputHandle) return false;
    try {
        EngineSource& source = **sourceHandle;
        EngineOutput& output = **outputHandle;
        if (!source.path.empty()) {
            struct stat info {};
            if (::stat(PathToNative(source.path).c_str(), &info) != 0) {
                output.status = 2;
                output.message = u"fileNotFound";
                return false;
            }
        } else if (source.data.empty()) {
            output.status = 2;
            output.message = u"noSourceFound";
            return false;
        }
        output.status = 2;
        output.message = u"anErrorOccurred";
        return output.sourceWidth > 0 && output.sourceHeight > 0;
    } catch (...) {
        return false;
    }
}

extern "C" std::uint32_t Plus(const std::uint32_t* a, const std::uint32_t* b) {
    return (a ? *a : 0u) + (b ? *b : 0u);
}

extern "C" std::u16string* String(std::u16string* text) {
    if (text) *text = u"\u2665 XOL\u2022IMAGE \u2665";
    return text;
}
