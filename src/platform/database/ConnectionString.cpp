/*
 * Builds connection strings around a file path and takes the path back out of one.
 */
#include "ConnectionString.h"

namespace ConnectionString {

QString plain(const QString& path) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;") +
           QStringLiteral("Persist Security Info=False;") + QStringLiteral("Data Source=") + path;
}

QString withUser(const QString& path) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;") +
           QStringLiteral("Persist Security Info=False;User ID=Admin;") +
           QStringLiteral("Data Source=") + path;
}

QString dataSource(const QString& connectionString) {
    const QString key = QStringLiteral("Data Source=");
    // The key is matched regardless of case, and everything after it, semicolons included, is the
    // path; a string without the key gives an empty path.
    const qsizetype at = connectionString.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    return connectionString.mid(at + key.size());
}

} // namespace ConnectionString
