// A USB printer that stops taking data must fail the write after the write time-out instead of holding the
// job for ever. The device here is one end of a socket pair whose other end never reads.
#include "platform/usb/FdUsbDevice.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using tavo::platform::FdUsbDevice;
using tavo::platform::UniqueFd;

// Writes 4096-byte pieces the way the transport does until a write fails; the number of bytes taken.
qint64 WriteUntilFailure(FdUsbDevice& device) {
    const QByteArray piece(4096, 'x');
    qint64 total = 0;
    for (int i = 0; i < 100000; ++i) {
        qint64 written = 0;
        if (!device.Write(piece.constData(), piece.size(), &written))
            return total;
        total += written;
    }
    return -1; // 400 MB taken by a peer that reads nothing: the write never failed
}

TEST(UsbWriteTimeoutTest, DeviceThatStopsTakingDataFailsTheWrite) {
    int ends[2] = {-1, -1};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    UniqueFd printerSide(ends[1]);
    FdUsbDevice device{UniqueFd(ends[0]), 10ms, true, nullptr, 50ms};

    auto writes = std::async(std::launch::async, [&device] { return WriteUntilFailure(device); });
    if (writes.wait_for(60s) != std::future_status::ready) {
        printerSide.reset(); // lets the stuck write fail so the thread can end
        writes.wait();
        FAIL() << "a write to a device that takes nothing did not end";
    }
    const qint64 taken = writes.get();
    EXPECT_GT(taken, 0) << "the device took nothing at all";
    EXPECT_NE(taken, -1);
}

TEST(UsbWriteTimeoutTest, DeviceThatTakesDataLateStillGetsIt) {
    int ends[2] = {-1, -1};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    UniqueFd printerSide(ends[1]);
    FdUsbDevice device{UniqueFd(ends[0]), 10ms, true, nullptr, 60s};

    // Fill the pair, then let the printer side drain it while the next write waits for room.
    const qint64 buffered = [&] {
        FdUsbDevice quick(UniqueFd(::dup(ends[0])), 10ms, true, nullptr, 50ms);
        return WriteUntilFailure(quick);
    }();
    ASSERT_GT(buffered, 0);
    // The printer side drains everything until the end of the stream.
    auto reader = std::async(std::launch::async, [fd = printerSide.get()] {
        QByteArray sink(65536, '\0');
        qint64 got = 0;
        for (;;) {
            const ssize_t n = ::read(fd, sink.data(), static_cast<size_t>(sink.size()));
            if (n <= 0)
                return got;
            got += n;
        }
    });
    qint64 written = 0;
    const QByteArray piece(4096, 'y');
    EXPECT_TRUE(device.Write(piece.constData(), piece.size(), &written));
    EXPECT_GT(written, 0);
    ::shutdown(ends[0], SHUT_WR);
    ASSERT_EQ(reader.wait_for(60s), std::future_status::ready) << "the printer side never saw the end";
    EXPECT_EQ(reader.get(), buffered + written);
}

} // namespace
