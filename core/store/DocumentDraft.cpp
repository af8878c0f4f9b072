#include "core/store/DocumentDraft.h"

#include <algorithm>

namespace velaro {

DocumentDraft::DocumentDraft(const WorkspaceDocument& base) : m_base(base), m_doc(base) {}

template <class R> void DocumentDraft::restoreUnchanged(const RecordList<R>& base, RecordList<R>& edited) {
    // Read-only pass first, so that a collection nobody wrote to is never detached.
    const bool anyOwned =
        std::any_of(edited.cbegin(), edited.cend(), [&](const Ptr<R>& r) { return m_owned.count(r.get()) > 0; });
    if (anyOwned) {
        for (qsizetype i = 0; i < edited.size(); ++i) {
            const Ptr<R>& record = std::as_const(edited)[i];
            auto owned = m_owned.find(record.get());
            if (owned == m_owned.end() || !owned->second.original) {
                continue;
            }
            auto original = std::static_pointer_cast<const R>(owned->second.original);
            if (*original == *record) {
                edited[i] = original; // writes only where an edit is undone, so other chunks stay shared
            }
        }
    }
    if (edited == base) {
        edited = base; // same records in the same order: keep the collection's identity too
    }
}

WorkspaceDocument DocumentDraft::finish() && {
    forEachCollection([this](const char*, auto member) { restoreUnchanged(m_base.*member, m_doc.*member); });
    return std::move(m_doc);
}

} // namespace velaro
