#pragma once

#include "host/d3d8/Device.h"
#include "host/d3d8/Types.h"

// The D3DX helpers the engine calls.
namespace host::d3d8 {

// A readable text for a result code, as UTF-16, cut to the buffer (size in units,
// terminator included).
HRESULT D3DXGetErrorStringW(HRESULT result, char16_t* buffer, UINT size);

D3DMATRIX* D3DXMatrixIdentity(D3DMATRIX* out);
// Maps (left, top) to (-1, 1) and (right, bottom) to (1, -1); z from near to far onto 0 to 1.
D3DMATRIX* D3DXMatrixOrthoOffCenterLH(D3DMATRIX* out, float left, float right, float bottom, float top,
                                      float nearZ, float farZ);
D3DMATRIX* D3DXMatrixTranslation(D3DMATRIX* out, float x, float y, float z);
D3DMATRIX* D3DXMatrixScaling(D3DMATRIX* out, float x, float y, float z);
// Turns by the angle in radians about z: x towards y.
D3DMATRIX* D3DXMatrixRotationZ(D3DMATRIX* out, float angle);
// a then b, for row vectors: point x a x b.
D3DMATRIX* D3DXMatrixMultiply(D3DMATRIX* out, const D3DMATRIX* a, const D3DMATRIX* b);

// Adjusts a texture request to what the device can make: sizes (D3DX_DEFAULT or 0:
// 256) up to powers of two when the device needs them, within the maximum size,
// DXT sizes up to multiples of 4; levels (D3DX_DEFAULT or 0: the whole chain) within
// the chain; a format the device cannot hold becomes A8R8G8B8. Every pointer may be none.
HRESULT D3DXCheckTextureRequirements(IDirect3DDevice8* device, UINT* width, UINT* height, UINT* levels,
                                     DWORD usage, D3DFORMAT* format, D3DPOOL pool);

// Copies a rectangle of pixels in one format into a rectangle of a surface in its
// format: as they are when the formats are the same and there is no colour key,
// otherwise converted through A8R8G8B8 (and encoded to DXT when the surface holds
// it). The rectangles are of the same size (no scaling); none means the whole
// surface or, for the source, a rectangle of the destination's size. A non-zero
// colour key (A8R8G8B8) turns pixels of that colour into transparent black.
// Palettes are not supported.
HRESULT D3DXLoadSurfaceFromMemory(IDirect3DSurface8* destination, const void* destinationPalette,
                                  const RECT* destinationRect, const void* source, D3DFORMAT sourceFormat,
                                  UINT sourcePitch, const void* sourcePalette, const RECT* sourceRect,
                                  DWORD filter, D3DCOLOR colorKey);

// A buffer of bytes that D3DX hands out.
class ID3DXBuffer;

// Nothing in this device runs shaders: assembly always answers D3DERR_INVALIDCALL
// and hands out no buffers.
HRESULT D3DXAssembleShader(const void* source, UINT length, DWORD flags, ID3DXBuffer** constants,
                           ID3DXBuffer** shader, ID3DXBuffer** errors);

}  // namespace host::d3d8
