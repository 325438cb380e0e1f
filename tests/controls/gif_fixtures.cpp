/*
 * Builds GIF images in memory from frames of one colour and saves encoded bytes to disk, so a test
 * can go from solidFrame through fixtureImage and the encoder to writeGif.
 */
#include "controls/gif_fixtures.h"

#include "support/test_env.h"

namespace vv::test {

controls::GifWriterFrame solidFrame(int left, int top, int width, int height, std::uint8_t index,
                                    int delayCs, int disposal) {
    controls::GifWriterFrame frame;
    frame.left = left;
    frame.top = top;
    frame.width = width;
    frame.height = height;
    // The cast comes before the multiplication, so the product is a size_t and not an int: 9 x 9
    // gives 81 indices.
    frame.indices.assign(static_cast<std::size_t>(width) * height, index);
    frame.delayCs = delayCs;
    frame.disposal = disposal;
    return frame;
}

controls::GifWriterImage fixtureImage(int width, int height, std::vector<controls::GifWriterFrame> frames) {
    controls::GifWriterImage image;
    image.width = width;
    image.height = height;
    image.globalPalette = kFixturePalette;
    image.loop = true;
    image.frames = std::move(frames);
    return image;
}

std::string writeGif(const std::string& dir, const std::string& name, const std::string& bytes) {
    const std::string path = dir + "/" + name;
    writeFile(path, bytes);
    return path;
}

}  // namespace vv::test
