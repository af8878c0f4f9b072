#pragma once

#include "core/document/RecordIndex.h"
#include "core/document/WorkspaceDocument.h"

#include <functional>
#include <unordered_map>
#include <vector>

namespace velaro {

// The working copy a store recipe edits. Reading goes to the draft as it is now; editing a record copies it on
// first write, so records the recipe never touches stay shared with the previous document. `finish` puts back the
// original record wherever an edited copy ended up equal to it, and the original collection wherever its elements
// are all the same again, so a recipe that changed nothing yields a document equal to the base.
class DocumentDraft {
public:
    explicit DocumentDraft(const WorkspaceDocument& base);
    DocumentDraft(const DocumentDraft&) = delete;
    DocumentDraft& operator=(const DocumentDraft&) = delete;

    const WorkspaceDocument& current() const { return m_doc; }

    // The collection itself, for inserting, removing and reordering records.
    template <class R> RecordList<R>& list() {
        static_assert(collectionOf<R>() != nullptr, "R is no record type of the document");
        return m_doc.*collectionOf<R>();
    }

    // A writable record: copied on the first write of this recipe. Null when no record has that id.
    template <class R> R* edit(const QString& id) {
        const qsizetype index = indexOfRecord(std::as_const(list<R>()), id);
        return index < 0 ? nullptr : editAt<R>(index);
    }

    template <class R> R* editAt(qsizetype index) {
        Ptr<R>& slot = list<R>()[index];
        auto owned = m_owned.find(slot.get());
        if (owned != m_owned.end()) {
            return static_cast<R*>(owned->second.writable.get());
        }
        auto copy = std::make_shared<R>(*slot);
        m_owned.emplace(copy.get(), Owned{copy, slot});
        slot = copy;
        return copy.get();
    }

    // Applies `change` to every record of the collection for which `matches` holds; returns how many there were.
    template <class R>
    qsizetype editWhere(const std::function<bool(const R&)>& matches, const std::function<void(R&)>& change) {
        const RecordList<R>& records = list<R>(); // read without writing, so unmatched chunks stay shared
        qsizetype count = 0;
        for (qsizetype i = 0; i < records.size(); ++i) {
            if (matches(*records[i])) {
                change(*editAt<R>(i));
                ++count;
            }
        }
        return count;
    }

    // Appends a new record and returns it for further writes within this recipe.
    template <class R> R& add(R record) {
        auto created = std::make_shared<R>(std::move(record));
        m_owned.emplace(created.get(), Owned{created, nullptr});
        list<R>().append(created);
        return *created;
    }

    template <class R> R& insert(qsizetype index, R record) {
        auto created = std::make_shared<R>(std::move(record));
        m_owned.emplace(created.get(), Owned{created, nullptr});
        list<R>().insert(index, created);
        return *created;
    }

    // Removes the record with that id; false when there is none.
    template <class R> bool remove(const QString& id) {
        return list<R>().removeIf([&](const Ptr<R>& r) { return r->id == id; }) > 0;
    }

    template <class R> qsizetype removeWhere(const std::function<bool(const R&)>& matches) {
        return list<R>().removeIf([&](const Ptr<R>& r) { return matches(*r); });
    }

    AppSettings& settings() { return m_doc.settings; }
    QJsonObject& extra() { return m_doc.extra; }

    // The finished document, sharing every record and collection that ended up unchanged with `base`.
    WorkspaceDocument finish() &&;

private:
    struct Owned {
        std::shared_ptr<void> writable;
        std::shared_ptr<const void> original; // null for records created by this recipe
    };

    template <class R> void restoreUnchanged(const RecordList<R>& base, RecordList<R>& edited);

    const WorkspaceDocument& m_base;
    WorkspaceDocument m_doc;
    std::unordered_map<const void*, Owned> m_owned;
};

} // namespace velaro
