#pragma once

// The one way tests build the document they start from: an empty workspace, then the records the test names, each
// added to its collection (the record's type says which), in the order given.
//   const WorkspaceDocument doc = DocumentBuilder().add(board).add(cards).add(person("u1", "Anna"));

#include "core/document/WorkspaceDocument.h"

#include <QList>

#include <functional>

namespace velaro::test {

class DocumentBuilder {
public:
    DocumentBuilder() : m_doc(createEmptyDocument()) {}

    template <class R> DocumentBuilder& add(R record) {
        (m_doc.*collectionOf<R>()).append(makeRecord<R>(std::move(record)));
        return *this;
    }
    template <class R> DocumentBuilder& add(const Ptr<R>& record) {
        (m_doc.*collectionOf<R>()).append(record);
        return *this;
    }
    template <class R> DocumentBuilder& add(const QList<R>& records) {
        for (const R& record : records) {
            add(record);
        }
        return *this;
    }
    template <class R> DocumentBuilder& add(const RecordList<R>& records) {
        for (const Ptr<R>& record : records) {
            add(record);
        }
        return *this;
    }
    DocumentBuilder& settings(const std::function<void(AppSettings&)>& edit) {
        edit(m_doc.settings);
        return *this;
    }

    const WorkspaceDocument& document() const { return m_doc; }
    operator WorkspaceDocument() const { return m_doc; }

private:
    WorkspaceDocument m_doc;
};

} // namespace velaro::test
