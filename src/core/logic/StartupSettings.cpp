/*
 * Reads and stores the settings that start-up needs, each with its default, and holds the start-up
 * dialog hooks that other subsystems fill in.
 */
#include "StartupSettings.h"

#include "FieldCaptions.h"
#include "FontSetting.h"
#include "ProgramFolder.h"
#include "SharedState.h"
#include "platform/files/FileOps.h"
#include "platform/settings/Settings.h"

#include <QFileInfo>
#include <cmath>

namespace {
const QString DefaultLogFile = QStringLiteral("DefaultLogFile");
const QString DefaultLogFileKey = QStringLiteral("Default Log File");
const QString Preferences = QStringLiteral("Preferences");
const QString ShowTipsKey = QStringLiteral("Show Tips at Startup");
} // namespace

namespace StartupSettings {

QStringList recentFiles() {
    QStringList files;
    // Six fixed keys are read newest first. An empty entry is skipped and the files after it move
    // up; for example, with only First and Third set, two files come back.
    for (const char* key : {"First", "Second", "Third", "Fourth", "Fifth", "Sixth"}) {
        const QString path =
            Settings::value(QStringLiteral("MostRecentDatabases"), QString::fromLatin1(key));
        if (!path.isEmpty())
            files << path;
    }
    return files;
}

QString databasePath() {
    const QString defaultPath = ProgramFolder::defaultDatabasePath();
    const QString path = Settings::value(DefaultLogFile, DefaultLogFileKey, defaultPath);
    // A stored empty path also falls back to the default file.
    return path.isEmpty() ? defaultPath : path;
}

bool tipsWanted() {
    bool ok = false;
    const double flag =
        Settings::value(Preferences, ShowTipsKey, QStringLiteral("0")).trimmed().toDouble(&ok);
    // The flag is rounded, so "0.4" still means the tips are wanted and "1" means they are not;
    // text that is no number, such as "yes", counts as wanted.
    return !ok || std::nearbyint(flag) == 0;
}

void saveTipsDeactivated(bool deactivated) {
    Settings::setValue(Preferences, ShowTipsKey,
                       deactivated ? QStringLiteral("1") : QStringLiteral("0"));
}

void readFontsCaptionsAndEmployee() {
    readFontSettings();
    gstrDefaultEmployee =
        Settings::value(QStringLiteral("DefaultEmployee"), QStringLiteral("Default Employee"));
    FieldCaptions::read();
}

std::optional<QString> standInForLostFolder(const QString& path) {
    const QString defaultPath = ProgramFolder::defaultDatabasePath();
    if (QFileInfo(QFileInfo(path).absolutePath()).isDir() || FileOps::sameFile(path, defaultPath))
        return std::nullopt;
    return defaultPath;
}

QString lostFolderWayOut(const QString& standIn) {
    return QStringLiteral("Until that folder is back, Display and Enter data open the default "
                          "file %1 instead. A Display window's File menu opens or makes any "
                          "other file, and the file you last work in opens at the next start.")
        .arg(FileOps::quotedPath(standIn));
}

void saveDatabasePath(const QString& path) {
    // An empty path would make the next start open the default file instead of the user's.
    if (!path.isEmpty())
        Settings::setValue(DefaultLogFile, DefaultLogFileKey, path);
}

} // namespace StartupSettings

StartupDialogs& startupDialogs() {
    // Created on first use; each hook stays null until its subsystem sets it.
    static StartupDialogs dialogs;
    return dialogs;
}
