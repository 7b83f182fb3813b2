/*
 * Builds the paths, file names and engine requests of the test set: one folder per image format
 * below the desktop, one file per size and crop choice, and an EngineOutput that writes that file
 * to disk instead of returning it in memory.
 */
#include "test_set.h"

#include "core/path_text.h"
#include "core/text.h"
#include "generation/engine_format.h"
#include "generation/generation_item.h"

namespace xol {

std::filesystem::path TestSetFolder(const std::filesystem::path& desktop, std::uint8_t imageFormat) {
    std::u16string extension(ExtensionForImageFormat(imageFormat));
    // Only ASCII a to z are raised, so "png" becomes "PNG" and any other unit passes unchanged.
    for (auto& c : extension)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return desktop / ToUtf8(kTestSetFolderName) / ToUtf8(extension);
}

std::u16string TestSetFileName(TestSetSize size, bool crop, std::uint8_t imageFormat) {
    std::string stem = std::to_string(size.first) + "-" + std::to_string(size.second);
    // The stem holds only digits and a hyphen, so widening each byte to one UTF-16 unit is exact:
    // {512, 1024} cropped gives "512-1024_Inside.{ext}".
    std::u16string name(stem.begin(), stem.end());
    if (crop) name += u"_Inside";
    name += u'.';
    name += ExtensionForImageFormat(imageFormat);
    return name;
}

EngineOutput TestSetOutput(TestSetSize size, bool crop, std::uint8_t imageFormat, const std::filesystem::path& path) {
    EngineOutput output;
    output.format = EngineFormatFor(imageFormat);
    output.targetWidth = size.first;
    output.targetHeight = size.second;
    output.fitMode = 2;
    output.toMemory = false;
    output.asBase64 = false;
    output.cropToFit = crop;
    output.outPath = PathText(path);
    return output;
}

} // namespace xol
