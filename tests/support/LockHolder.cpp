/*
 * Holds a database write lock from a thread of its own and measures how long this process's other
 * connections waited for it, by counting the sleeps the engine asks for through a file layer that
 * wraps the system's one and is made the default. The constructor installs that layer, starts the
 * thread, which opens the file through the unwrapped system layer and begins an immediate
 * transaction, and blocks until the thread reports through a promise; a failure ends the program.
 * The thread then polls every millisecond until release() sets the flag or the counted waits reach
 * the limit, and rolls back.
 */
#include "LockHolder.h"

#include <QFile>
#include <future>
#include <sqlite3.h>

namespace {

std::atomic<qint64> sleptMicroseconds = 0;
sqlite3_vfs* systemVfs = nullptr;

// The system's file layer with its sleeps counted: the engine sleeps only while it waits for a
// lock that another connection holds.
int countedSleep(sqlite3_vfs*, int microseconds) {
    // The wait stays real; the count grows by the microseconds asked for, not by the value the
    // system layer returns.
    const int slept = systemVfs->xSleep(systemVfs, microseconds);
    sleptMicroseconds += microseconds;
    return slept;
}

} // namespace

void LockHolder::countWaits() {
    // Built once, on the first call: a copy of the default layer with only its name and sleep
    // replaced; it is static because the engine keeps the pointer it is registered with.
    static sqlite3_vfs counting = [] {
        systemVfs = sqlite3_vfs_find(nullptr);
        sqlite3_vfs vfs = *systemVfs;
        vfs.zName = "counting-waits";
        vfs.xSleep = countedSleep;
        return vfs;
    }();
    // Registers it as the default only when it is not already, so each constructor's call does
    // nothing more after the first.
    if (sqlite3_vfs_find(nullptr) != &counting)
        sqlite3_vfs_register(&counting, 1);
}

LockHolder::LockHolder(const QString& path, int waitMs) {
    countWaits();
    std::promise<bool> taken;
    std::future<bool> isTaken = taken.get_future();
    m_thread = std::thread(
        [this, waitMs, taken = std::move(taken), file = QFile::encodeName(path)]() mutable {
            sqlite3* db = nullptr;
            // The system's own file layer: this connection's waits (there are none) are not
            // counted.
            const bool took =
                sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, systemVfs->zName) ==
                    SQLITE_OK &&
                sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
            // Taken after the lock and before the promise is set, so the constructor returns with
            // the baseline in place; earlier waits are not counted.
            m_start = sleptMicroseconds;
            taken.set_value(took);
            // With waitMs 500 the loop ends once the counted sleeps since the baseline reach
            // 500000 microseconds.
            while (took && !m_released && (waitMs < 0 || waitedMs() < waitMs))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        });
    if (!isTaken.get())
        qFatal("cannot lock %s", qPrintable(path));
}

LockHolder::~LockHolder() {
    release();
}

void LockHolder::release() {
    m_released = true;
    if (m_thread.joinable())
        m_thread.join();
}

int LockHolder::waitedMs() const {
    // Whole milliseconds, truncated: 1999 microseconds give 1.
    return int((sleptMicroseconds - m_start) / 1000);
}
