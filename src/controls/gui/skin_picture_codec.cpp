/*
 * Converts a button picture between a QImage and its stored text in both directions, with a null
 * image and an empty text standing for each other, so that having no picture survives a round
 * trip.
 */
#include "controls/gui/skin_picture_codec.h"

#include <QBuffer>
#include <QByteArray>

#include <fstream>
#include <iterator>

namespace vv::controls {

namespace {
constexpr char kPngPrefix[] = "data:image/png;base64,";
}

QImage pictureFromText(const std::string& text) {
    if (text.empty()) return {};
    QByteArray data;
    if (text.rfind(kPngPrefix, 0) == 0) {
        // sizeof counts the terminating NUL, so subtracting one skips exactly the 22 characters of
        // the prefix.
        data = QByteArray::fromBase64(QByteArray::fromStdString(text.substr(sizeof kPngPrefix - 1)));
    } else {
        // A file path: read as bytes so that any file name works.
        std::ifstream in(text, std::ios::binary);
        if (!in) return {};
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        data = QByteArray::fromStdString(bytes);
    }
    return QImage::fromData(data);
}

std::string pictureToText(const QImage& picture) {
    if (picture.isNull()) return {};
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    picture.save(&buf, "PNG");
    return kPngPrefix + png.toBase64().toStdString();
}

}  // namespace vv::controls
