// Shared pieces of the whole-window benchmarks (window_scan, window_removal):
// a private environment, a meter of event-loop gaps, screenshots.
#pragma once

#include "platform/files.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace vv::bench {

// Points HOME and the XDG config and data folders at `work` (made when missing), so that a
// run never touches the real settings or Trash. Call before QApplication.
inline void privateEnvironment(const std::string& work) {
    // The kept set of installed packages' files stays where vv-scan finds
    // it: a user's scan reads the package lists only after a package
    // change, and a benchmark that read them on every run would measure that.
    if (!std::getenv("XDG_CACHE_HOME") && std::getenv("HOME"))
        ::setenv("XDG_CACHE_HOME", (std::string(std::getenv("HOME")) + "/.cache").c_str(), 1);
    for (const char* sub : {"", "/home", "/config", "/data"}) ::mkdir((work + sub).c_str(), 0700);
    ::setenv("HOME", (work + "/home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (work + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (work + "/data").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

// Fires every millisecond the event loop allows and keeps the longest time
// between two firings: how long the window went without handling events.
class GapMeter {
public:
    std::function<void()> onTick;  // runs at every firing (screenshots)
    // With VV_BENCH_GAPS set, every gap of 40 ms or more is printed with
    // when it ended and what this says about the work at that moment.
    std::function<std::string()> describe;

    GapMeter() {
        timer_.setInterval(1);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            note();
            clock_.restart();
            ++ticks_;
            if (onTick) onTick();
        });
    }
    void start() {
        longest_ = 0;
        ticks_ = 0;
        clock_.start();
        since_.start();
        timer_.start();
    }
    // Counts the time since the last firing too: the work may end long after it.
    void stop() {
        note();
        timer_.stop();
    }
    double longestMs() const { return longest_; }
    long ticks() const { return ticks_; }

private:
    void note() {
        const double ms = double(clock_.nsecsElapsed()) / 1e6;
        if (ms > longest_) longest_ = ms;
        if (ms >= 40 && std::getenv("VV_BENCH_GAPS"))
            std::fprintf(stderr, "gap %.1f ms ending at %.3f s%s\n", ms, double(since_.nsecsElapsed()) / 1e9,
                         describe ? describe().c_str() : "");
    }

    QTimer timer_;
    QElapsedTimer clock_;
    QElapsedTimer since_;
    double longest_ = 0;
    long ticks_ = 0;
};

inline void saveShot(QWidget* window, const std::string& dir, const char* name) {
    if (dir.empty()) return;
    window->grab().toImage().save(QString::fromStdString(dir + "/" + name));
}

}  // namespace vv::bench
