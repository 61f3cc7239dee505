/*
 * Tells the user about a network file once per run by remembering which files have already been
 * told of; take checks and records in one call.
 */
#include "NetworkFileNote.h"

#include "platform/files/FileOps.h"
#include "platform/files/FileSystems.h"

#include <QList>

namespace {

// File identities are kept rather than paths, so a second name for the same file is found as
// already told.
QList<FileOps::FileId>& told() {
    static QList<FileOps::FileId> files;
    return files;
}

} // namespace

namespace NetworkFileNote {

QString text(const QString& path) {
    return QStringLiteral("The file %1 lies in a network folder, where the locks that keep two "
                          "writers apart do not hold: if two computers write to it at the same "
                          "time, the file can be damaged. Use it from one computer at a time, or "
                          "keep it on this computer's own disk.")
        .arg(FileOps::quotedPath(path));
}

bool due(const QString& path) {
    const std::optional<FileOps::FileId> file = FileOps::fileId(path);
    // A path with no file identity, such as one with no file there, is never due; the network
    // check runs last.
    return file && !told().contains(*file) && FileSystems::onNetwork(path);
}

std::optional<QString> take(const QString& path) {
    if (!due(path))
        return std::nullopt;
    told() << *FileOps::fileId(path);
    return text(path);
}

void forget() {
    told().clear();
}

} // namespace NetworkFileNote
