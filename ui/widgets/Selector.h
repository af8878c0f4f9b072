#pragma once

#include "core/store/AppStore.h"

#include <QObject>

#include <functional>
#include <utility>

namespace velaro {

// A value a widget derives from the document, kept up to date: after each change of the document it is derived
// again and `changed` runs only when it differs from the last value. Derive collections and records rather than
// copies of their contents: a `RecordList` or a record pointer compares by identity first, so an edit elsewhere in
// the document costs a few pointer comparisons. It notifies at once, so a widget is never behind the store it
// shows. The owner is the widget; the selector is one of its members.
template <class T> class Selector {
public:
    using Derive = std::function<T(const WorkspaceDocument&)>;
    using Changed = std::function<void(const T&)>;

    Selector(AppStore& store, QObject* owner, Derive derive, Changed changed)
        : m_derive(std::move(derive)), m_changed(std::move(changed)), m_value(m_derive(store.data())) {
        m_connection = QObject::connect(&store, &AppStore::documentChanged, owner,
                                        [this](const WorkspaceDocument&, const WorkspaceDocument& current) {
                                            T next = m_derive(current);
                                            if (!(next == m_value)) {
                                                m_value = std::move(next);
                                                m_changed(m_value);
                                            }
                                        });
    }
    Selector(const Selector&) = delete;
    Selector& operator=(const Selector&) = delete;
    ~Selector() { QObject::disconnect(m_connection); }

    const T& value() const { return m_value; }

private:
    Derive m_derive;
    Changed m_changed;
    T m_value;
    QMetaObject::Connection m_connection;
};

} // namespace velaro
