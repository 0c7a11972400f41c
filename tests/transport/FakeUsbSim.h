#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <mutex>
#include <thread>

namespace tavo::testing_support {

// The device side of the simulated USB socket protocol for one device lpN, served on a thread: answers
// the "D" channel with a configurable raw ioctl answer and the "O" channel with "K" while the device is
// free, "B" while a client holds it.
// The test talks to the open channel directly through SendToOpen / CloseOpen / ReadFromOpen.
class FakeUsbSim {
public:
    FakeUsbSim(const QString& dir, int index);
    ~FakeUsbSim();
    FakeUsbSim(const FakeUsbSim&) = delete;
    FakeUsbSim& operator=(const FakeUsbSim&) = delete;

    void SetDeviceIdAnswer(const QByteArray& raw);
    // The ioctl answer for a device ID text: 2-byte big-endian length counting itself, then the text.
    static QByteArray IoctlAnswer(const QByteArray& text);

    bool WaitOpened(); // blocks until a client holds the "O" channel (bounded)
    bool SendToOpen(const QByteArray& bytes);
    QByteArray ReadFromOpen(qsizetype size); // bounded wait for exactly size bytes
    void CloseOpen();

private:
    void Serve();
    void Handle(int client);

    int listenFd_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::atomic<int> openFd_{-1};
    std::mutex mutex_;
    QByteArray deviceIdAnswer_;
    std::thread thread_;
};

} // namespace tavo::testing_support
