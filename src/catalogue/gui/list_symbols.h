// The small pictures on the captionless buttons of the options: add, remove,
// and the marks that tell the two "All" buttons of the type list apart.
#pragma once

#include <QImage>

namespace vv::catalogue::gui {

// Pictures are drawn on kSymbolMask, which the buttons treat as transparent.
inline constexpr unsigned kSymbolMask = 0x00FF00FF;  // 00BBGGRR magenta

QImage addSymbol();      // a green plus
QImage removeSymbol();   // a red minus
QImage checkedSymbol();  // a ticked box
QImage clearedSymbol();  // an empty box

}  // namespace vv::catalogue::gui
