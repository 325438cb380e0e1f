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
#include <time.h>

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
// Also how much of each gap the window's thread spent on a processor: on a
// machine shared with other work, a gap far longer than its processor time
// is the thread waiting for a processor (or blocked), not work of its own.
class GapMeter {
public:
    std::function<void()> onTick;  // runs at every firing (screenshots)
    // With VV_BENCH_GAPS set, every gap of that many ms or more (40 when it
    // is not a number) is printed with when it ended, its processor time and
    // what this says about the work at that moment.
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
        longest_ = longestCpu_ = longestBusy_ = 0;
        ticks_ = 0;
        if (const char* gaps = std::getenv("VV_BENCH_GAPS")) {
            char* end = nullptr;
            const double ms = std::strtod(gaps, &end);
            printFrom_ = end != gaps && ms > 0 ? ms : 40;
        }
        clock_.start();
        since_.start();
        cpuAtTick_ = threadCpuMs();
        waitAtTick_ = waitingMs();
        timer_.start();
    }
    // Counts the time since the last firing too: the work may end long after it.
    void stop() {
        note();
        timer_.stop();
    }
    double longestMs() const { return longest_; }
    // The processor time of the window's thread within the longest gap.
    double longestGapCpuMs() const { return longestCpu_; }
    // The most processor time the thread spent in any one gap: the longest
    // pause that the window's own work made.
    double longestBusyMs() const { return longestBusy_; }
    long ticks() const { return ticks_; }

private:
    static double threadCpuMs() {
        timespec t {};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }
    // Time the thread spent runnable but waiting for a processor (only read
    // when gaps are printed: it costs a file read a tick).
    double waitingMs() const {
        if (printFrom_ <= 0) return 0;
        const auto times = platform::threadTimes();
        return times ? double(times->waitingForProcessor) / 1e6 : 0;
    }
    void note() {
        const double ms = double(clock_.nsecsElapsed()) / 1e6;
        const double cpuNow = threadCpuMs();
        const double cpu = cpuNow - cpuAtTick_;
        cpuAtTick_ = cpuNow;
        const double waitNow = waitingMs();
        const double waited = waitNow - waitAtTick_;
        waitAtTick_ = waitNow;
        if (ms > longest_) {
            longest_ = ms;
            longestCpu_ = cpu;
        }
        if (cpu > longestBusy_) longestBusy_ = cpu;
        if (printFrom_ > 0 && ms >= printFrom_)
            std::fprintf(stderr, "gap %.1f ms (%.1f ms on a processor, %.1f ms waiting for one) ending at %.3f s%s\n",
                         ms, cpu, waited, double(since_.nsecsElapsed()) / 1e9, describe ? describe().c_str() : "");
    }

    QTimer timer_;
    QElapsedTimer clock_;
    QElapsedTimer since_;
    double longest_ = 0, longestCpu_ = 0, longestBusy_ = 0;
    double cpuAtTick_ = 0, waitAtTick_ = 0;
    double printFrom_ = 0;
    long ticks_ = 0;
};

inline void saveShot(QWidget* window, const std::string& dir, const char* name) {
    if (dir.empty()) return;
    window->grab().toImage().save(QString::fromStdString(dir + "/" + name));
}

}  // namespace vv::bench
