// Small GIF fixtures for the control's tests, made with our own encoder.
#pragma once

#include "controls/gif_writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vv::test {

// Palette of the fixtures: 0 white, 1 black, 2 red, 3 green, 4 blue,
// 5 yellow, 6 grey (used as the transparent index), 7 magenta.
inline const std::vector<std::uint32_t> kFixturePalette = {0xFFFFFF, 0x000000, 0xFF0000, 0x00FF00,
                                                           0x0000FF, 0xFFFF00, 0x808080, 0xFF00FF};
inline constexpr std::uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kRed = 0xFFFF0000,
                               kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00;

// A frame filled with one palette index.
controls::GifWriterFrame solidFrame(int left, int top, int width, int height, std::uint8_t index,
                                    int delayCs = 10, int disposal = 0);

// A screen of the given size with the fixture palette, looping.
controls::GifWriterImage fixtureImage(int width, int height, std::vector<controls::GifWriterFrame> frames);

// Writes `bytes` to a file in `dir` and returns its path.
std::string writeGif(const std::string& dir, const std::string& name, const std::string& bytes);

}  // namespace vv::test
