// The splash window: a picture, a status line that steps through five lines
// once a second, and the hand-over to the main window after 6.5 seconds.
#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;

namespace vv::app {

struct SplashTimings {
    int lineMs = 1000;    // Timer2: one status line per tick
    int handOverMs = 6500;  // Timer1: main window visible, splash closed
};

class Form4 : public QWidget {
    Q_OBJECT
public:
    // The timers start at once, as the window loads. The window deletes
    // itself when it closes; a later display is a new window.
    explicit Form4(SplashTimings timings = {}, QWidget* parent = nullptr);
    ~Form4() override;

    // One step of the status lines.
    void Timer2_Timer();
    // The hand-over: makes the main window visible, then closes the splash.
    void Timer1_Timer();

    // Loads the main window when needed and makes it visible. Set by the
    // start-up chain; nothing when unset.
    std::function<void()> showMainWindow;

    // The line counter belongs to the program, not to one display: nothing
    // resets it, so every display after the first shows no status line.
    static std::int16_t lineCounter() { return lineCounter_; }
    // Tests only; the program never calls it.
    static void setLineCounter(std::int16_t value) { lineCounter_ = value; }

    QLabel* Label1 = nullptr;  // the status line
    const QStringList List1;   // the status lines, in display order
    QTimer Timer1;
    QTimer Timer2;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static std::int16_t lineCounter_;
};

}  // namespace vv::app
