/*
 * Works out where the parts of a skinnable button go, purely from the arguments. For caption and
 * picture the order matters: captionArea() gives the space to measure the text in, placeCaption()
 * shifts the measured rectangle, and picturePoint() then positions the picture against that placed
 * caption. The region and access-key functions stand apart from this sequence.
 */
#include "controls/skin_layout.h"

namespace vv::controls {

SkinRect focusRect(int buttonType, int w, int h) {
    if (buttonType == 14) return SkinRect{5, 5, w - 5, h - 5}.moved(1, 1);
    int inset = (buttonType >= 7 && buttonType <= 13) ? 3 : 4;
    return {inset, inset, w - inset, h - inset};
}

SkinRect captionArea(int picturePosition, int w, int h, int pw, int ph) {
    switch (picturePosition) {
    case kPicLeft: return {pw + 1, 1, w - 2, h - 2};
    case kPicRight: return {1, 1, w - pw - 2, h - 2};
    case kPicAbove: return {1, ph + 1, w - 2, h - 2};
    case kPicBelow: return {1, 1, w - 2, h - ph - 2};
    default: return {1, 1, w - 2, h - 2};
    }
}

SkinRect placeCaption(const SkinRect& measured, int picturePosition, int w, int h, int pw, int ph) {
    // dx is the whole spare width and is halved at the return, while dy is already halved. With w
    // 100 and text measured from 1 to 61, dx is 39 and the caption moves by 19 to 20..80. A
    // picture on the left needs no case here, since captionArea() already started the text after
    // it.
    int dx = w - measured.right;
    int dy = (h - measured.bottom) / 2;
    if (picturePosition == kPicRight) dx = w - measured.right - pw - 4;
    if (picturePosition == kPicBelow) dy = (h - measured.bottom - ph - 4) / 2;
    return measured.moved(dx / 2, dy);
}

SkinPoint picturePoint(int picturePosition, bool blankCaption, const SkinRect& caption, int w,
                       int h, int pw, int ph) {
    SkinPoint centred{(w - pw) / 2, (h - ph) / 2};
    if (blankCaption) return centred;
    switch (picturePosition) {
    case kPicLeft: return {caption.left - pw - 4, (h - ph) / 2};
    case kPicRight: return {caption.right + 4, (h - ph) / 2};
    case kPicAbove: return {(w - pw) / 2, caption.top - ph - 2};
    case kPicBelow: return {(w - pw) / 2, caption.bottom + 2};
    default: return centred;
    }
}

bool isEllipseRegion(int buttonType) { return buttonType == 13; }

std::optional<std::vector<RowSpan>> regionRows(int buttonType, int w, int h) {
    if (isEllipseRegion(buttonType)) return std::nullopt;
    std::vector<RowSpan> rows;
    rows.reserve(static_cast<std::size_t>(h > 0 ? h : 0));
    for (int y = 0; y < h; ++y) {
        bool edge = (y == 0 || y == h - 1);
        int left = 0, right = w;
        switch (buttonType) {
        case 1:
        case 14:
            if (edge) left = 1, right = w - 1;
            break;
        case 5:
            // Two opposite corners are cut: the top row loses its right pixel, the bottom row its
            // left one.
            if (y == 0) right = w - 1;
            if (y == h - 1) left = 1;
            break;
        case 3:
        case 4:
            if (edge) left = 2, right = w - 2;
            else if (y == 1 || y == h - 2) left = 1, right = w - 1;
            break;
        default:
            break;
        }
        // Rows that the cuts leave empty are dropped, so a tiny button may yield fewer than h
        // spans.
        if (right > left) rows.push_back({y, left, right});
    }
    return rows;
}

std::optional<std::size_t> accessKeyIndex(std::u16string_view caption) {
    constexpr auto npos = std::u16string_view::npos;
    if (caption.size() < 2) return std::nullopt;
    std::size_t amp = caption.find(u'&');
    if (amp == npos || amp + 1 >= caption.size()) return std::nullopt;
    // A doubled ampersand marks no key, so the search resumes after the pair: "A&&B&C" gives index
    // 5. A second doubled pair ends it with no key.
    if (caption[amp + 1] == u'&') {
        amp = caption.find(u'&', amp + 2);
        if (amp == npos || amp + 1 >= caption.size()) return std::nullopt;
        if (caption[amp + 1] == u'&') return std::nullopt;
    }
    return amp + 1;
}

}  // namespace vv::controls
