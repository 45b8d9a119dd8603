/*
 * Packs rectangles page by page: the ones still waiting are offered to a fresh page, those it
 * places get that page's number, and the rest wait for the next page until none are left or the
 * page limit is hit. Every rectangle and the page itself are grown by the gap, so neighbours stay
 * apart while the last rectangle in a row may end on the page's edge. With no sizes the result is
 * empty and no page is tried.
 */
#include "tools/kolart/RectPacker.h"

#include <stb/stb_rect_pack.h>

#include <string>

#include "engine/core/base/Exception.h"

namespace kol::impl {

std::vector<RectPlacement> PackRects(const std::vector<IntSize>& sizes, IntSize page, int32_t gap,
                                     int32_t maxPages) {
    std::vector<stbrp_rect> waiting;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const IntSize& size = sizes[i];
        // A rectangle that cannot fit an empty page would never be placed and would be tried on
        // every page up to the limit, so it is rejected here with its size.
        if (size.width <= 0 || size.height <= 0 || size.width > page.width || size.height > page.height) {
            throw Exception("A rectangle of " + std::to_string(size.width) + "x" +
                            std::to_string(size.height) + " does not fit a page of " +
                            std::to_string(page.width) + "x" + std::to_string(page.height) + ".");
        }
        // The gap is added to every rectangle and to the page, so that the last
        // rectangle of a row or column may touch the page's edge.
        waiting.push_back(stbrp_rect{static_cast<int>(i), size.width + gap, size.height + gap, 0, 0, 0});
    }
    // Indexed by each rectangle's id, which is its position in the sizes, so the result keeps the
    // input order whatever order stb places them in.
    std::vector<RectPlacement> placements(sizes.size());
    // One node per column of the grown page width, the count stb_rect_pack asks for to place
    // rectangles well.
    const int nodeCount = page.width + gap;
    std::vector<stbrp_node> nodes(static_cast<size_t>(nodeCount));
    for (int32_t pageIndex = 0; !waiting.empty(); ++pageIndex) {
        // Reached only when rectangles are still waiting after maxPages pages; a maxPages of 0
        // with any rectangle throws at once.
        if (pageIndex == maxPages) {
            throw Exception("The rectangles need more than " + std::to_string(maxPages) + " pages.");
        }
        stbrp_context context;
        // The same node buffer is reused, since each page starts from an empty target.
        stbrp_init_target(&context, page.width + gap, page.height + gap, nodes.data(), nodeCount);
        stbrp_pack_rects(&context, waiting.data(), static_cast<int>(waiting.size()));
        std::vector<stbrp_rect> left;
        for (const stbrp_rect& rect : waiting) {
            // With a 64-pixel page and a gap of 2, two 31-wide rectangles grow to 33 and fill the
            // 66-wide target at x 0 and 33, the second ending on the page's edge at 64.
            if (rect.was_packed) {
                placements[static_cast<size_t>(rect.id)] = {pageIndex, rect.x, rect.y};
            } else {
                left.push_back(rect);
            }
        }
        // The unplaced rectangles become the waiting list for the next page.
        waiting.swap(left);
    }
    return placements;
}

}  // namespace kol::impl
