/*
 * Defines the Direct3D 8 aliases, result codes, enums, flag bits and plain records that the engine
 * uses. The enums take DWORD as their underlying type, so their values are held and compared as
 * the interface's 32-bit numbers. The records give their fields default values: mostly zero, or
 * the first enumerator or no window, with a few exceptions such as MaxZ at 1, Windowed true and
 * DeviceType HAL.
 */
#pragma once

#include <cstdint>

#include "host/win/Types.h"

// Result codes, format codes, flags and records of the Direct3D 8 interface the
// engine was written for, with their usual names and numbers.
// Only what the engine calls is here.
namespace host::d3d8 {

using HRESULT = std::int32_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using BYTE = std::uint8_t;
using D3DCOLOR = std::uint32_t;  // A, R, G, B from the high byte down; in memory B, G, R, A

// Failure codes have their top bit set, so the conversion wraps them to negative values. For
// example, 0x80004005 becomes a negative HRESULT.
constexpr HRESULT MakeResult(std::uint32_t code) {
    return static_cast<HRESULT>(code);
}

// Success is zero and every failure code here is negative, so any result below zero is a failure.
inline constexpr HRESULT D3D_OK = 0;
inline constexpr HRESULT E_FAIL = MakeResult(0x80004005);
inline constexpr HRESULT E_OUTOFMEMORY = MakeResult(0x8007000E);
inline constexpr HRESULT D3DERR_WRONGTEXTUREFORMAT = MakeResult(0x88760818);
inline constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = MakeResult(0x8876017C);
inline constexpr HRESULT D3DERR_NOTFOUND = MakeResult(0x88760866);
inline constexpr HRESULT D3DERR_DEVICELOST = MakeResult(0x88760868);
inline constexpr HRESULT D3DERR_DEVICENOTRESET = MakeResult(0x88760869);
inline constexpr HRESULT D3DERR_NOTAVAILABLE = MakeResult(0x8876086A);
inline constexpr HRESULT D3DERR_INVALIDCALL = MakeResult(0x8876086C);
inline constexpr HRESULT D3DXERR_INVALIDDATA = MakeResult(0x88760B59);

inline constexpr UINT D3D_SDK_VERSION = 220;

enum D3DFORMAT : DWORD {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_R8G8B8 = 20,    // bytes B, G, R
    D3DFMT_A8R8G8B8 = 21,  // bytes B, G, R, A
    D3DFMT_X8R8G8B8 = 22,  // bytes B, G, R and an unused byte
    D3DFMT_R5G6B5 = 23,    // 16 bits: R 11-15, G 5-10, B 0-4
    D3DFMT_A4R4G4B4 = 26,  // 16 bits: A 12-15, R 8-11, G 4-7, B 0-3
    D3DFMT_L8 = 50,
    D3DFMT_A8L8 = 51,  // bytes L, A
    D3DFMT_A4L4 = 52,  // 8 bits: A 4-7, L 0-3
    D3DFMT_INDEX16 = 101,
    D3DFMT_INDEX32 = 102,
    D3DFMT_DXT1 = 0x31545844,  // "DXT1"
    D3DFMT_DXT3 = 0x33545844,  // "DXT3"
    D3DFMT_DXT5 = 0x35545844,  // "DXT5"
};

enum D3DPOOL : DWORD {
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
};

enum D3DRESOURCETYPE : DWORD {
    D3DRTYPE_SURFACE = 1,
    D3DRTYPE_TEXTURE = 3,
    D3DRTYPE_VERTEXBUFFER = 6,
    D3DRTYPE_INDEXBUFFER = 7,
};

enum D3DDEVTYPE : DWORD {
    D3DDEVTYPE_HAL = 1,
    D3DDEVTYPE_REF = 2,
    D3DDEVTYPE_SW = 3,
};

// Usage flags.
inline constexpr DWORD D3DUSAGE_RENDERTARGET = 0x1;
inline constexpr DWORD D3DUSAGE_WRITEONLY = 0x8;
inline constexpr DWORD D3DUSAGE_DYNAMIC = 0x200;

// Lock flags.
inline constexpr DWORD D3DLOCK_READONLY = 0x10;
inline constexpr DWORD D3DLOCK_NOOVERWRITE = 0x1000;
inline constexpr DWORD D3DLOCK_DISCARD = 0x2000;

// Clear flags.
inline constexpr DWORD D3DCLEAR_TARGET = 0x1;
// Each clear flag is its own bit, so target and depth can be cleared in one call as 0x1 | 0x2 = 3.
// The usage, lock and creation flags above are single bits too.
inline constexpr DWORD D3DCLEAR_ZBUFFER = 0x2;
inline constexpr DWORD D3DCLEAR_STENCIL = 0x4;

// Behaviour flags of CreateDevice.
inline constexpr DWORD D3DCREATE_MULTITHREADED = 0x4;
inline constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
inline constexpr DWORD D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;
inline constexpr DWORD D3DCREATE_MIXED_VERTEXPROCESSING = 0x80;

// Flag of GetAdapterIdentifier.
inline constexpr DWORD D3DENUM_NO_WHQL_LEVEL = 0x2;

// Texture capabilities.
inline constexpr DWORD D3DPTEXTURECAPS_PERSPECTIVE = 0x1;
inline constexpr DWORD D3DPTEXTURECAPS_POW2 = 0x2;
inline constexpr DWORD D3DPTEXTURECAPS_ALPHA = 0x4;
inline constexpr DWORD D3DPTEXTURECAPS_NONPOW2CONDITIONAL = 0x100;

// Flexible vertex format bits.
inline constexpr DWORD D3DFVF_XYZ = 0x002;
inline constexpr DWORD D3DFVF_XYZRHW = 0x004;
// The position kinds share bits 1 to 3, so a format is tested with (fvf & D3DFVF_POSITION_MASK) ==
// D3DFVF_XYZ, not with single bits.
inline constexpr DWORD D3DFVF_POSITION_MASK = 0x00E;
inline constexpr DWORD D3DFVF_NORMAL = 0x010;
inline constexpr DWORD D3DFVF_DIFFUSE = 0x040;
inline constexpr DWORD D3DFVF_SPECULAR = 0x080;
// The texture set count is (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT. For example,
// D3DFVF_TEX2 = 0x200 gives 2.
inline constexpr DWORD D3DFVF_TEXCOUNT_MASK = 0xF00;
inline constexpr DWORD D3DFVF_TEXCOUNT_SHIFT = 8;
inline constexpr DWORD D3DFVF_TEX0 = 0x000;
inline constexpr DWORD D3DFVF_TEX1 = 0x100;
inline constexpr DWORD D3DFVF_TEX2 = 0x200;

enum D3DRENDERSTATETYPE : DWORD {
    D3DRS_ZENABLE = 7,
    D3DRS_SRCBLEND = 19,
    D3DRS_DESTBLEND = 20,
    D3DRS_CULLMODE = 22,
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_TEXTUREFACTOR = 60,
    // The wrap states run consecutively from 128 to 135, so the state for coordinate set i is
    // D3DRS_WRAP0 + i.
    D3DRS_WRAP0 = 128,
    D3DRS_WRAP7 = 135,
    D3DRS_LIGHTING = 137,
    D3DRS_BLENDOP = 171,
};
// Every render state listed is below this count, the highest being 171, so it can size a table
// indexed by state.
inline constexpr DWORD kRenderStateCount = 256;

enum D3DCULL : DWORD {
    D3DCULL_NONE = 1,
    D3DCULL_CW = 2,
    D3DCULL_CCW = 3,
};

enum D3DBLEND : DWORD {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
    D3DBLEND_SRCALPHASAT = 11,
};

enum D3DBLENDOP : DWORD {
    D3DBLENDOP_ADD = 1,
    D3DBLENDOP_SUBTRACT = 2,
    D3DBLENDOP_REVSUBTRACT = 3,
};

enum D3DTEXTURESTAGESTATETYPE : DWORD {
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
    D3DTSS_TEXCOORDINDEX = 11,
    D3DTSS_ADDRESSU = 13,
    D3DTSS_ADDRESSV = 14,
    D3DTSS_MAGFILTER = 16,
    D3DTSS_MINFILTER = 17,
    D3DTSS_MIPFILTER = 18,
};
// Every stage state listed is below 29, the highest being 18.
inline constexpr DWORD kTextureStageStateCount = 29;
inline constexpr DWORD kTextureStageCount = 8;

enum D3DTEXTUREOP : DWORD {
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1 = 2,
    D3DTOP_SELECTARG2 = 3,
    D3DTOP_MODULATE = 4,
    D3DTOP_ADD = 7,
    D3DTOP_BLENDFACTORALPHA = 14,
};

// Texture stage arguments.
inline constexpr DWORD D3DTA_SELECTMASK = 0xF;
// The argument's source is arg & D3DTA_SELECTMASK; any bits above it are not part of the source.
inline constexpr DWORD D3DTA_DIFFUSE = 0;
inline constexpr DWORD D3DTA_CURRENT = 1;
inline constexpr DWORD D3DTA_TEXTURE = 2;
inline constexpr DWORD D3DTA_TFACTOR = 3;

enum D3DTEXTUREADDRESS : DWORD {
    D3DTADDRESS_WRAP = 1,
    D3DTADDRESS_CLAMP = 3,
};

enum D3DTEXTUREFILTERTYPE : DWORD {
    D3DTEXF_NONE = 0,
    D3DTEXF_POINT = 1,
    D3DTEXF_LINEAR = 2,
};

enum D3DTRANSFORMSTATETYPE : DWORD {
    D3DTS_VIEW = 2,
    D3DTS_PROJECTION = 3,
    D3DTS_WORLD = 256,
};

enum D3DPRIMITIVETYPE : DWORD {
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

enum D3DSWAPEFFECT : DWORD {
    D3DSWAPEFFECT_DISCARD = 1,
    D3DSWAPEFFECT_FLIP = 2,
    D3DSWAPEFFECT_COPY = 3,
    D3DSWAPEFFECT_COPY_VSYNC = 4,
};

inline constexpr UINT D3DPRESENT_INTERVAL_DEFAULT = 0;
inline constexpr UINT D3DPRESENT_INTERVAL_ONE = 1;
inline constexpr UINT D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000;

enum D3DBACKBUFFER_TYPE : DWORD {
    D3DBACKBUFFER_TYPE_MONO = 0,
};

enum D3DMULTISAMPLE_TYPE : DWORD {
    D3DMULTISAMPLE_NONE = 0,
};

// D3DX helpers: "use the default" for sizes, levels and filters.
inline constexpr DWORD D3DX_DEFAULT = 0xFFFFFFFF;
inline constexpr DWORD D3DX_FILTER_NONE = 1;

// << binds tighter than |. For example, D3DPS_VERSION(1, 1) = 0xFFFF0101, and versions with the
// same high bits compare in order as plain numbers.
constexpr DWORD D3DPS_VERSION(DWORD major, DWORD minor) {
    return 0xFFFF0000 | major << 8 | minor;
}

// Rectangles with exclusive right and bottom, as the interface has them.
struct RECT {
    // Width is right - left: a rectangle four pixels wide starting at left 2 has right 6.
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

struct POINT {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Row-vector matrices: a point (x, y, z, 1) times the matrix.
struct D3DMATRIX {
    // Row-vector use means result[j] = x m[0][j] + y m[1][j] + z m[2][j] + m[3][j], so a
    // translation sits in m[3][0..2].
    float m[4][4] = {};
};

struct D3DVECTOR {
    float x = 0;
    float y = 0;
    float z = 0;
};

struct D3DVIEWPORT8 {
    DWORD X = 0;
    DWORD Y = 0;
    DWORD Width = 0;
    DWORD Height = 0;
    float MinZ = 0;
    float MaxZ = 1;
};

struct D3DDISPLAYMODE {
    UINT Width = 0;
    UINT Height = 0;
    UINT RefreshRate = 0;
    D3DFORMAT Format = D3DFMT_UNKNOWN;
};

struct D3DADAPTER_IDENTIFIER8 {
    char Driver[512] = {};
    char Description[512] = {};
    DWORD VendorId = 0;
    DWORD DeviceId = 0;
};

// The capabilities the engine reads.
struct D3DCAPS8 {
    D3DDEVTYPE DeviceType = D3DDEVTYPE_HAL;
    UINT AdapterOrdinal = 0;
    DWORD TextureCaps = 0;
    DWORD MaxTextureWidth = 0;
    DWORD MaxTextureHeight = 0;
    DWORD MaxTextureBlendStages = 0;
    DWORD MaxSimultaneousTextures = 0;
    DWORD PixelShaderVersion = 0;
};

struct D3DPRESENT_PARAMETERS {
    UINT BackBufferWidth = 0;
    UINT BackBufferHeight = 0;
    D3DFORMAT BackBufferFormat = D3DFMT_UNKNOWN;
    UINT BackBufferCount = 0;
    D3DMULTISAMPLE_TYPE MultiSampleType = D3DMULTISAMPLE_NONE;
    D3DSWAPEFFECT SwapEffect = D3DSWAPEFFECT_DISCARD;
    host::win::WindowHandle hDeviceWindow = host::win::kNoWindow;
    bool Windowed = true;
    bool EnableAutoDepthStencil = false;
    D3DFORMAT AutoDepthStencilFormat = D3DFMT_UNKNOWN;
    DWORD Flags = 0;
    UINT FullScreen_RefreshRateInHz = 0;
    UINT FullScreen_PresentationInterval = 0;
};

struct D3DSURFACE_DESC {
    D3DFORMAT Format = D3DFMT_UNKNOWN;
    D3DRESOURCETYPE Type = D3DRTYPE_SURFACE;
    DWORD Usage = 0;
    D3DPOOL Pool = D3DPOOL_DEFAULT;
    UINT Size = 0;  // bytes
    D3DMULTISAMPLE_TYPE MultiSampleType = D3DMULTISAMPLE_NONE;
    UINT Width = 0;
    UINT Height = 0;
};

struct D3DLOCKED_RECT {
    // Row n begins Pitch bytes after row n - 1, counted from pBits, and a pitch may be wider than
    // the pixels of a row.
    std::int32_t Pitch = 0;
    void* pBits = nullptr;
};

}  // namespace host::d3d8
