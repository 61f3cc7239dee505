#include "FileSystems.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <linux/magic.h>
#include <sys/vfs.h>

namespace {

// statfs's type numbers of the file systems whose files lie on another machine.
constexpr quint32 NetworkTypes[] = {
    NFS_SUPER_MAGIC, SMB_SUPER_MAGIC, CIFS_SUPER_MAGIC, SMB2_SUPER_MAGIC,
    AFS_SUPER_MAGIC, AFS_FS_MAGIC,    CEPH_SUPER_MAGIC, CODA_SUPER_MAGIC,
    V9FS_MAGIC, // shares of virtual machines
    NCP_SUPER_MAGIC,
};

// The file systems in user space that reach another machine, by their mount type after "fuse.".
const char* const NetworkFuse[] = {"sshfs",     "rclone",    "gvfsd-fuse", "s3fs",
                                   "glusterfs", "ceph-fuse", "curlftpfs"};

FileSystems::Probe& probe() {
    static FileSystems::Probe instance;
    return instance;
}

std::optional<quint32> magicOf(const QString& path) {
    struct statfs info {};
    if (::statfs(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return quint32(info.f_type);
}

} // namespace

namespace FileSystems {

bool isNetwork(const Type& type) {
    for (const quint32 magic : NetworkTypes)
        if (type.magic == magic)
            return true;
    if (type.magic != FUSE_SUPER_MAGIC || !type.mountType.startsWith("fuse."))
        return false;
    const QByteArray kind = type.mountType.mid(5);
    for (const char* network : NetworkFuse)
        if (kind == network)
            return true;
    return false;
}

std::optional<Type> typeOf(const QString& path) {
    if (probe())
        return probe()(path);
    QString at = path;
    std::optional<quint32> magic = magicOf(at);
    if (!magic) {
        at = QFileInfo(path).absolutePath();
        magic = magicOf(at);
    }
    if (!magic)
        return std::nullopt;
    Type type{*magic, {}};
    // Only a file system in user space needs its mount's name; reading the mount table costs.
    if (type.magic == FUSE_SUPER_MAGIC)
        type.mountType = QStorageInfo(at).fileSystemType();
    return type;
}

bool onNetwork(const QString& path) {
    const std::optional<Type> type = typeOf(path);
    return type && isNetwork(*type);
}

void setProbe(Probe newProbe) {
    probe() = std::move(newProbe);
}

} // namespace FileSystems
