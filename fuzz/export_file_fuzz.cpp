// Fuzz target: the export file reader. An input whose first byte is even is a whole export file:
// the footer is read and checked, then every listed record is read and decoded by its tag, as the
// import does. An odd first byte makes the rest one record's archive text (already inflated),
// decoded as footer, group, folder and image, so mutations reach the archive reader directly.
#include "library/export_file.h"
#include "library/records.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

namespace {

template <class T>
void DecodeText(const std::string& text) {
    try {
        T value;
        xol::FromArchiveText(text, value);
    } catch (...) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        DecodeText<xol::FileExportFooter>(bytes);
        DecodeText<xol::XolGroup>(bytes);
        DecodeText<xol::XolFolder>(bytes);
        DecodeText<xol::XolImage>(bytes);
        return 0;
    }
    std::istringstream in(bytes, std::ios::binary);
    xol::ExportFileReader reader(in, bytes.size());
    xol::FileExportFooter footer;
    if (reader.ReadFooter(footer) != xol::FooterState::Read) return 0;
    for (const auto& fragment : footer.fragments.items) {
        const auto blob = reader.ReadBlob(fragment);
        if (!blob) continue;
        if (fragment.tag == xol::kGroupTag) {
            xol::XolGroup group;
            (void)xol::DecodeBlob(*blob, group);
        } else if (fragment.tag == xol::kFolderTag) {
            xol::XolFolder folder;
            (void)xol::DecodeBlob(*blob, folder);
        } else if (fragment.tag == xol::kImageTag) {
            xol::XolImage image;
            (void)xol::DecodeBlob(*blob, image);
        }
    }
    return 0;
}
