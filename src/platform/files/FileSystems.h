#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// What kind of file system holds a file. The engine's locks keep two writers of one database
// file apart only where the file system takes them from every machine at once: on a folder
// reached over the network they may fail, and two computers writing at once can damage a file.
namespace FileSystems {

// A file system as the system names it: statfs's type number, and the mount's type for a file
// system in user space (FUSE), whose number says nothing of where its files are ("fuse.sshfs").
struct Type {
    quint32 magic = 0;
    QByteArray mountType;
};

// Whether files of that type are reached over a network: NFS, SMB and CIFS, AFS, Ceph, Coda,
// 9P, NetWare, and the network file systems in user space (sshfs, rclone, GNOME's shares ...).
bool isNetwork(const Type& type);

// The file system that holds a file, or its folder for a file yet to be made; nothing when
// neither can be reached.
std::optional<Type> typeOf(const QString& path);

// Whether a file lies on a network file system.
bool onNetwork(const QString& path);

// Tests only: typeOf asks this instead of the system. nullptr puts the system back.
using Probe = std::function<std::optional<Type>(const QString& path)>;
void setProbe(Probe probe);

} // namespace FileSystems
