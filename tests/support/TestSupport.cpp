/*
 * Gives each test program a private environment and puts the program back to its start-up state
 * between tests. prepareEnvironment() must run before the application object: it makes a temporary
 * home folder and points HOME and the XDG folders at it. initApplication() runs after: it sets the
 * names and test mode and opens the settings file inside that home. freshProgram() clears shared
 * state, cached lists, any registered window hook, the settings, the program folder and the clock,
 * in that order; TimeZone swaps the TZ variable for its lifetime.
 */
#include "TestSupport.h"

#include "core/logic/LookupLists.h"
#include "core/logic/NetworkFileNote.h"
#include "core/logic/ProgramFolder.h"
#include "core/logic/SharedState.h"
#include "platform/base/AppError.h"
#include "platform/base/Clock.h"
#include "platform/settings/Settings.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace TestSupport {

namespace {
std::unique_ptr<QTemporaryDir>& home() {
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
int folderCounter = 0;
std::function<void()>& windowsForgotten() {
    static std::function<void()> forget;
    return forget;
}
} // namespace

void prepareEnvironment() {
    // QTemporaryDir replaces the trailing X's with characters that make the folder's name unique.
    home() =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vellagon-test-XXXXXX"));
    const QByteArray path = QFile::encodeName(home()->path());
    qputenv("HOME", path);
    qputenv("XDG_CONFIG_HOME", path + "/.config");
    qputenv("XDG_DATA_HOME", path + "/.local/share");
    // A platform already chosen by whoever started the test is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Deletes the home folder and everything in it when the program exits.
    std::atexit([] { home().reset(); });
}

void initApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("Vellagon"));
    QCoreApplication::setOrganizationName(QStringLiteral("Vellagon"));
    // Test mode makes QStandardPaths return test locations instead of the user's real ones.
    QStandardPaths::setTestModeEnabled(true);
    QDir().mkpath(homeFolder() + QStringLiteral("/settings"));
    Settings::useFile(homeFolder() + QStringLiteral("/settings/Vellagon.ini"));
}

QString homeFolder() {
    return home()->path();
}

QString newFolder() {
    // The counter only rises, so work-1, work-2 and so on are never reused within a run.
    const QString path = homeFolder() + QStringLiteral("/work-%1").arg(++folderCounter);
    QDir().mkpath(path);
    return path;
}

void freshProgram() {
    resetSharedState();
    NetworkFileNote::forget();
    mainLists() = MainLists();
    // Only set once alsoForget() has been called; a test of logic has no windows to forget.
    if (windowsForgotten())
        windowsForgotten()();
    // The file is deleted and then opened again under the same name, so the next settings start
    // empty.
    QFile::remove(Settings::fileName());
    Settings::useFile(Settings::fileName());
    QDir folder(ProgramFolder::path());
    folder.removeRecursively();
    QDir().mkpath(ProgramFolder::path());
    Clock::reset();
}

void alsoForget(std::function<void()> forget) {
    windowsForgotten() = std::move(forget);
}

// qgetenv gives a null array when TZ is unset, which the destructor uses to unset rather than
// restore it; tzset() makes the C library read TZ again.
TimeZone::TimeZone(const char* zone) : m_before(qgetenv("TZ")) {
    qputenv("TZ", zone);
    tzset();
}

TimeZone::~TimeZone() {
    m_before.isNull() ? qunsetenv("TZ") : qputenv("TZ", m_before);
    tzset();
}

bool berlinKnown() {
    const TimeZone berlin("Europe/Berlin");
    // 01:30 falls before the change (+1 hour, 3600 seconds) and 03:30 after it (+2 hours, 7200);
    // both hold only where the zone's data is present.
    return QDateTime(QDate(2024, 3, 31), QTime(1, 30)).offsetFromUtc() == 3600 &&
           QDateTime(QDate(2024, 3, 31), QTime(3, 30)).offsetFromUtc() == 7200;
}

QString errorOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const AppError& e) {
        return e.description();
    }
    return {};
}

} // namespace TestSupport
