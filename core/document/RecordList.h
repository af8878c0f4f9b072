#pragma once

#include <QList>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <memory>

namespace velaro {

template <class T> using Ptr = std::shared_ptr<const T>;

// A list of shared immutable records, stored in chunks of 64 that are themselves shared. Copying a list copies one
// handle; writing one element afterwards copies the chunk handles and that one chunk, not every element. So a
// document that differs from the previous one by one record shares all but one chunk with it, and a long undo
// history of small edits holds little more than the records it changed. Reads cost one more indirection than a
// flat list. Every chunk is full except the last, so an index finds its chunk directly; inserting or removing in
// the middle rewrites the chunks from that position on.
template <class T> class RecordList {
    using Chunk = QList<Ptr<T>>;
    static constexpr qsizetype kChunkShift = 6;
    static constexpr qsizetype kChunkSize = qsizetype(1) << kChunkShift;
    static constexpr qsizetype kChunkMask = kChunkSize - 1;

    template <bool Const> class Iterator {
        using List = std::conditional_t<Const, const RecordList, RecordList>;

    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Ptr<T>;
        using difference_type = qsizetype;
        using reference = std::conditional_t<Const, const Ptr<T>&, Ptr<T>&>;
        using pointer = std::conditional_t<Const, const Ptr<T>*, Ptr<T>*>;

        Iterator() = default;
        Iterator(List* list, qsizetype index) : m_list(list), m_index(index) {}
        operator Iterator<true>() const { return {m_list, m_index}; }

        reference operator*() const { return (*m_list)[m_index]; }
        pointer operator->() const { return &(*m_list)[m_index]; }
        reference operator[](difference_type n) const { return (*m_list)[m_index + n]; }

        Iterator& operator++() { return ++m_index, *this; }
        Iterator operator++(int) { return {m_list, m_index++}; }
        Iterator& operator--() { return --m_index, *this; }
        Iterator operator--(int) { return {m_list, m_index--}; }
        Iterator& operator+=(difference_type n) { return m_index += n, *this; }
        Iterator& operator-=(difference_type n) { return m_index -= n, *this; }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.m_index - b.m_index; }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_index == b.m_index; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.m_index <=> b.m_index; }

        qsizetype index() const { return m_index; }

    private:
        List* m_list = nullptr;
        qsizetype m_index = 0;
    };

