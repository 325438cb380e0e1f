// Decoding one frame of a GIF file with the platform's picture loader (Qt's
// GIF reader), from memory. This is the one place of the control's core that
// uses QtGui.
#pragma once

#include "controls/gif_picture.h"
#include "controls/gif_splitter.h"

#include <string_view>

namespace vv::controls {

// Decodes the standalone GIF header + chunk + trailer. The picture has the
// size of the chunk's image descriptor and must be drawn at the descriptor's
// position: the standalone file is rewritten to a screen of the frame's own
// size with the frame at 0,0, because Qt's reader leaves the pixels outside a
// smaller frame without transparency uninitialised. Empty when the chunk
// holds no image, the frame is larger than kGifMaxSide on a side, or the
// decoder gives nothing.
GifPicture DecodeGifFrame(std::string_view header, std::string_view chunk,
                          const GifImageDescriptor& descriptor);

// The transparency rule of the display: a pixel is transparent exactly when
// it shows white over white and black over black, so that really white and
// really black pixels stay opaque. Returns 0 for transparent, else the pixel
// as drawn over black with alpha FF.
std::uint32_t GifMaskPixel(std::uint32_t argb);

}  // namespace vv::controls
