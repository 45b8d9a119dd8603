/*
 * Renders an SVG file into an ArtImage: librsvg loads it and reports its size in pixels at 96 dpi,
 * that size times the scale is rounded up to whole pixels, and the document is drawn to fill a
 * cairo ARGB32 surface of that size. The surface's premultiplied pixels are then turned into
 * straight RGBA. The handle, surface and context are held by unique_ptr with custom deleters, so
 * every throw releases them.
 */
#include "tools/kolart/SvgRenderer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <memory>

#include "engine/core/base/Exception.h"

namespace kol::impl {
namespace {

// Deleters that let unique_ptr free the librsvg and cairo objects on every exit, a throw included.
struct GObjectRelease {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextRelease {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};

// Takes over the GError: its message is copied before the error is freed, and a null error gives a
// generic reason.
[[noreturn]] void ThrowSvgError(const std::string& path, GError* error) {
    const std::string reason = error != nullptr ? error->message : "unknown error";
    if (error != nullptr) {
        g_error_free(error);
    }
    throw Exception("Cannot render the recipe " + path + ": " + reason + ".");
}

// Cairo keeps premultiplied 0xAARRGGBB words; the tool keeps straight RGBA bytes.
ArtImage FromCairoSurface(cairo_surface_t* surface, int32_t width, int32_t height) {
    // Makes sure all drawing has reached the surface's memory before it is read.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    ArtImage image(width, height);
    for (int32_t y = 0; y < height; ++y) {
        // Rows are found through cairo's stride, which can be larger than the width times 4.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t word = row[x];
            // In an ARGB32 word alpha is the top byte, then red, green and blue.
            const uint32_t alpha = word >> 24;
            uint8_t* to = image.Pixel(x, y);
            // Fully transparent pixels are left as the new image has them, which also avoids
            // dividing by zero.
            if (alpha == 0) {
                continue;
            }
            for (int channel = 0; channel < 3; ++channel) {
                // Channel 0 takes bits 16 to 23 (red), 1 takes bits 8 to 15 (green), 2 takes bits
                // 0 to 7 (blue).
                const uint32_t premultiplied = (word >> (16 - 8 * channel)) & 0xFF;
                // Undoes the premultiplication with rounding: premultiplied 64 at alpha 128 gives
                // (16320 + 64) / 128 = 128.
                to[channel] = static_cast<uint8_t>((premultiplied * 255 + alpha / 2) / alpha);
            }
            to[3] = static_cast<uint8_t>(alpha);
        }
    }
    return image;
}

}  // namespace

ArtImage RenderSvg(const std::string& path, double scale) {
    GError* error = nullptr;
    const std::unique_ptr<RsvgHandle, GObjectRelease> handle(rsvg_handle_new_from_file(path.c_str(), &error));
    if (!handle) {
        ThrowSvgError(path, error);
    }
    // A fixed 96 dpi makes physical units in the file convert to the same pixel count on every
    // machine.
    rsvg_handle_set_dpi(handle.get(), 96.0);
    double width = 0.0;
    double height = 0.0;
    // Fails for a document whose size cannot be given in pixels, and for a zero or negative size.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height) || width <= 0.0 ||
        height <= 0.0) {
        throw Exception("The recipe " + path + " gives no width and height in pixels.");
    }
    // The small subtraction keeps float noise from adding a pixel: 100 times 1.5 computed as
    // 150.0000001 still gives 150, not 151.
    const auto pixelWidth = static_cast<int32_t>(std::ceil(width * scale - 1e-6));
    const auto pixelHeight = static_cast<int32_t>(std::ceil(height * scale - 1e-6));
    const std::unique_ptr<cairo_surface_t, SurfaceRelease> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight));
    const std::unique_ptr<cairo_t, ContextRelease> context(cairo_create(surface.get()));
    // The viewport is the scaled size, so the document is drawn scaled up to fill it rather than
    // at its own size.
    const RsvgRectangle viewport{0.0, 0.0, width * scale, height * scale};
    if (!rsvg_handle_render_document(handle.get(), context.get(), &viewport, &error)) {
        ThrowSvgError(path, error);
    }
    return FromCairoSurface(surface.get(), pixelWidth, pixelHeight);
}

}  // namespace kol::impl
