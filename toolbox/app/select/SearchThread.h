#pragma once

#include "toolbox/app/select/PrinterSearch.h"

#include <functional>
#include <memory>
#include <thread>

namespace tavo::toolbox {

// The selection window's search thread: one run per start. The run pauses first (the searching dialog is up
// by then), searches, and hands its outcome to `finished` on the search thread; the owner passes it on to its
// own thread. Destruction stops a running search and waits for the thread, so none outlives its window.
class SearchThread {
public:
    using Finished = std::function<void(SearchOutcome outcome)>;

    // How long a run waits before it starts (scaled with the protocol's other waits).
    static constexpr std::chrono::milliseconds StartPause{1000};

    SearchThread() = default;
    ~SearchThread();
    SearchThread(const SearchThread&) = delete;
    SearchThread& operator=(const SearchThread&) = delete;

    // false while a run is still going: a second start never overlaps the first.
    bool Start(int kind, const QString& typedAddress, Finished finished);
    bool IsRunning() const;
    // Raises the stop and waits for the thread.
    void Stop();

private:
    void Join();

    std::shared_ptr<SearchStop> stop_;
    std::shared_ptr<std::atomic<bool>> running_;
    std::thread thread_;
};

} // namespace tavo::toolbox
