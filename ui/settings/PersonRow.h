#pragma once

#include "core/document/Person.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QToolButton;

namespace velaro {

class AppStore;
class Avatar;
class ColorSwatches;

// One person of the settings: avatar, name, role, e-mail, "Sono io" and the bin, with the colour swatches under
// the row. Every edit goes through the person update; the bin asks first. The fields keep what the user typed: the
// record is shown again only where it differs (an undo, a change from elsewhere).
class PersonRow : public QWidget {
    Q_OBJECT

public:
    PersonRow(AppStore& store, const Person& person, QWidget* parent = nullptr);

    QString personId() const { return m_id; }
    void present(const Person& person);

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* roleField() const { return m_role; }
    QLineEdit* emailField() const { return m_email; }
    QCheckBox* meBox() const { return m_me; }
    QToolButton* binButton() const { return m_bin; }
    ColorSwatches* swatches() const { return m_swatches; }

private:
    QLineEdit* addField(const QString& objectName, const QString& placeholder, const QString& member);
    void confirmRemoval();

    AppStore& m_store;
    QString m_id;
    QString m_shownName;
    Avatar* m_avatar;
    QLineEdit* m_name;
    QLineEdit* m_role;
    QLineEdit* m_email;
    QCheckBox* m_me;
    QToolButton* m_bin;
    ColorSwatches* m_swatches;
};

} // namespace velaro
