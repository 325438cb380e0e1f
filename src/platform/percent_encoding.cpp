/*
 * Turns a path into plain ASCII text, byte by byte, with no knowledge of the encoding.
 */
#include "platform/percent_encoding.h"

namespace vv::platform::trash {

std::string percentEncodePath(std::string_view path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    // Unsigned, since a byte above 127 could otherwise be negative and index outside `hex`: byte
    // 0xC3 gives 12 and 3, so "%C3".
    for (unsigned char c : path) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                    c == '-' || c == '_' || c == '.' || c == '!' || c == '~' || c == '*' || c == '\'' || c == '(' ||
                    c == ')';
        if (keep) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace vv::platform::trash
