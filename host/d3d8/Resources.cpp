/*
 * Holds the storage behind textures, their levels and vertex and index buffers, and keeps the
 * device's ResourceAccount up to date as they are made and destroyed. A texture makes its surfaces
 * as levels and passes their references to itself. A write lock first lets the owner have any
 * waiting draws drawn. It then raises the surface's version and marks the sampling copy stale, so
 * GetSamplingPixels converts again. Buffers lock byte ranges of a plain vector.
 */
#include "host/d3d8/Resources.h"

#include <algorithm>

#include "host/d3d8/Device.h"
#include "host/d3d8/Formats.h"

namespace host::d3d8 {

namespace {

// Each call returns a different number, from 1 up; relaxed order is enough because only the
// values' uniqueness matters.
std::uint64_t TakeTextureSerial() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

void ResourceAccount::Add(D3DPOOL pool, std::size_t bytes) {
    std::lock_guard guard(lock_);
    bytes_ += bytes;
    defaultPoolCount_ += pool == D3DPOOL_DEFAULT ? 1 : 0;
}

void ResourceAccount::Remove(D3DPOOL pool, std::size_t bytes) {
    std::lock_guard guard(lock_);
    bytes_ -= bytes;
    defaultPoolCount_ -= pool == D3DPOOL_DEFAULT ? 1 : 0;
}

std::size_t ResourceAccount::GetBytes() const {
    std::lock_guard guard(lock_);
    return bytes_;
}

int ResourceAccount::GetDefaultPoolCount() const {
    std::lock_guard guard(lock_);
    return defaultPoolCount_;
}

// Non-DXT rows are padded to a multiple of 4 bytes (a pitch of 6 becomes 8). The store holds one
// pitch per row of blocks, rounded up to whole zeroed 32-bit words: a pitch of 8 and 10 rows in
// 4-row blocks give 3 block rows, 24 bytes, 6 words. pitch_ must stay declared before bytes_,
// which is sized from it.
IDirect3DSurface8::IDirect3DSurface8(SurfaceOwner& owner, D3DFORMAT format, int width, int height,
                                     DWORD usage, D3DPOOL pool)
    : owner_(owner),
      format_(format),
      width_(width),
      height_(height),
      usage_(usage),
      pool_(pool),
      pitch_(IsDXTFormat(format) ? GetRowPitch(format, width) : (GetRowPitch(format, width) + 3) / 4 * 4),
      bytes_(
          (pitch_ * ((height + GetFormatLayout(format).blockSide - 1) / GetFormatLayout(format).blockSide) +
           3) /
          4) {}

HRESULT IDirect3DSurface8::GetDesc(D3DSURFACE_DESC* description) const {
    if (description == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    description->Format = format_;
    description->Type = D3DRTYPE_SURFACE;
    description->Usage = usage_;
    description->Pool = pool_;
    // Reported from the format and dimensions, not from the padded store that GetBytes measures.
    description->Size = static_cast<UINT>(GetSurfaceBytes(format_, width_, height_));
    description->MultiSampleType = D3DMULTISAMPLE_NONE;
    description->Width = static_cast<UINT>(width_);
    description->Height = static_cast<UINT>(height_);
    return D3D_OK;
}

bool IDirect3DSurface8::CheckRect(const RECT& rect) const {
    if (rect.left < 0 || rect.top < 0 || rect.right > width_ || rect.bottom > height_ ||
        rect.left >= rect.right || rect.top >= rect.bottom) {
        return false;
    }
    const int side = GetFormatLayout(format_).blockSide;
    // Each edge must lie on a block boundary or on the surface's own edge: with 4-pixel blocks on
    // a surface 10 wide, right 8 or 10 passes and right 9 fails.
    auto onBlockEdge = [side](int value, int edge) { return value % side == 0 || value == edge; };
    return onBlockEdge(rect.left, width_) && onBlockEdge(rect.top, height_) &&
           onBlockEdge(rect.right, width_) && onBlockEdge(rect.bottom, height_);
}

HRESULT IDirect3DSurface8::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    const RECT whole{0, 0, width_, height_};
    const RECT area = rect != nullptr ? *rect : whole;
    if (locked == nullptr || locked_ || !CheckRect(area)) {
        return D3DERR_INVALIDCALL;
    }
    // Discarding keeps the bytes outside the rectangle: a partial update of a managed
    // texture must not lose the rest of it.
    const FormatLayout layout = GetFormatLayout(format_);
    // Counted in rows and columns of blocks: left 8, top 4, with 4-pixel blocks of 8 bytes, starts
    // one pitch plus 16 bytes in.
    const std::size_t offset = static_cast<std::size_t>(area.top / layout.blockSide) * pitch_ +
                               static_cast<std::size_t>(area.left / layout.blockSide) * layout.blockBytes;
    const bool writing = (flags & D3DLOCK_READONLY) == 0;
    // The owner hears before the pointer is handed out, so draws waiting on the texture are drawn
    // over its old content first.
    owner_.BeforeAccess(writing);
    locked->pBits = GetBits() + offset;
    locked->Pitch = static_cast<std::int32_t>(pitch_);
    locked_ = true;
    lockedForWriting_ = writing;
    if (writing) {
        MarkChanged();
    }
    return D3D_OK;
}

HRESULT IDirect3DSurface8::UnlockRect() {
    if (!locked_) {
        return D3DERR_INVALIDCALL;
    }
    locked_ = false;
    // Marked again because the writes come after the lock: a sampling copy made while locked would
    // otherwise be kept.
    if (lockedForWriting_) {
        MarkChanged();
    }
    return D3D_OK;
}

void IDirect3DSurface8::MarkChanged() {
    samplingStale_ = true;
    version_.fetch_add(1, std::memory_order_relaxed);
}

const std::uint32_t* IDirect3DSurface8::GetSamplingPixels() {
    // A8R8G8B8 words are already 0xAARRGGBB and are sampled in place; other formats are converted
    // into a packed copy, width pixels a row, only after a change.
    if (format_ == D3DFMT_A8R8G8B8) {
        return bytes_.data();
    }
    if (samplingStale_) {
        sampling_.resize(static_cast<std::size_t>(width_) * height_);
        ReadPixels(format_, GetBits(), pitch_, width_, height_, sampling_.data(),
                   static_cast<std::size_t>(width_));
        samplingStale_ = false;
    }
    return sampling_.data();
}

IDirect3DTexture8::IDirect3DTexture8(IDirect3DDevice8& device, int width, int height, UINT levels,
                                     DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : device_(device), pool_(pool), serial_(TakeTextureSerial()) {
    device_.AddRef();
    // At least one level is made; each next halves, rounding down but not below 1, until the
    // requested count or a 1x1 level. Because levels 0 never equals the count, 8x2 gives 8x2, 4x1,
    // 2x1 and 1x1.
    do {
        levels_.push_back(std::make_unique<IDirect3DSurface8>(*this, format, width, height, usage, pool));
        bytes_ += levels_.back()->GetBytes();
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    } while (levels_.size() != levels && (levels_.back()->GetWidth() > 1 || levels_.back()->GetHeight() > 1));
    device_.GetResourceAccount().Add(pool_, bytes_);
}

void IDirect3DTexture8::HoldForDraw() {
    AddRef();
    // Each waiting draw holds a reference, but the device counts the texture only once, when its
    // first draw holds it.
    if (waitingDraws_.fetch_add(1, std::memory_order_relaxed) == 0) {
        device_.CountHeldTexture(1);
    }
}

void IDirect3DTexture8::ReleaseFromDraw() {
    if (waitingDraws_.fetch_sub(1, std::memory_order_relaxed) == 1) {
        device_.CountHeldTexture(-1);
    }
    // Release comes last because it may destroy the texture, after which waitingDraws_ and device_
    // must not be touched.
    Release();
}

void IDirect3DTexture8::BeforeAccess(bool writing) {
    // Only writes have the waiting draws drawn first; reads leave them queued.
    if (writing && waitingDraws_.load(std::memory_order_relaxed) > 0) {
        device_.DrawWaitingCommands();
    }
}

IDirect3DTexture8::~IDirect3DTexture8() {
    levels_.clear();
    device_.GetResourceAccount().Remove(pool_, bytes_);
    // Released last, since the account update above still goes through device_.
    device_.Release();
}

HRESULT IDirect3DTexture8::GetLevelDesc(UINT level, D3DSURFACE_DESC* description) const {
    if (level >= levels_.size()) {
        return D3DERR_INVALIDCALL;
    }
    return levels_[level]->GetDesc(description);
}

HRESULT IDirect3DTexture8::GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) {
    if (level >= levels_.size() || surface == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *surface = levels_[level].get();
    (*surface)->AddRef();
    return D3D_OK;
}

HRESULT IDirect3DTexture8::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    if (level >= levels_.size()) {
        return D3DERR_INVALIDCALL;
    }
    return levels_[level]->LockRect(locked, rect, flags);
}

HRESULT IDirect3DTexture8::UnlockRect(UINT level) {
    if (level >= levels_.size()) {
        return D3DERR_INVALIDCALL;
    }
    return levels_[level]->UnlockRect();
}

BufferStore::BufferStore(IDirect3DDevice8& device, UINT length, D3DPOOL pool)
    : device_(device), pool_(pool), bytes_(length) {
    device_.AddRef();
    // Buffers add no bytes to the account; they only count toward the default pool.
    device_.GetResourceAccount().Add(pool_, 0);
}

BufferStore::~BufferStore() {
    device_.GetResourceAccount().Remove(pool_, 0);
    device_.Release();
}

HRESULT BufferStore::Lock(UINT offset, UINT size, BYTE** data) {
    // The offset is checked first so the subtraction cannot wrap: with 100 bytes, offset 90 and
    // size 20 fail because 20 exceeds the 10 left.
    if (data == nullptr || locked_ || offset > bytes_.size() || size > bytes_.size() - offset) {
        return D3DERR_INVALIDCALL;
    }
    *data = bytes_.data() + offset;
    locked_ = true;
    return D3D_OK;
}

HRESULT BufferStore::Unlock() {
    if (!locked_) {
        return D3DERR_INVALIDCALL;
    }
    locked_ = false;
    return D3D_OK;
}

}  // namespace host::d3d8
