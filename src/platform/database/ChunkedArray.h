#pragma once

#include <QtGlobal>
#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// A growing array of plain values kept in chunks of 64 KiB. The allocator serves a block that
// size from its heap and serves it again once freed, where it maps a large block afresh for every
// read and has the kernel fill each page with zeros at first touch: a read of many rows into one
// growing block pays a page fault every 4 KiB, every time. Chunks never move, so the array grows
// without copying, and no more than the rest of its last chunk stands unused.
template <typename T>
class ChunkedArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    static constexpr qsizetype ChunkBytes = 64 * 1024;
    static constexpr qsizetype PerChunk = ChunkBytes / qsizetype(sizeof(T));

    ChunkedArray() = default;
    ChunkedArray(ChunkedArray&& other) noexcept
        : m_chunks(std::move(other.m_chunks)), m_size(std::exchange(other.m_size, 0)) {}
    ChunkedArray& operator=(ChunkedArray&& other) noexcept {
        m_chunks = std::move(other.m_chunks);
        m_size = std::exchange(other.m_size, 0);
        return *this;
    }

    qsizetype size() const { return m_size; }
    const T& at(qsizetype i) const { return m_chunks[size_t(i / PerChunk)][i % PerChunk]; }

    // A new value at the end, to be written in its place: a value built elsewhere and copied in
    // costs a stall of the processor where it was written in parts.
    T& appended() {
        if (m_size == qsizetype(m_chunks.size()) * PerChunk)
            addChunk();
        return m_chunks.back()[m_size++ % PerChunk];
    }
    // Appends n values, across chunk borders where they fall.
    void append(const T* values, qsizetype n) {
        while (n > 0) {
            if (m_size == qsizetype(m_chunks.size()) * PerChunk)
                addChunk();
            const qsizetype room = PerChunk - m_size % PerChunk;
            const qsizetype taken = std::min(room, n);
            std::memcpy(&m_chunks.back()[m_size % PerChunk], values, size_t(taken) * sizeof(T));
            values += taken;
            m_size += taken;
            n -= taken;
        }
    }
    // The n values from i on, where they lie in one chunk; nullptr where they cross a border.
    const T* piece(qsizetype i, qsizetype n) const {
        return i % PerChunk + n <= PerChunk ? &at(i) : nullptr;
    }
    // Copies the n values from i on, across chunk borders.
    void copy(qsizetype i, qsizetype n, T* to) const {
        while (n > 0) {
            const qsizetype taken = std::min(PerChunk - i % PerChunk, n);
            std::memcpy(to, &at(i), size_t(taken) * sizeof(T));
            to += taken;
            i += taken;
            n -= taken;
        }
    }

private:
    void addChunk() { m_chunks.push_back(std::make_unique_for_overwrite<T[]>(size_t(PerChunk))); }

    std::vector<std::unique_ptr<T[]>> m_chunks;
    qsizetype m_size = 0;
};
