// Size-dependent geometry of the skinnable button: focus rectangle, caption
// and picture placement, the window region of each look, and the access key.
// Rectangles are left, top, right, bottom with right and bottom exclusive.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace vv::controls {

struct SkinRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    SkinRect moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    bool operator==(const SkinRect&) const = default;
};

struct SkinPoint {
    int x = 0, y = 0;
    bool operator==(const SkinPoint&) const = default;
};

// Where the picture sits relative to the caption (PicturePosition).
enum PicturePos : int { kPicLeft = 0, kPicRight = 1, kPicAbove = 2, kPicBelow = 3, kPicBehind = 4 };

SkinRect focusRect(int buttonType, int w, int h);
// The rectangle the caption is measured in, before it is centred.
SkinRect captionArea(int picturePosition, int w, int h, int pw, int ph);
// Centres a caption measured in captionArea(); `measured` is the area with
// its right and bottom edges replaced by those of the measured text.
SkinRect placeCaption(const SkinRect& measured, int picturePosition, int w, int h, int pw, int ph);
// Top-left corner of the picture; `blankCaption` is true when the caption is
// empty or only spaces.
SkinPoint picturePoint(int picturePosition, bool blankCaption, const SkinRect& caption, int w,
                       int h, int pw, int ph);

// The window region of a look, as one horizontal span per row (x from left to
// right exclusive), or nullopt when the look is the inscribed ellipse (13),
// which the toolkit builds itself.
struct RowSpan {
    int y = 0, left = 0, right = 0;
    bool operator==(const RowSpan&) const = default;
};
std::optional<std::vector<RowSpan>> regionRows(int buttonType, int w, int h);
bool isEllipseRegion(int buttonType);

// Index of the access-key character in the caption, or nullopt. The caption
// is in UTF-16 code units, as the toolkit holds it.
std::optional<std::size_t> accessKeyIndex(std::u16string_view caption);

}  // namespace vv::controls
