// libFuzzer target: the byte-level splitter and the block walk, on any input.
#include "controls/gif_splitter.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vv::controls;
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const GifLayout layout = SplitGif(file);
    std::size_t previousEnd = layout.headerLength;
    for (const GifChunk& chunk : layout.chunks) {
        // Chunks tile the file from the header on, in order, inside it.
        if (chunk.begin != previousEnd || chunk.end < chunk.begin || chunk.end > size) std::abort();
        previousEnd = chunk.end;
        const std::string_view bytes = file.substr(chunk.begin, chunk.end - chunk.begin);
        const GifControl control = ReadGifControl(bytes);
        if (control.delayMs < 1 || control.delayMs > 65535 || control.disposal < 0 || control.disposal > 7)
            std::abort();
        if (auto d = FindGifImageDescriptor(bytes); d && d->offset + 10 > bytes.size()) std::abort();
    }
    return 0;
}
