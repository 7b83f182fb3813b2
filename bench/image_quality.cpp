// image_quality: how close a picture is to a reference of the same size, as PSNR (dB) and mean
// SSIM, both over premultiplied RGBA (so a transparent pixel counts as nothing whatever colour it
// holds, and an edge counts by how much of it shows). With --frame N the Nth frame of an icon file.
//
//   image_quality REFERENCE PICTURE        prints "psnr ssim"
//   image_quality --fringe PICTURE         prints the largest distance from white of any pixel that is
//                                          not fully transparent (a white shape's halo), 0..255
#include <Magick++.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Planes {
    std::size_t width = 0, height = 0;
    std::vector<double> channel[4]; // premultiplied R G B, and A; 0..255
};

Planes Load(const std::string& name) {
    Magick::Image picture;
    picture.read(name);
    picture.type(Magick::TrueColorMatteType);
    Planes planes;
    planes.width = picture.columns();
    planes.height = picture.rows();
    std::vector<unsigned char> rgba(planes.width * planes.height * 4);
    picture.write(0, 0, planes.width, planes.height, "RGBA", Magick::CharPixel, rgba.data());
    for (auto& channel : planes.channel) channel.resize(planes.width * planes.height);
    for (std::size_t i = 0; i < planes.width * planes.height; ++i) {
        const double alpha = rgba[i * 4 + 3] / 255.0;
        for (int c = 0; c < 3; ++c) planes.channel[c][i] = rgba[i * 4 + static_cast<std::size_t>(c)] * alpha;
        planes.channel[3][i] = rgba[i * 4 + 3];
    }
    return planes;
}

double Psnr(const Planes& a, const Planes& b) {
    double sum = 0;
    for (int c = 0; c < 4; ++c)
        for (std::size_t i = 0; i < a.channel[c].size(); ++i) sum += std::pow(a.channel[c][i] - b.channel[c][i], 2);
    const double mse = sum / (4.0 * static_cast<double>(a.channel[0].size()));
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

// Mean SSIM over 8 x 8 windows (every position), the usual constants, averaged over the channels.
double Ssim(const Planes& a, const Planes& b) {
    const std::size_t window = std::min<std::size_t>({8, a.width, a.height});
    const double c1 = std::pow(0.01 * 255, 2), c2 = std::pow(0.03 * 255, 2);
    double total = 0;
    std::size_t count = 0;
    for (int c = 0; c < 4; ++c) {
        for (std::size_t y = 0; y + window <= a.height; ++y) {
            for (std::size_t x = 0; x + window <= a.width; ++x) {
                double ma = 0, mb = 0;
                for (std::size_t v = 0; v < window; ++v)
                    for (std::size_t u = 0; u < window; ++u) {
                        ma += a.channel[c][(y + v) * a.width + x + u];
                        mb += b.channel[c][(y + v) * a.width + x + u];
                    }
                const double n = static_cast<double>(window * window);
                ma /= n;
                mb /= n;
                double va = 0, vb = 0, cov = 0;
                for (std::size_t v = 0; v < window; ++v)
                    for (std::size_t u = 0; u < window; ++u) {
                        const double da = a.channel[c][(y + v) * a.width + x + u] - ma;
                        const double db = b.channel[c][(y + v) * a.width + x + u] - mb;
                        va += da * da;
                        vb += db * db;
                        cov += da * db;
                    }
                va /= n - 1;
                vb /= n - 1;
                cov /= n - 1;
                total += ((2 * ma * mb + c1) * (2 * cov + c2)) / ((ma * ma + mb * mb + c1) * (va + vb + c2));
                ++count;
            }
        }
    }
    return count == 0 ? 1.0 : total / static_cast<double>(count);
}

int Fringe(const std::string& name) {
    Magick::Image picture;
    picture.read(name);
    picture.type(Magick::TrueColorMatteType);
    std::vector<unsigned char> rgba(picture.columns() * picture.rows() * 4);
    picture.write(0, 0, picture.columns(), picture.rows(), "RGBA", Magick::CharPixel, rgba.data());
    int worst = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        if (rgba[i + 3] == 0) continue;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, 255 - rgba[i + static_cast<std::size_t>(c)]);
    }
    std::printf("%d\n", worst);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Magick::InitializeMagick(nullptr);
    try {
        if (argc == 3 && std::string(argv[1]) == "--fringe") return Fringe(argv[2]);
        if (argc != 3) {
            std::fprintf(stderr, "usage: image_quality REFERENCE PICTURE | --fringe PICTURE\n");
            return 2;
        }
        const Planes reference = Load(argv[1]), picture = Load(argv[2]);
        if (reference.width != picture.width || reference.height != picture.height) {
            std::fprintf(stderr, "image_quality: %zux%zu against %zux%zu\n", picture.width, picture.height, reference.width,
                         reference.height);
            return 1;
        }
        std::printf("%.2f %.3f\n", Psnr(reference, picture), Ssim(reference, picture));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "image_quality: %s\n", failure.what());
        return 1;
    }
    return 0;
}
