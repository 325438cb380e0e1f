// A button picture as its stored text: empty for none, a
// "data:image/png;base64," URL, or the byte path of an image file.
#pragma once

#include <QImage>

#include <string>

namespace vv::controls {

// A null image for an empty text, an unreadable file or undecodable data.
QImage pictureFromText(const std::string& text);
// Always the PNG data URL form (empty for a null image), so that a saved
// layout does not depend on a file that may move or change.
std::string pictureToText(const QImage& picture);

}  // namespace vv::controls
