// Colour management before the writer strips the profiles: a picture tagged with an ICC profile
// other than sRGB (wide gamut, CMYK, grey) is converted to sRGB through lcms2, by way of the image
// library's profile transform. Untagged pictures and sRGB pictures are left as they are.
#pragma once

#include <Magick++.h>

#include <string>

namespace xol::engine {

// Converts the picture to sRGB when its ICC profile says otherwise. Returns a warning for the
// caller's log when the profile cannot be read or applied (the picture is then used as it is);
// empty otherwise.
[[nodiscard]] std::string ConvertToSrgb(Magick::Image& picture);

} // namespace xol::engine
