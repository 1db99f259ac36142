/*
 * Tests the single-instance check over a socket path. A first copy on a fresh path finds no other
 * copy. A second copy on the same path finds the first, and the first's raise callback fires once
 * the event loop has run. A socket file that is left bound with nobody listening does not stop a
 * new copy from starting. The default name carries the user's id.
 */
#include "gui/SingleInstance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstring>

#include "support/Process.h"

namespace corvena {
namespace {

// Runs the Qt event loop in slices of up to 20 ms until done returns true or 3000 ms have passed;
// on timeout it returns quietly, so the caller's EXPECT reports the failure.
void waitFor(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

TEST(SingleInstance, ASecondCopyFindsTheFirstAndAsksItToRaiseItsWindow) {
    test::TempDir dir;
    const QString name = QString::fromStdString(dir.file("corvena.socket"));
    SingleInstance first(name);
    int raised = 0;
    first.onRaiseRequest = [&] { ++raised; };
    ASSERT_FALSE(first.anotherIsRunning());
    SingleInstance second(name);
    EXPECT_TRUE(second.anotherIsRunning());
    // The raise request reaches the first copy through the socket, so the callback only runs while
    // events are processed; without this wait raised would still be 0.
    waitFor([&] { return raised == 1; });
    EXPECT_EQ(raised, 1);
}

TEST(SingleInstance, ASocketLeftByACrashedCopyDoesNotBlockTheStart) {
    test::TempDir dir;
    const std::string path = dir.file("corvena.socket");
    // A socket bound and never removed, as a copy that crashed leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copying at most size - 1 bytes into the zero-initialised address keeps sun_path terminated
    // even when the path is too long.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(path)));

    SingleInstance starting(QString::fromStdString(path));
    // The stale file must not count as a running copy.
    EXPECT_FALSE(starting.anotherIsRunning());
    // It runs now: a later copy finds it.
    SingleInstance later(QString::fromStdString(path));
    EXPECT_TRUE(later.anotherIsRunning());
}

TEST(SingleInstance, TheSocketIsTheUsersOwn) {
    const QString name = SingleInstance::defaultName();
    // Putting getuid() into the name gives each user a socket of their own.
    EXPECT_TRUE(name.endsWith(QStringLiteral("/corvena-%1.socket").arg(::getuid())))
        << name.toStdString();
}

}  // namespace
}  // namespace corvena
