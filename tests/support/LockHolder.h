#pragma once

#include <QString>
#include <atomic>
#include <thread>

// Another program's write lock on a file: a connection of its own, in a thread of its own,
// takes it (BEGIN IMMEDIATE) before the constructor returns and holds it until this process's
// connections have waited for it a given time, or until release(). The waits are counted in
// the engine's own sleeps between its tries, so a slow machine changes how long a test runs,
// never what it sees.
class LockHolder {
public:
    // Let go once the waits add up to waitMs; a negative waitMs holds until release().
    LockHolder(const QString& path, int waitMs);
    // Releases the lock, if still held.
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    void release();
    // How long this process's connections have waited for a lock since this one was taken, in
    // milliseconds (the sleeps the engine asked for).
    int waitedMs() const;

    // Makes every connection opened from now on count its waits (done by the constructor too;
    // a connection opened before is not counted).
    static void countWaits();

private:
    qint64 m_start = 0;
    std::atomic<bool> m_released = false;
    std::thread m_thread;
};
