/*
 * Converts an ICC-tagged picture to sRGB unless its profile already matches lcms2's built-in sRGB
 * by primaries and tone curves. ConvertToSrgb reads the picture's ICC blob and opens it with
 * lcms2. It then either leaves the picture alone or hands the image library serialised sRGB bytes,
 * so the library converts the pixels. lcms2's sRGB is built once in a static for the comparison
 * and serialised once for the assignment. lcms2's global error log is silenced once before any
 * profile is opened.
 */
#include "colour_profile.h"

#include <lcms2.h>

#include <cmath>
#include <memory>
#include <mutex>

namespace xol::engine {
namespace {

struct ProfileDeleter {
    void operator()(void* profile) const noexcept { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileDeleter>;

// lcms2's own sRGB, serialised once.
const std::string& SrgbProfileBytes() {
    // The profile is serialised in two passes, with a null buffer first to learn the length. Any
    // failure leaves the string empty, which ConvertToSrgb reports as a warning.
    static const std::string bytes = [] {
        Profile srgb(cmsCreate_sRGBProfile());
        cmsUInt32Number size = 0;
        if (!srgb || !cmsSaveProfileToMem(srgb.get(), nullptr, &size) || size == 0) return std::string();
        std::string out(size, '\0');
        if (!cmsSaveProfileToMem(srgb.get(), out.data(), &size)) return std::string();
        out.resize(size);
        return out;
    }();
    return bytes;
}

bool Near(const cmsCIEXYZ* a, const cmsCIEXYZ* b) {
    constexpr double kTolerance = 0.002;
    return a && b && std::fabs(a->X - b->X) < kTolerance && std::fabs(a->Y - b->Y) < kTolerance && std::fabs(a->Z - b->Z) < kTolerance;
}

bool NearCurve(const cmsToneCurve* a, const cmsToneCurve* b) {
    if (!a || !b) return false;
    // The curves are compared at four input levels, and a gap above 0.003 at any of them counts as
    // a different curve.
    for (const float x : {0.02f, 0.2f, 0.5f, 0.8f})
        if (std::fabs(cmsEvalToneCurveFloat(a, x) - cmsEvalToneCurveFloat(b, x)) > 0.003f) return false;
    return true;
}

// An RGB matrix-shaper profile with the sRGB primaries and tone curves (whatever its name says).
bool IsSrgb(cmsHPROFILE profile) {
    static Profile reference(cmsCreate_sRGBProfile());
    // Only RGB matrix-shaper profiles are compared, since the colorant and tone-curve tags read
    // below belong to them. A missing tag makes Near or NearCurve return false.
    if (cmsGetColorSpace(profile) != cmsSigRgbData || !cmsIsMatrixShaper(profile)) return false;
    for (const cmsTagSignature tag : {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag})
        if (!Near(static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, tag)), static_cast<const cmsCIEXYZ*>(cmsReadTag(reference.get(), tag))))
            return false;
    for (const cmsTagSignature tag : {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag})
        if (!NearCurve(static_cast<const cmsToneCurve*>(cmsReadTag(profile, tag)),
                       static_cast<const cmsToneCurve*>(cmsReadTag(reference.get(), tag))))
            return false;
    return true;
}

// lcms2 reports problems through a process-wide handler; the engine looks at return values only.
void SilenceLcms() {
    static std::once_flag once;
    std::call_once(once, [] { cmsSetLogErrorHandler([](cmsContext, cmsUInt32Number, const char*) {}); });
}

} // namespace

std::string ConvertToSrgb(Magick::Image& picture) {
    const Magick::Blob icc = picture.profile("ICC");
    if (icc.length() == 0) return {};
    SilenceLcms();
    Profile profile(cmsOpenProfileFromMem(icc.data(), static_cast<cmsUInt32Number>(icc.length())));
    if (!profile) return "the source's colour profile cannot be read; its colours are used unconverted";
    // A profile that matches sRGB stays attached and the pixels are left untouched.
    if (IsSrgb(profile.get())) return {};
    const std::string& srgb = SrgbProfileBytes();
    if (srgb.empty()) return "no sRGB profile could be built; the source's colours are used unconverted";
    try {
        // Setting the sRGB profile over the existing one is what makes the image library convert
        // the pixels. A library exception here becomes the returned warning instead of
        // propagating.
        picture.profile("ICC", Magick::Blob(srgb.data(), srgb.size()));
    } catch (const Magick::Exception& failure) {
        return std::string("the source's colour profile cannot be applied (") + failure.what() + "); its colours are used unconverted";
    }
    return {};
}

} // namespace xol::engine
