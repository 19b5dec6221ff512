#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

// Alpha-only (A8) textures that glyph bitmaps are packed into.
//
// Bitmaps are packed on shelves (rows as tall as their tallest bitmap) with a
// gap of empty texels around each, so linear filtering never reads a
// neighbour. Pages keep a copy of their texels in memory: a page changed since
// the last upload is sent to its texture by getPage(), and a texture that
// died with its backend (tests switch backends) is made again from that copy,
// so callers hold page numbers, not textures.
class FontAtlas {
public:
    struct Slot {
        int page = -1;
        int x = 0, y = 0;  // top left of the bitmap in the page, in texels
        int width = 0, height = 0;
    };

    // Pages are `pageSize` texels square (at least 16), never larger.
    explicit FontAtlas(int pageSize = 512);
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Copies a `width` x `height` coverage bitmap (rows top first, tightly
    // packed) into a page. An empty bitmap takes no room (page -1); one that
    // does not fit a page with its gap is refused (page -1, logged).
    Slot add(const uint8_t* coverage, int width, int height);
    // Whether a `width` x `height` bitmap fits a page with its gap.
    bool fits(long width, long height) const {
        return width <= _pageSize - 2 * kGap && height <= _pageSize - 2 * kGap;
    }
    int getPageSize() const { return _pageSize; }

    // The page's texture, uploaded when it changed; null for a page that does
    // not exist or a texture that could not be made.
    Texture2D* getPage(int page);
    int getPageCount() const { return static_cast<int>(_pages.size()); }
    int getPageWidth(int page) const;
    int getPageHeight(int page) const;

private:
    static constexpr int kGap = 1;

    struct Page {
        int width = 0, height = 0;
        std::vector<uint8_t> texels;
        int shelfY = 0;       // top of the open shelf
        int shelfHeight = 0;  // tallest bitmap on it so far
        int shelfX = 0;       // where the next bitmap goes on it
        bool dirty = true;
        RefPtr<Texture2D> texture;
    };

    bool place(Page& page, int width, int height, int* x, int* y) const;

    int _pageSize;
    std::vector<Page> _pages;
};

}  // namespace engine
