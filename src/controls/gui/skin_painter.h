// Renders one skinnable button into an image: the fourteen looks in their
// normal, hot, pressed and disabled states, the caption with its special
// effect, the focus rectangle and the picture. The widget owns the state and
// the layout; this only draws what it is given.
#pragma once

#include "controls/skin_layout.h"
#include "controls/skin_palette.h"

#include <QFont>
#include <QImage>
#include <QString>

namespace vv::controls {

enum class SkinState { Normal, Pressed };

struct SkinPaintInput {
    int buttonType = 2;
    int colorScheme = 1;
    SkinState state = SkinState::Normal;
    bool enabled = true;
    bool mouseOver = false;
    bool hasFocus = false;
    bool showFocusRect = true;
    bool displayAsDefault = false;
    int specialEffect = 0;
    int picturePosition = 0;
    bool useGreyscale = false;
    bool useMaskColor = true;
    QString caption;
    QFont font;
    SkinRect captionRect;  // the pressed caption rectangle is this moved 1,1
    SkinRect focusRect;
    SkinPoint picturePos;
    // Pictures in RGB32 with icons already flattened onto the mask colour;
    // null images mean none.
    const QImage* pictureNormal = nullptr;
    const QImage* pictureOver = nullptr;
    const QImage* background = nullptr;  // look 11: the captured background
};

// Paints into `target` (RGB32, the client size) over whatever it holds.
void paintSkinButton(QImage& target, const SkinPalette& palette, const SkinPaintInput& in);

inline QColor toQColor(Rgb c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

}  // namespace vv::controls
