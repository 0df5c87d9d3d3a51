// Work that would keep the window's thread busy long enough to be seen (the seat rules' check
// and draw), run on a thread of its own. While the program waits for it, the windows keep
// painting but take no input.
#pragma once

#include <QThread>
#include <functional>
#include <memory>

namespace Platform {

class BackgroundWork {
public:
    // Starts the work at once.
    explicit BackgroundWork(std::function<void()> work);
    // Waits for the work, should it still run.
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Returns when the work is done. Should it run longer than patienceMs (when given),
    // onImpatience is called once, on this thread (to tell the work to stop, for instance).
    void wait(int patienceMs = -1, const std::function<void()>& onImpatience = {});

private:
    std::unique_ptr<QThread> m_thread;
};

} // namespace Platform
