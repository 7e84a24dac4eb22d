#pragma once
namespace host {

// Device-pixel geometry: y grows downward; a rectangle covers left..right-1 and
// top..bottom-1, its right and bottom edges excluded.

struct CPoint {
    int x = 0;
    int y = 0;

    friend bool operator==(const CPoint&, const CPoint&) = default;
};

struct CSize {
    int cx = 0;
    int cy = 0;

    friend bool operator==(const CSize&, const CSize&) = default;
};

struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }

    // True when the two share at least one pixel; rectangles that only touch
    // along an edge do not intersect.
    bool Intersects(const CRect& other) const
    {
        const int l = left > other.left ? left : other.left;
        const int r = right < other.right ? right : other.right;
        const int t = top > other.top ? top : other.top;
        const int b = bottom < other.bottom ? bottom : other.bottom;
        return l < r && t < b;
    }

    friend bool operator==(const CRect&, const CRect&) = default;
};

} // namespace host
