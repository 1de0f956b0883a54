/*
 * Exercises the one-instance rule: a second start under a held name finds the holder and makes it
 * raise its window, and a destroyed holder frees the name. These two tests use a random name, so
 * that no running program answers them. The third redirects environment variables of the whole
 * process and puts them back at its end.
 */
#include "platform/qt/singleinstance.h"

#include <QDir>
#include <QSignalSpy>
#include <QUuid>
#include <QWidget>
#include <gtest/gtest.h>

using tavo::SingleInstance;

TEST(SingleInstance, SecondStartRaisesTheFirst)
{
    const QString name = "tavo-test-" + QUuid::createUuid().toString(QUuid::Id128);
    SingleInstance first(name);
    ASSERT_FALSE(first.anotherIsRunning());
    QWidget window;
    window.showMinimized();
    first.raiseOnRequest(&window);
    QSignalSpy spy(&first, &SingleInstance::activationRequested);

    SingleInstance second(name);
    EXPECT_TRUE(second.anotherIsRunning());
    // Both instances live in this thread, so the first can serve the request only while wait()
    // runs the event loop; the signal has to arrive during that wait.
    EXPECT_TRUE(spy.wait(2000));
    EXPECT_FALSE(window.isMinimized());
}

TEST(SingleInstance, LeftOverSocketIsTakenOver)
{
    const QString name = "tavo-test-" + QUuid::createUuid().toString(QUuid::Id128);
    {
        SingleInstance crashed(name);
        ASSERT_FALSE(crashed.anotherIsRunning());
    }
    SingleInstance next(name);
    EXPECT_FALSE(next.anotherIsRunning());
}

TEST(SingleInstance, DefaultNameIsTheUsersOwnPerSettingsFolder)
{
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedWinDir = qgetenv("TAVO_WINDIR");
    const QString dir = QDir::temp().filePath("tavo-runtime-" + QUuid::createUuid().toString(QUuid::Id128));
    ASSERT_TRUE(QDir().mkpath(dir));
    qputenv("XDG_RUNTIME_DIR", dir.toUtf8());
    qputenv("TAVO_WINDIR", (dir + "/a").toUtf8());
    const QString a = SingleInstance::defaultName();
    EXPECT_TRUE(a.startsWith(dir + "/tavo-instance-")) << a.toStdString();
    EXPECT_EQ(SingleInstance::defaultName(), a);
    qputenv("TAVO_WINDIR", (dir + "/b").toUtf8());
    EXPECT_NE(SingleInstance::defaultName(), a); // another settings folder, another program
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_TRUE(SingleInstance::defaultName().startsWith("tavo-instance-"));
    // XDG_RUNTIME_DIR is already unset here, so only a non-empty old value needs restoring;
    // TAVO_WINDIR still holds the test's value and needs both branches.
    if (!saved.isEmpty())
        qputenv("XDG_RUNTIME_DIR", saved);
    if (savedWinDir.isEmpty())
        qunsetenv("TAVO_WINDIR");
    else
        qputenv("TAVO_WINDIR", savedWinDir);
    QDir(dir).removeRecursively();
}
