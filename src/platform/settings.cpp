#include "platform/settings.h"

#include "platform/toolkit.h"

#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

namespace vv::settings {

namespace {

using Batch = std::vector<platform::SettingValue>;
struct Job {
    std::string application;
    Batch values;
    std::uint64_t number = 0;
};
using Address = std::tuple<std::string, std::string, std::string>;  // application, section, key

// Values handed to writeLater() and not saved yet, and the one thread that
// saves them, in order. The thread starts with the first such value and
// stays until the process ends.
class WriteBehind {
public:
    ~WriteBehind() {
        {
            std::unique_lock<std::mutex> hold(lock_);
            stop_ = true;
        }
        wake_.notify_all();
        if (worker_.joinable()) worker_.join();
    }

    void post(std::vector<Job> jobs) {
        std::unique_lock<std::mutex> hold(lock_);
        for (Job& job : jobs) {
            job.number = ++posted_;
            for (const auto& v : job.values) unsaved_[{job.application, v.section, v.key}] = {v.value, job.number};
            queue_.push_back(std::move(job));
        }
        if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
        wake_.notify_all();
    }

    // The value last given for the address and not saved yet.
    bool unsaved(const Setting& s, std::string& value) {
        std::unique_lock<std::mutex> hold(lock_);
        if (unsaved_.empty()) return false;
        const auto found = unsaved_.find({s.application, s.section, s.key});
        if (found == unsaved_.end()) return false;
        value = found->second.first;
        return true;
    }

    void finish() {
        std::unique_lock<std::mutex> hold(lock_);
        done_.wait(hold, [this] { return saved_ == posted_; });
    }

    void setWriter(StoreWriter writer) {
        finish();
        std::unique_lock<std::mutex> hold(lock_);
        writer_ = std::move(writer);
    }

    // A save on the caller's thread, after every value posted before it.
    bool writeNow(const std::string& application, const Batch& values) {
        finish();
        StoreWriter writer;
        {
            std::unique_lock<std::mutex> hold(lock_);
            writer = writer_;
        }
        return writer ? writer(application, values) : platform::writeSettings(application, values);
    }

private:
    void run() {
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) {
            wake_.wait(hold, [this] { return stop_ || !queue_.empty(); });
            if (queue_.empty()) return;
            Job job = std::move(queue_.front());
            queue_.pop_front();
            StoreWriter writer = writer_;
            hold.unlock();
            if (writer) writer(job.application, job.values);
            else platform::writeSettings(job.application, job.values);
            hold.lock();
            // Saved, or failed for good: either way the store now answers
            // for these values, unless a later value is still waiting.
            for (const auto& v : job.values) {
                const auto found = unsaved_.find({job.application, v.section, v.key});
                if (found != unsaved_.end() && found->second.second == job.number) unsaved_.erase(found);
            }
            saved_ = job.number;
            done_.notify_all();
        }
    }

    std::mutex lock_;
    std::condition_variable wake_, done_;
    std::deque<Job> queue_;
    std::map<Address, std::pair<std::string, std::uint64_t>> unsaved_;  // value, job that saves it
    std::uint64_t posted_ = 0, saved_ = 0;
    StoreWriter writer_;
    bool stop_ = false;
    std::thread worker_;
};

WriteBehind& writeBehind() {
    static WriteBehind instance;
    return instance;
}

// Each run of values of one application is one save.
template <typename Each>
void forEachRun(std::initializer_list<Assignment> values, Each each) {
    for (auto it = values.begin(); it != values.end();) {
        const char* application = it->setting.application;
        Batch batch;
        for (; it != values.end() && std::strcmp(it->setting.application, application) == 0; ++it)
            batch.push_back({it->setting.section, it->setting.key, it->value});
        each(std::string(application), std::move(batch));
    }
}

}  // namespace

std::string read(const Setting& s, const std::string& fallback) {
    std::string value;
    if (writeBehind().unsaved(s, value)) return value;
    return platform::readSetting(s.application, s.section, s.key, fallback);
}

bool write(const Setting& s, const std::string& value) { return write({{s, value}}); }

bool write(std::initializer_list<Assignment> values) {
    bool ok = true;
    forEachRun(values, [&ok](const std::string& application, Batch batch) {
        ok = writeBehind().writeNow(application, batch) && ok;
    });
    return ok;
}

void writeLater(std::initializer_list<Assignment> values) {
    std::vector<Job> jobs;
    forEachRun(values, [&jobs](const std::string& application, Batch batch) {
        jobs.push_back({application, std::move(batch)});
    });
    writeBehind().post(std::move(jobs));
}

void finishWrites() { writeBehind().finish(); }

void setStoreWriter(StoreWriter writer) { writeBehind().setWriter(std::move(writer)); }

}  // namespace vv::settings
