/*
 * Packs glyph bitmaps into square pages held in memory and turns those pages into textures on
 * demand. Adding a bitmap only writes texels and marks the page dirty; asking for the page uploads
 * it, so many additions between two requests cost one upload. The memory copy is the source for
 * each upload, including the one that replaces a dead texture.
 */
#include "engine/render/FontAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {
constexpr const char* kTag = "text";
}  // namespace

FontAtlas::FontAtlas(int pageSize) : _pageSize(std::max(16, pageSize)) {}

// Reserves room with the gap on both sides. In an empty page a 10x12 bitmap takes 12x14 and lands
// at (1,1); the next one starts at x 13. The open shelf may still grow taller, since nothing lies
// below it. On false, x and y are untouched.
bool FontAtlas::place(Page& page, int width, int height, int* x, int* y) const {
    const int w = width + 2 * kGap, h = height + 2 * kGap;
    if (w > page.width || h > page.height) return false;
    if (page.shelfX + w > page.width) {
        // Open a new shelf under the current one.
        page.shelfY += page.shelfHeight;
        page.shelfX = 0;
        page.shelfHeight = 0;
    }
    if (page.shelfY + h > page.height) return false;
    *x = page.shelfX + kGap;
    *y = page.shelfY + kGap;
    page.shelfX += w;
    page.shelfHeight = std::max(page.shelfHeight, h);
    return true;
}

FontAtlas::Slot FontAtlas::add(const uint8_t* coverage, int width, int height) {
    Slot slot;
    if (!coverage || width <= 0 || height <= 0) return slot;
    if (!fits(width, height)) {
        ENGINE_LOGE(kTag, "a %dx%d glyph bitmap is larger than a %dx%d glyph page; not added", width, height,
                    _pageSize, _pageSize);
        return slot;
    }
    int x = 0, y = 0;
    int index = -1;
    // Only the last page has free shelves: earlier ones were full when it was opened.
    if (!_pages.empty() && place(_pages.back(), width, height, &x, &y)) index = getPageCount() - 1;
    if (index < 0) {
        Page page;
        page.width = page.height = _pageSize;
        // Zeroed texels are what keeps the gaps empty: add() writes only the bitmap's own rows.
        page.texels.assign(static_cast<size_t>(page.width) * page.height, 0);
        _pages.push_back(std::move(page));
        index = getPageCount() - 1;
        // Cannot fail, because fits() has passed and the page is empty.
        place(_pages.back(), width, height, &x, &y);
    }
    Page& page = _pages[index];
    for (int row = 0; row < height; ++row)
        std::memcpy(&page.texels[static_cast<size_t>(y + row) * page.width + x],
                    coverage + static_cast<size_t>(row) * width, static_cast<size_t>(width));
    page.dirty = true;
    slot.page = index;
    slot.x = x;
    slot.y = y;
    slot.width = width;
    slot.height = height;
    return slot;
}

Texture2D* FontAtlas::getPage(int index) {
    if (index < 0 || index >= getPageCount()) return nullptr;
    Page& page = _pages[index];
    // A dead texture makes the page dirty, even if no bitmap was added.
    if (page.texture && !page.texture->isValid()) page.dirty = true;
    if (!page.dirty) return page.texture.get();
    const Size size(static_cast<float>(page.width), static_cast<float>(page.height));
    bool ok = false;
    // Updating in place keeps the same texture object for callers that hold it.
    if (page.texture && page.texture->isValid())
        ok = page.texture->updateWithData(page.texels.data(), 0, 0, page.width, page.height);
    if (!ok) {
        RefPtr<Texture2D> texture(Texture2D::create());
        if (!texture->initWithData(page.texels.data(), page.texels.size(), PixelFormat::A8, page.width,
                                   page.height, size, false)) {
            ENGINE_LOGE(kTag, "glyph page %d (%dx%d) could not be made into a texture", index, page.width,
                        page.height);
            // The page stays dirty, so the next call tries again.
            page.texture.reset();
            return nullptr;
        }
        page.texture = texture;
    }
    page.dirty = false;
    return page.texture.get();
}

int FontAtlas::getPageWidth(int page) const {
    return page >= 0 && page < getPageCount() ? _pages[page].width : 0;
}

int FontAtlas::getPageHeight(int page) const {
    return page >= 0 && page < getPageCount() ? _pages[page].height : 0;
}

}  // namespace engine
