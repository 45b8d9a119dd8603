#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "host/d3d8/Types.h"
#include "host/d3d8/Unknown.h"

namespace host::d3d8 {

class IDirect3DDevice8;

// What a device counts of the resources made on it; resources are made and
// destroyed under its lock, from any thread.
class ResourceAccount {
public:
    void Add(D3DPOOL pool, std::size_t bytes);
    void Remove(D3DPOOL pool, std::size_t bytes);
    std::size_t GetBytes() const;
    int GetDefaultPoolCount() const;
    std::recursive_mutex& GetLock() { return lock_; }

private:
    mutable std::recursive_mutex lock_;
    std::size_t bytes_ = 0;
    int defaultPoolCount_ = 0;
};

class IDirect3DSurface8;

// What owns surfaces (a texture, the device's back buffer): it counts their references
// and hears of every access to their pixels other than the device drawing into them.
class SurfaceOwner : public Unknown {
public:
    // Before a lock or a copy reads the pixels of one of its surfaces, or writes them.
    virtual void BeforeAccess(bool writing) = 0;

protected:
    ~SurfaceOwner() override = default;
};

// A picture in one format: a level of a texture or the device's back buffer. Its
// references are its owner's.
class IDirect3DSurface8 final : public Unknown {
public:
    IDirect3DSurface8(SurfaceOwner& owner, D3DFORMAT format, int width, int height, DWORD usage,
                      D3DPOOL pool);
    ~IDirect3DSurface8() override = default;

    UINT AddRef() override { return owner_.AddRef(); }
    UINT Release() override { return owner_.Release(); }

    HRESULT GetDesc(D3DSURFACE_DESC* description) const;
    // A rectangle of a DXT surface starts and ends on block edges (or the surface's edge).
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT UnlockRect();

    // For the device.
    D3DFORMAT GetFormat() const { return format_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    std::size_t GetPitch() const { return pitch_; }
    std::size_t GetBytes() const { return bytes_.size() * sizeof(std::uint32_t); }
    std::uint8_t* GetBits() { return reinterpret_cast<std::uint8_t*>(bytes_.data()); }
    // The 32-bit pixels of an A8R8G8B8 or X8R8G8B8 surface, which drawing writes to.
    std::uint32_t* GetPixels32() { return bytes_.data(); }
    bool IsDrawable() const { return format_ == D3DFMT_A8R8G8B8 || format_ == D3DFMT_X8R8G8B8; }
    // The pixels as 0xAARRGGBB for sampling; converted again after every change.
    const std::uint32_t* GetSamplingPixels();
    // Tells the owner before the device reads or writes the pixels other than by drawing
    // (copies, and drawing into a texture that waiting draws may sample).
    void BeforeAccess(bool writing) { owner_.BeforeAccess(writing); }
    // After the device wrote the pixels.
    void MarkChanged();
    // Rises with every change of the pixels: each write lock and unlock, copy, clear and draw.
    std::uint64_t GetVersion() const { return version_.load(std::memory_order_relaxed); }
    bool CheckRect(const RECT& rect) const;

private:
    SurfaceOwner& owner_;
    D3DFORMAT format_;
    int width_;
    int height_;
    DWORD usage_;
    D3DPOOL pool_;
    std::size_t pitch_;
    std::vector<std::uint32_t> bytes_;  // 32-bit words so drawing needs no casts
    std::vector<std::uint32_t> sampling_;
    bool samplingStale_ = true;
    bool locked_ = false;
    bool lockedForWriting_ = false;
    std::atomic<std::uint64_t> version_{0};
};

class IDirect3DTexture8 final : public SurfaceOwner {
public:
    // Levels halve down to 1x1; levels 0 asks for all of them.
    IDirect3DTexture8(IDirect3DDevice8& device, int width, int height, UINT levels, DWORD usage,
                      D3DFORMAT format, D3DPOOL pool);

    DWORD GetLevelCount() const { return static_cast<DWORD>(levels_.size()); }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* description) const;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface);
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT UnlockRect(UINT level);

    // For the device.
    IDirect3DSurface8& GetLevel(UINT level) { return *levels_[level]; }
    D3DPOOL GetPool() const { return pool_; }
    // A number no other texture of the process has had or will have.
    std::uint64_t GetSerial() const { return serial_; }
    // The version of the pixels that drawing samples (level 0's).
    std::uint64_t GetContentVersion() const { return levels_[0]->GetVersion(); }
    // Draws that wait to be drawn hold the texture: it stays alive until they are drawn
    // or dropped, and a write into it has them drawn first, over its old content.
    void HoldForDraw();
    void ReleaseFromDraw();
    void BeforeAccess(bool writing) override;

private:
    ~IDirect3DTexture8() override;

    IDirect3DDevice8& device_;
    D3DPOOL pool_;
    std::uint64_t serial_;
    std::atomic<int> waitingDraws_{0};
    std::size_t bytes_ = 0;
    std::vector<std::unique_ptr<IDirect3DSurface8>> levels_;
};

// The bytes of a vertex or index buffer.
class BufferStore {
public:
    BufferStore(IDirect3DDevice8& device, UINT length, D3DPOOL pool);
    BufferStore(const BufferStore&) = delete;
    BufferStore& operator=(const BufferStore&) = delete;
    ~BufferStore();

    // Offset and size 0 lock the whole buffer. Discarding keeps the old bytes.
    HRESULT Lock(UINT offset, UINT size, BYTE** data);
    HRESULT Unlock();
    const BYTE* GetData() const { return bytes_.data(); }
    UINT GetLength() const { return static_cast<UINT>(bytes_.size()); }
    D3DPOOL GetPool() const { return pool_; }

private:
    IDirect3DDevice8& device_;
    D3DPOOL pool_;
    std::vector<BYTE> bytes_;
    bool locked_ = false;
};

class IDirect3DVertexBuffer8 final : public Unknown {
public:
    IDirect3DVertexBuffer8(IDirect3DDevice8& device, UINT length, DWORD format, D3DPOOL pool)
        : store_(device, length, pool), format_(format) {}

    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD /*flags*/) {
        return store_.Lock(offset, size, data);
    }
    HRESULT Unlock() { return store_.Unlock(); }
    const BufferStore& GetStore() const { return store_; }
    DWORD GetFormat() const { return format_; }

private:
    ~IDirect3DVertexBuffer8() override = default;

    BufferStore store_;
    DWORD format_;
};

class IDirect3DIndexBuffer8 final : public Unknown {
public:
    IDirect3DIndexBuffer8(IDirect3DDevice8& device, UINT length, D3DFORMAT format, D3DPOOL pool)
        : store_(device, length, pool), format_(format) {}

    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD /*flags*/) {
        return store_.Lock(offset, size, data);
    }
    HRESULT Unlock() { return store_.Unlock(); }
    const BufferStore& GetStore() const { return store_; }
    D3DFORMAT GetFormat() const { return format_; }

private:
    ~IDirect3DIndexBuffer8() override = default;

    BufferStore store_;
    D3DFORMAT format_;
};

}  // namespace host::d3d8
