/*
 * Provides the D3DX helpers on top of this device. It covers error text, matrix builders for row
 * vectors, adjustment of texture requests to the device caps, and loading a surface from memory
 * with the format helpers. A shader assembler is also present; it always fails. The matrix
 * functions write into out and return it, so calls can be nested.
 */
#include "host/d3d8/D3DX.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/d3d8/Formats.h"

namespace host::d3d8 {

namespace {

const char* DescribeResult(HRESULT result) {
    switch (result) {
        case D3D_OK:
            return "No error";
        case E_FAIL:
            return "Unspecified error";
        case E_OUTOFMEMORY:
            return "Out of memory";
        case D3DERR_WRONGTEXTUREFORMAT:
            return "Wrong texture format";
        case D3DERR_OUTOFVIDEOMEMORY:
            return "Out of video memory";
        case D3DERR_NOTFOUND:
            return "Not found";
        case D3DERR_DEVICELOST:
            return "Device lost";
        case D3DERR_DEVICENOTRESET:
            return "Device not reset";
        case D3DERR_NOTAVAILABLE:
            return "Not available";
        case D3DERR_INVALIDCALL:
            return "Invalid call";
        case D3DXERR_INVALIDDATA:
            return "Invalid data";
        default:
            return "Unknown error";
    }
}

// Rounds up to a power of two: 300 gives 512, 256 stays 256, and 0 gives 1.
UINT NextPowerOfTwo(UINT value) {
    UINT power = 1;
    while (power < value) {
        power <<= 1;
    }
    return power;
}

// Counts levels down to 1x1, halving each side but never below 1. For example, 256x64 gives
// 256x64, 128x32, 64x16, 32x8, 16x4, 8x2, 4x1, 2x1, 1x1, which is 9 levels.
UINT ChainLength(UINT width, UINT height) {
    UINT levels = 1;
    while (width > 1 || height > 1) {
        width = std::max<UINT>(1, width / 2);
        height = std::max<UINT>(1, height / 2);
        ++levels;
    }
    return levels;
}

}  // namespace

HRESULT D3DXGetErrorStringW(HRESULT result, char16_t* buffer, UINT size) {
    if (buffer == nullptr || size == 0) {
        return D3DERR_INVALIDCALL;
    }
    const char* text = DescribeResult(result);
    UINT i = 0;
    // Each byte is widened to one UTF-16 unit. The copy stops at size - 1, so the terminator
    // always fits; size 1 yields an empty string.
    for (; text[i] != '\0' && i + 1 < size; ++i) {
        buffer[i] = static_cast<char16_t>(text[i]);
    }
    buffer[i] = u'\0';
    return D3D_OK;
}

D3DMATRIX* D3DXMatrixIdentity(D3DMATRIX* out) {
    *out = {};
    for (int i = 0; i < 4; ++i) {
        out->m[i][i] = 1;
    }
    return out;
}

D3DMATRIX* D3DXMatrixOrthoOffCenterLH(D3DMATRIX* out, float left, float right, float bottom, float top,
                                      float nearZ, float farZ) {
    D3DXMatrixIdentity(out);
    // With left 0 and right 640, m00 = 1/320 and m30 = 640 / -640 = -1, so x 0 maps to -1 and x
    // 640 maps to 1. With top 0 and bottom 480, m11 = -1/240 and m31 = 1, so y 0 maps to 1 and y
    // 480 maps to -1.
    out->m[0][0] = 2 / (right - left);
    out->m[1][1] = 2 / (top - bottom);
    out->m[2][2] = 1 / (farZ - nearZ);
    out->m[3][0] = (left + right) / (left - right);
    out->m[3][1] = (top + bottom) / (bottom - top);
    // With near 0 and far 1, m22 = 1 and m32 = 0, so z is kept as it is.
    out->m[3][2] = nearZ / (nearZ - farZ);
    return out;
}

D3DMATRIX* D3DXMatrixTranslation(D3DMATRIX* out, float x, float y, float z) {
    D3DXMatrixIdentity(out);
    out->m[3][0] = x;
    out->m[3][1] = y;
    out->m[3][2] = z;
    return out;
}

D3DMATRIX* D3DXMatrixScaling(D3DMATRIX* out, float x, float y, float z) {
    D3DXMatrixIdentity(out);
    out->m[0][0] = x;
    out->m[1][1] = y;
    out->m[2][2] = z;
    return out;
}

D3DMATRIX* D3DXMatrixRotationZ(D3DMATRIX* out, float angle) {
    D3DXMatrixIdentity(out);
    const float sine = std::sin(angle);
    const float cosine = std::cos(angle);
    // At an angle of pi/2, the row vector (1,0,0) times this matrix gives (0,1,0).
    out->m[0][0] = cosine;
    out->m[0][1] = sine;
    out->m[1][0] = -sine;
    out->m[1][1] = cosine;
    return out;
}

D3DMATRIX* D3DXMatrixMultiply(D3DMATRIX* out, const D3DMATRIX* a, const D3DMATRIX* b) {
    // The product is built in a local copy, so out may be the same matrix as a or b.
    D3DMATRIX product;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += a->m[row][k] * b->m[k][column];
            }
            product.m[row][column] = sum;
        }
    }
    *out = product;
    return out;
}

