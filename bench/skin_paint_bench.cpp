// Cost of painting one skinnable button: the renderer alone on a 183 x 41
// look-3 button (the program's most common button) in its states, and a full
// forced repaint through the widget.
#include "controls/gui/skin_button.h"
#include "controls/gui/skin_painter.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace vv::controls;

void paintLook(benchmark::State& state, int look, bool hot, bool pressed) {
    PaletteInput pin;
    pin.buttonType = look;
    SkinPalette pal = buildPalette(pin);
    QImage target(183, 41, QImage::Format_RGB32);
    SkinPaintInput in;
    in.buttonType = look;
    in.caption = QStringLiteral("Start &Scan");
    in.font = QFont(QStringLiteral("Tahoma"));
    in.font.setPointSizeF(8.25);
    in.captionRect = {60, 13, 123, 28};
    in.focusRect = focusRect(look, 183, 41);
    in.mouseOver = hot;
    in.state = pressed ? SkinState::Pressed : SkinState::Normal;
    for (auto _ : state) {
        paintSkinButton(target, pal, in);
        benchmark::DoNotOptimize(target.constBits());
    }
}

void BM_Look3Normal(benchmark::State& s) { paintLook(s, 3, false, false); }
void BM_Look3Hot(benchmark::State& s) { paintLook(s, 3, true, false); }
void BM_Look3Pressed(benchmark::State& s) { paintLook(s, 3, false, true); }
void BM_Look9Hot(benchmark::State& s) { paintLook(s, 9, true, false); }
BENCHMARK(BM_Look3Normal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Look3Hot)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Look3Pressed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Look9Hot)->Unit(benchmark::kMicrosecond);

// The whole repaint a state change costs: layout is cached, the palette and
// the buffer are reused, the caption is drawn.
void BM_WidgetForcedRepaint(benchmark::State& state) {
    QWidget window;  // a child button: window regions apply to children on every platform
    window.resize(200, 60);
    auto& b = *new SkinButton(&window);
    b.setGeometry(5, 5, 183, 41);
    b.setButtonType(3);
    b.setCaption(QStringLiteral("Start &Scan"));
    window.show();
    for (auto _ : state) {
        b.Refresh();
        benchmark::DoNotOptimize(b.renderedImage().constBits());
    }
}
BENCHMARK(BM_WidgetForcedRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
