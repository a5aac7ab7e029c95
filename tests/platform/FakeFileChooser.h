#pragma once
// The freedesktop file-chooser portal on a test's private bus: answers after a pause, as a
// portal showing its window would; the chosen path (empty: a refusal) comes as the request's
// Response signal. It keeps the options of the last question.
#include "tests/support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QThread>

#include <gtest/gtest.h>

class FakeFileChooser : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
public:
    QString chosen;
    QVariantMap lastOptions;

public slots:
    QDBusObjectPath OpenFile(const QString&, const QString&, const QVariantMap& options) {
        return answer(options);
    }
    QDBusObjectPath SaveFile(const QString&, const QString&, const QVariantMap& options) {
        return answer(options);
    }

private:
    QDBusObjectPath answer(const QVariantMap& options);
};

// A private session bus with the fake portal on a thread of its own. The session bus is
// connected once per process, so a program holds one test of it.
class FileChooserTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bus_.ok()) GTEST_SKIP() << "no dbus-daemon";
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus_.address().toUtf8());
        portal.moveToThread(&thread_);
        thread_.start();
        QDBusConnection server = bus_.connect(QStringLiteral("portal"));
        ASSERT_TRUE(server.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"),
                                          &portal, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(server.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }
    void TearDown() override {
        thread_.quit();
        thread_.wait();
    }

    PrivateBus bus_;
    QThread thread_;
    FakeFileChooser portal;
};
