// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A file server's folder as the journal meets it: `source` seen through FUSE at `mountpoint`
// (tests/e2e/slowfs.py, with its options: --hold FILE holds every call while FILE exists, --fail-sync
// fails every fsync), mounted while the object lives. Where FUSE cannot be mounted here (no /dev/fuse,
// no fusepy, not allowed), mounted() is false and whyNot says why: the test skips.

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

class TSlowShare
{
public:
    TSlowShare(const QString& source, const QString& mountpoint, const QStringList& options = {})
        : point(mountpoint)
    {
        const QString script = QFINDTESTDATA("e2e/slowfs.py");
        if (script.isEmpty() || !QFile::exists(u"/dev/fuse"_qs)) {
            whyNot = u"FUSE or tests/e2e/slowfs.py is missing"_qs;
            return;
        }
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(u"/usr/bin/python3"_qs, QStringList{script, source, mountpoint} + options);
        // The mount point itself is never looked at: a held file system would hold the test.
        const QDeadlineTimer ceiling(30'000);
        while (!isMounted() && server.state() != QProcess::NotRunning && !ceiling.hasExpired())
            QTest::qWait(20);
        if (!isMounted())
            whyNot = u"FUSE cannot be mounted here"_qs;
    }

    ~TSlowShare()
    {
        if (server.state() == QProcess::NotRunning)
            return;
        QProcess::execute(u"umount"_qs, {u"-l"_qs, point});
        if (!server.waitForFinished(10'000))
            server.kill();
        server.waitForFinished();
    }

    TSlowShare(const TSlowShare&) = delete;
    TSlowShare& operator=(const TSlowShare&) = delete;

    bool mounted() const { return whyNot.isEmpty(); }
    QString whyNot;

private:
    bool isMounted() const
    {
        QFile table(u"/proc/self/mountinfo"_qs);
        if (!table.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray& line : table.readAll().split('\n'))
            if (line.split(' ').value(4) == QFile::encodeName(point))
                return true;
        return false;
    }

    QString point;
    QProcess server;
};
