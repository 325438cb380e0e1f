// libFuzzer target: splitting, decoding every standalone frame with Qt's GIF
// reader, and playing the frames through every kind of step.
#include "controls/gif_frames.h"
#include "controls/gif_playback.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vv::controls;
    GifFrameSet frames = DecodeGifFrames(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const GifFrame& f : frames.frames)
        if (f.picture.pixels.size() != static_cast<std::size_t>(f.picture.width) * f.picture.height) std::abort();
    GifPlayback play;
    play.LoadFrames(std::move(frames), true);
    const int steps = 2 * play.GifTotalFrames() + 1;
    for (int i = 0; i < steps && i < 64; ++i) play.NextFrame();
    play.Resize(7, 5);  // a display smaller than the screen
    play.NextFrame();
    play.Resize(300, 200);
    play.NextFrame();
    play.StopAnimate(true, true);
    return 0;
}