HRESULT D3DXCheckTextureRequirements(IDirect3DDevice8* device, UINT* width, UINT* height, UINT* levels,
                                     DWORD /*usage*/, D3DFORMAT* format, D3DPOOL /*pool*/) {
    D3DCAPS8 caps;
    if (device == nullptr || device->GetDeviceCaps(&caps) != D3D_OK) {
        return D3DERR_INVALIDCALL;
    }
    auto requested = [](const UINT* value) {
        // A missing size, 0 or D3DX_DEFAULT becomes 256.
        return value == nullptr || *value == 0 || *value == D3DX_DEFAULT ? 256u : *value;
    };
    UINT w = requested(width);
    UINT h = requested(height);
    D3DFORMAT f = format != nullptr ? *format : D3DFMT_A8R8G8B8;
    if (!IsSurfaceFormat(f)) {
        f = D3DFMT_A8R8G8B8;
    }
    // Power-of-two rounding happens before DXT rounding. For example, 300 becomes 512 under POW2;
    // without POW2, a DXT width of 30 becomes 32.
    if ((caps.TextureCaps & D3DPTEXTURECAPS_POW2) != 0) {
        w = NextPowerOfTwo(w);
        h = NextPowerOfTwo(h);
    }
    if (IsDXTFormat(f)) {
        w = (w + 3) / 4 * 4;
        h = (h + 3) / 4 * 4;
    }
    // The clamp to the device maximum comes after both roundings.
    w = std::min<UINT>(w, caps.MaxTextureWidth);
    h = std::min<UINT>(h, caps.MaxTextureHeight);
    const UINT chain = ChainLength(w, h);
    // For example, 256x256 has a chain of 9 levels; a request for 20 levels gives 9, and a request
    // for 0 also gives 9.
    const UINT wanted = levels == nullptr || *levels == 0 || *levels == D3DX_DEFAULT ? chain : *levels;
    if (width != nullptr) {
        *width = w;
    }
    if (height != nullptr) {
        *height = h;
    }
    if (levels != nullptr) {
        *levels = std::min(wanted, chain);
    }
    if (format != nullptr) {
        *format = f;
    }
    return D3D_OK;
}

HRESULT D3DXLoadSurfaceFromMemory(IDirect3DSurface8* destination, const void* destinationPalette,
                                  const RECT* destinationRect, const void* source, D3DFORMAT sourceFormat,
                                  UINT sourcePitch, const void* sourcePalette, const RECT* sourceRect,
                                  DWORD /*filter*/, D3DCOLOR colorKey) {
    if (destination == nullptr || source == nullptr || destinationPalette != nullptr ||
        sourcePalette != nullptr || !IsSurfaceFormat(sourceFormat)) {
        return D3DERR_INVALIDCALL;
    }
    // A missing destination rectangle means the whole surface. A missing source rectangle means
    // the destination's size placed at the source origin.
    const RECT to = destinationRect != nullptr
                        ? *destinationRect
                        : RECT{0, 0, destination->GetWidth(), destination->GetHeight()};
    const int width = to.right - to.left;
    const int height = to.bottom - to.top;
    const RECT from = sourceRect != nullptr ? *sourceRect : RECT{0, 0, width, height};
    if (!destination->CheckRect(to) || from.right - from.left != width || from.bottom - from.top != height ||
        from.left < 0 || from.top < 0) {
        return D3DERR_INVALIDCALL;
    }
    const FormatLayout layout = GetFormatLayout(sourceFormat);
    // Block formats must start the source on a block boundary. With blockSide 4 and blockBytes 8,
    // a start at {8,4} skips one block row of sourcePitch plus 2 x 8 bytes.
    if (from.left % layout.blockSide != 0 || from.top % layout.blockSide != 0) {
        return D3DERR_INVALIDCALL;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(source) +
                        static_cast<std::size_t>(from.top / layout.blockSide) * sourcePitch +
                        static_cast<std::size_t>(from.left / layout.blockSide) * layout.blockBytes;
    D3DLOCKED_RECT locked;
    if (destination->LockRect(&locked, &to, 0) != D3D_OK) {
        return D3DERR_INVALIDCALL;
    }
    auto* target = static_cast<std::uint8_t*>(locked.pBits);
    const auto targetPitch = static_cast<std::size_t>(locked.Pitch);
    // A straight copy is used only for the same format with no key. Every other case decodes to
    // A8R8G8B8 first and then writes in the surface's format.
    if (sourceFormat == destination->GetFormat() && colorKey == 0) {
        CopyPixels(sourceFormat, bytes, sourcePitch, width, height, target, targetPitch);
    } else {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
        ReadPixels(sourceFormat, bytes, sourcePitch, width, height, pixels.data(),
                   static_cast<std::size_t>(width));
        if (colorKey != 0) {
            // The key is compared with the whole 32-bit value, alpha included, and matching pixels
            // become 0.
            std::replace(pixels.begin(), pixels.end(), colorKey, 0u);
        }
        WritePixels(destination->GetFormat(), pixels.data(), static_cast<std::size_t>(width), width, height,
                    target, targetPitch);
    }
    destination->UnlockRect();
    return D3D_OK;
}

HRESULT D3DXAssembleShader(const void* /*source*/, UINT /*length*/, DWORD /*flags*/, ID3DXBuffer** constants,
                           ID3DXBuffer** shader, ID3DXBuffer** errors) {
    // Every output given is set to none before the failure is returned.
    for (ID3DXBuffer** out : {constants, shader, errors}) {
        if (out != nullptr) {
            *out = nullptr;
        }
    }
    return D3DERR_INVALIDCALL;
}

}  // namespace host::d3d8
