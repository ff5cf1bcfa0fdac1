/*
 * Keeps RGBA8 pictures in CPU memory and turns them into device textures on demand. The
 * constructors, Load and Reset fill the pixels and desc, and the setters note changes in the dirty
 * flag. Upload compares that flag, the device generation and the render settings with what was
 * last sent, and builds a new device texture only when one of them differs. Since the pixels stay
 * in memory after an upload, a texture can be rebuilt for another device or setting. Attachments
 * bypass all this: they carry a device id and no pixels.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"

namespace qv {
namespace {

// Halves a picture `levels` times with a 2 × 2 box filter (the master texture limit).
std::vector<std::uint8_t> Downscale(const std::vector<std::uint8_t>& src, int& w, int& h, int levels) {
    std::vector<std::uint8_t> cur = src;
    // Stops early at 1 × 1, and a side that reaches 1 stays there while the other shrinks: 8 × 2
    // goes to 4 × 1, then 2 × 1.
    for (int l = 0; l < levels && (w > 1 || h > 1); ++l) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        std::vector<std::uint8_t> next(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh) * 4);
        for (int y = 0; y < nh; ++y) {
            for (int x = 0; x < nw; ++x) {
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < 2; ++dy) {
                        for (int dx = 0; dx < 2; ++dx) {
                            // The clamp matters when a side is 1 pixel: both samples then read the
                            // same pixel, so four values are still summed and the division by 4
                            // holds.
                            const int sx = std::min(w - 1, x * 2 + dx), sy = std::min(h - 1, y * 2 + dy);
                            sum += cur[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(w) +
                                        static_cast<std::size_t>(sx)) *
                                           4 +
                                       static_cast<std::size_t>(c)];
                        }
                    }
                    // Adding 2 rounds to nearest: a sum of 6 gives 2, not 1. The largest sum,
                    // 1020, gives 255 and still fits a byte.
                    next[(static_cast<std::size_t>(y) * static_cast<std::size_t>(nw) +
                          static_cast<std::size_t>(x)) *
                             4 +
                         static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((sum + 2) / 4);
                }
            }
        }
        cur = std::move(next);
        w = nw;
        h = nh;
    }
    return cur;
}

}  // namespace

Texture::Texture(int w, int h, std::vector<std::uint8_t> rgba, std::string n)
    : name(std::move(n)), width(std::max(1, w)), height(std::max(1, h)), pixels(std::move(rgba)) {
    const std::size_t want = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    // The sign checks are needed besides the size: 0 × 5 is raised to 1 × 5, so 20 bytes would
    // match although the request was invalid.
    if (pixels.size() != want || w <= 0 || h <= 0) {
        Log::Warning("Texture '" + name + "': " + std::to_string(pixels.size()) + " bytes do not make " +
                     std::to_string(w) + "x" + std::to_string(h) + " RGBA pixels; shown as magenta");
        pixels.assign(want, 0);
        for (std::size_t i = 0; i < want; i += 4) {
            pixels[i] = 255;
            pixels[i + 2] = 255;
            pixels[i + 3] = 255;
        }
    }
    desc.width = width;
    desc.height = height;
}

Texture::Texture(int w, int h, std::string n, GpuId id, std::uint64_t generation)
    : name(std::move(n)),
      width(w),
      height(h),
      attachment(true),
      gpu(id),
      gpuGeneration(generation),
      dirty(false) {
    desc.width = w;
    desc.height = h;
    desc.wrap = TextureWrap::Clamp;
}

// An id has meaning only on the device generation that issued it, so after a device change it is
// dropped without a call. Attachments belong to their RenderTexture and are not destroyed here.
Texture::~Texture() {
    RenderDevice* device = RenderDevice::Current();
    if (!attachment && gpu != 0 && device && device->Generation() == gpuGeneration) {
        device->DestroyTexture(gpu);
    }
}

std::shared_ptr<Texture> Texture::Load(std::string_view resourcePath) {
    auto path = Resources::Resolve(resourcePath, {".png", ".jpg", ".jpeg"});
    if (!path) {
        if (Resources::IsSafeName(resourcePath)) {
            Log::Warning("Texture '" + std::string(resourcePath) + "' not found");
        }
        return nullptr;
    }
    auto bytes = Resources::ReadFile(*path);
    if (!bytes || bytes->empty()) {
        Log::Warning("Texture '" + std::string(resourcePath) + "' could not be read");
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    // The last argument makes stb_image deliver four channels whatever the file holds, so the size
    // below is w * h * 4 even for grey or RGB pictures.
    stbi_uc* data =
        stbi_load_from_memory(bytes->data(), static_cast<int>(bytes->size()), &w, &h, &channels, 4);
    if (!data) {
        Log::Warning("Texture '" + std::string(resourcePath) + "' is not a picture we can decode (" +
                     stbi_failure_reason() + ")");
        return nullptr;
    }
    std::vector<std::uint8_t> px(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    auto tex = std::make_shared<Texture>(w, h, std::move(px), std::string(resourcePath));
    tex->SetMipmaps(true);
    tex->SetFilter(TextureFilter::Trilinear);
    tex->SetAnisotropy(4.0f);
    return tex;
}

const std::shared_ptr<Texture>& Texture::White() {
    // Built on the first call and shared by every caller; no device is needed until someone
    // uploads it.
    static const std::shared_ptr<Texture> white =
        std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255}, "White");
    return white;
}

const std::shared_ptr<Texture>& Texture::SoftDot() {
    static const std::shared_ptr<Texture> dot = [] {
        constexpr int n = 32;
        std::vector<std::uint8_t> px(n * n * 4);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // Samples at pixel centres, mapped to -1..1, keep the dot symmetric: x = 0 gives
                // -0.96875 and x = 31 gives 0.96875.
                const float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
                const float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
                const float r = std::sqrt(dx * dx + dy * dy);
                const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
                const std::size_t i = (static_cast<std::size_t>(y) * n + static_cast<std::size_t>(x)) * 4;
                // Colour stays white even where alpha is 0, so filtering does not blend a dark rim
                // into the edge.
                px[i] = px[i + 1] = px[i + 2] = 255;
                // A smoothstep of the distance to the rim: a = 0.5 gives 127.5, stored as 128.
                // Corners lie beyond radius 1, where a is clamped to 0.
                px[i + 3] = static_cast<std::uint8_t>(std::lround(255.0f * a * a * (3.0f - 2.0f * a)));
            }
        }
        auto t = std::make_shared<Texture>(n, n, std::move(px), "SoftDot");
        t->SetWrap(TextureWrap::Clamp);
        return t;
    }();
    return dot;
}

void Texture::SetFilter(TextureFilter f) {
    // Or-ing keeps an earlier change pending, and setting the same value again causes no upload.
    dirty |= desc.filter != f;
    desc.filter = f;
}
void Texture::SetWrap(TextureWrap w) {
    dirty |= desc.wrap != w;
    desc.wrap = w;
}
void Texture::SetMipmaps(bool on) {
    dirty |= desc.mipmaps != on;
    desc.mipmaps = on;
}
void Texture::SetAnisotropy(float level) {
    dirty |= anisotropyWanted != level;
    anisotropyWanted = std::max(1.0f, level);
}

bool Texture::Reset(int w, int h, std::vector<std::uint8_t> rgba) {
    // All checks come before the first assignment, so a refusal leaves the old picture intact.
    if (attachment || w <= 0 || h <= 0 ||
        rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
        Log::Warning("Texture '" + name + "': cannot take " + std::to_string(rgba.size()) + " bytes as " +
                     std::to_string(w) + "x" + std::to_string(h) + " RGBA pixels; unchanged");
        return false;
    }
    width = w;
    height = h;
    desc.width = w;
    desc.height = h;
    pixels = std::move(rgba);
    dirty = true;
    return true;
}

GpuId Texture::Upload(RenderDevice& device) {
    if (attachment) {
        return gpuGeneration == device.Generation() ? gpu : 0;
    }
    const int limit = fullResolution ? 0 : RenderSettings::MasterTextureLimit();
    const bool aniso = RenderSettings::AnisotropicFiltering() && anisotropyWanted > 1.0f;
    // The settings are compared on each call, so a changed option takes effect at the next use
    // without anyone marking the texture dirty.
    if (gpu != 0 && gpuGeneration == device.Generation() && !dirty && uploadedLimit == limit &&
        uploadedAniso == aniso) {
        return gpu;
    }
    if (gpu != 0 && gpuGeneration == device.Generation()) {
        device.DestroyTexture(gpu);
    }
    // Downscale overwrites these copies; width and height must keep the full size.
    int w = width, h = height;
    // The picture is stored top row first; the device wants the bottom row first.
    std::vector<std::uint8_t> src = limit > 0 ? Downscale(pixels, w, h, limit) : pixels;
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    std::vector<std::uint8_t> flipped(src.size());
    for (int y = 0; y < h; ++y) {
        std::memcpy(flipped.data() + static_cast<std::size_t>(y) * row,
                    src.data() + static_cast<std::size_t>(h - 1 - y) * row, row);
    }
    // The reduced size and the effective anisotropy go into a copy, so desc still describes the
    // full picture for later uploads.
    TextureDesc d = desc;
    d.width = w;
    d.height = h;
    d.anisotropy = aniso ? anisotropyWanted : 1.0f;
    gpu = device.CreateTexture(d, flipped.data());
    // Records what this upload was made with, for the early return above. If the device gave back
    // 0, that test fails and the next call tries again.
    gpuGeneration = device.Generation();
    uploadedLimit = limit;
    uploadedAniso = aniso;
    dirty = false;
    return gpu;
}

}  // namespace qv