public:
    using value_type = Ptr<T>;
    using size_type = qsizetype;
    using difference_type = qsizetype;
    using reference = Ptr<T>&;
    using const_reference = const Ptr<T>&;
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    RecordList() = default;
    RecordList(std::initializer_list<Ptr<T>> records) { append(records.begin(), records.end()); }
    template <std::input_iterator It> RecordList(It first, It last) { append(first, last); }

    qsizetype size() const { return m_size; }
    qsizetype count() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    bool empty() const { return m_size == 0; }

    const Ptr<T>& operator[](qsizetype i) const {
        Q_ASSERT(i >= 0 && i < m_size);
        return m_chunks.at(i >> kChunkShift).at(i & kChunkMask);
    }
    const Ptr<T>& at(qsizetype i) const { return (*this)[i]; }
    // Writing through this shares nothing more with copies of the list than the other chunks.
    Ptr<T>& operator[](qsizetype i) {
        Q_ASSERT(i >= 0 && i < m_size);
        return m_chunks[i >> kChunkShift][i & kChunkMask];
    }
    Ptr<T> value(qsizetype i) const { return i >= 0 && i < m_size ? (*this)[i] : Ptr<T>(); }

    const Ptr<T>& first() const { return (*this)[0]; }
    const Ptr<T>& constFirst() const { return (*this)[0]; }
    const Ptr<T>& front() const { return (*this)[0]; }
    const Ptr<T>& last() const { return (*this)[m_size - 1]; }
    const Ptr<T>& constLast() const { return (*this)[m_size - 1]; }
    const Ptr<T>& back() const { return (*this)[m_size - 1]; }

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_size}; }
    const_iterator cbegin() const { return {this, 0}; }
    const_iterator cend() const { return {this, m_size}; }
    const_iterator constBegin() const { return {this, 0}; }
    const_iterator constEnd() const { return {this, m_size}; }
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, m_size}; }

    qsizetype indexOf(const Ptr<T>& record) const {
        const auto found = std::find(cbegin(), cend(), record);
        return found == cend() ? -1 : found.index();
    }
    bool contains(const Ptr<T>& record) const { return indexOf(record) >= 0; }

    void reserve(qsizetype size) { m_chunks.reserve((size + kChunkMask) >> kChunkShift); }

    void append(Ptr<T> record) {
        if ((m_size & kChunkMask) == 0) {
            m_chunks.append(Chunk());
            m_chunks.last().reserve(kChunkSize);
        }
        m_chunks.last().append(std::move(record));
        ++m_size;
    }
    template <std::input_iterator It> void append(It first, It last) {
        for (; first != last; ++first)
            append(*first);
    }
    void append(const RecordList& records) { append(records.cbegin(), records.cend()); }
    void push_back(Ptr<T> record) { append(std::move(record)); }
    RecordList& operator<<(Ptr<T> record) { return append(std::move(record)), *this; }

    void insert(qsizetype index, Ptr<T> record) {
        Q_ASSERT(index >= 0 && index <= m_size);
        if (index == m_size)
            return append(std::move(record));
        rewriteFrom(index, [&](qsizetype i, const Ptr<T>& current, RecordList& tail) {
            if (i == index)
                tail.append(record);
            tail.append(current);
        });
    }

    void removeAt(qsizetype index) {
        Q_ASSERT(index >= 0 && index < m_size);
        rewriteFrom(index, [&](qsizetype i, const Ptr<T>& current, RecordList& tail) {
            if (i != index)
                tail.append(current);
        });
    }

    // Removes every record for which `matches` holds and returns how many there were; untouched when none does.
    template <class Predicate> qsizetype removeIf(Predicate matches) {
        const auto firstMatch = std::find_if(cbegin(), cend(), matches);
        if (firstMatch == cend())
            return 0;
        const qsizetype before = m_size;
        rewriteFrom(firstMatch.index(), [&](qsizetype, const Ptr<T>& current, RecordList& tail) {
            if (!matches(current))
                tail.append(current);
        });
        return before - m_size;
    }

    void swapItemsAt(qsizetype i, qsizetype j) { std::swap((*this)[i], (*this)[j]); }

    void clear() {
        m_chunks.clear();
        m_size = 0;
    }

    RecordList sliced(qsizetype pos, qsizetype length) const {
        Q_ASSERT(pos >= 0 && length >= 0 && pos + length <= m_size);
        return RecordList(cbegin() + pos, cbegin() + pos + length);
    }
    RecordList sliced(qsizetype pos) const { return sliced(pos, m_size - pos); }
    RecordList first(qsizetype n) const { return sliced(0, n); }
    RecordList last(qsizetype n) const { return sliced(m_size - n, n); }
    RecordList mid(qsizetype pos, qsizetype length = -1) const {
        pos = std::clamp<qsizetype>(pos, 0, m_size);
        return sliced(pos, length < 0 ? m_size - pos : std::min(length, m_size - pos));
    }

    // True when both are copies of one list that neither has written to since.
    bool isSharedWith(const RecordList& other) const { return m_chunks.isSharedWith(other.m_chunks); }

    // The chunks, for walks that skip what two lists still share: chunk c holds the positions from c * chunkSize().
    static constexpr qsizetype chunkSize() { return kChunkSize; }
    qsizetype chunkCount() const { return m_chunks.size(); }
    // True when chunk c of both lists is one and the same chunk: the very same records at the same positions.
    bool sharesChunkWith(const RecordList& other, qsizetype chunk) const {
        if (chunk >= m_chunks.size() || chunk >= other.m_chunks.size())
            return false;
        const Chunk& mine = m_chunks.at(chunk);
        const Chunk& theirs = other.m_chunks.at(chunk);
        return mine.constData() == theirs.constData() && mine.size() == theirs.size();
    }

    // Same records in the same order; chunks still shared with the other list are not looked into.
    friend bool operator==(const RecordList& a, const RecordList& b) {
        if (a.m_size != b.m_size)
            return false;
        if (a.isSharedWith(b))
            return true;
        for (qsizetype c = 0; c < a.m_chunks.size(); ++c) {
            const Chunk& mine = a.m_chunks.at(c);
            const Chunk& theirs = b.m_chunks.at(c);
            if (mine.constData() != theirs.constData() && mine != theirs)
                return false;
        }
        return true;
    }

private:
    // Rebuilds the list from the chunk holding `from` to the end: `visit(i, element, tail)` appends what takes
    // element i's place. The chunks before stay shared; the old ones are read, never written, on the way.
    template <class Visit> void rewriteFrom(qsizetype from, Visit visit) {
        const qsizetype firstChunk = from >> kChunkShift;
        const RecordList& old = *this;
        RecordList tail;
        for (qsizetype i = firstChunk << kChunkShift; i < m_size; ++i)
            visit(i, old[i], tail);
        m_chunks.resize(firstChunk);
        m_chunks.append(std::move(tail.m_chunks));
        m_size = (firstChunk << kChunkShift) + tail.m_size;
    }

    QList<Chunk> m_chunks;
    qsizetype m_size = 0;
};

} // namespace velaro
