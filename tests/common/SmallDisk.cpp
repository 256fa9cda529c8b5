/*
 * Mounts a tmpfs by running the system's mount command and then drives its free space and write
 * access from outside the code under test. The constructor's exit code decides whether the
 * destructor unmounts, so a failed mount leaves only a plain folder behind. Filling and emptying
 * work through one file in that folder, while the access switches remount it in place and keep its
 * contents.
 */
#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStorageInfo>

SmallDisk::SmallDisk(const QString& folder, int bytes) : folder_(folder) {
    QDir().mkpath(folder);
    mounted_ = QProcess::execute(QStringLiteral("mount"),
                                 {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                  QStringLiteral("-o"), QStringLiteral("size=%1").arg(bytes),
                                  QStringLiteral("tmpfs"), folder}) == 0;
}

SmallDisk::~SmallDisk() {
    if (mounted_) QProcess::execute(QStringLiteral("umount"), {folder_});
}

void SmallDisk::fill(int leave) const {
    QFile filler(folder_ + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return;
    // Blocks shrink so that large ones fill quickly and small ones close the gap. Unbuffered
    // writes make each block count before free space is measured again.
    for (int block : {65536, 4096, 512, 64, 1}) {
        const QByteArray bytes(block, 'f');
        for (;;) {
            QStorageInfo disk(folder_);
            disk.refresh();
            if (disk.bytesAvailable() < leave + block) break;
            if (filler.write(bytes) != bytes.size()) break;
        }
    }
}

void SmallDisk::empty() const {
    QFile::remove(folder_ + QStringLiteral("/filler"));
}

bool SmallDisk::makeReadOnly() const {
    return QProcess::execute(QStringLiteral("mount"),
                             {QStringLiteral("-o"), QStringLiteral("remount,ro"), folder_}) == 0;
}

bool SmallDisk::makeWritable() const {
    return QProcess::execute(QStringLiteral("mount"),
                             {QStringLiteral("-o"), QStringLiteral("remount,rw"), folder_}) == 0;
}
