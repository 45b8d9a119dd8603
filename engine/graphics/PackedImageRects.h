#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"

namespace kol {

// A packed image: its size and the rectangles of it that lie on numbered atlas
// pages, read from a text of the form
//   W H N (page M (dstX dstY srcLeft srcRight srcTop srcBottom [flag]) ...) ...
// with N page groups of M rectangles each. Note the order of the source
// bounds: both horizontal ones first. The flag (0 or 1, 1 when absent) is kept
// but not used for drawing.
class PackedImageRects : public RefCounter {
public:
    struct Rect {
        int dstX = 0;
        int dstY = 0;
        int srcLeft = 0;
        int srcTop = 0;
        int srcRight = 0;
        int srcBottom = 0;
        bool flag = true;
    };
    using Page = std::vector<Rect>;

    // The most pages a text may name, and the largest magnitude of a
    // coordinate, so that no count or sum taken from the text can overflow.
    static constexpr uint32_t kMaxPages = 4096;
    static constexpr int kMaxCoordinate = 1 << 24;

    // Throws "Invalid PackedImageRects string." for text that breaks the form,
    // a count or page index beyond the limits, or a source rectangle with its
    // bounds the wrong way round or before the page's origin. Text after the
    // last group is ignored.
    explicit PackedImageRects(const std::string& text);

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    const std::vector<Page>& GetPages() const { return pages_; }
    // The indices of the pages that hold rectangles, in order: the pages a
    // packed sprite loads.
    std::vector<uint32_t> GetUsedPages() const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Page> pages_;
};

}  // namespace kol
