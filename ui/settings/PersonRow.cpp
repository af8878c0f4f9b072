/*
 * Each edit of a person in the settings goes straight to the store as an update keyed by the
 * person's id, and the row itself keeps only that id and the last shown name. Data comes back
 * through present(), which the constructor calls once and the settings page calls again for rows
 * it keeps. Showing a record must never count as an edit, so the handlers listen to signals that
 * only user input raises.
 */
#include "ui/settings/PersonRow.h"

#include "core/operations/PersonOperations.h"
#include "ui/widgets/Avatar.h"
#include "ui/widgets/ColorSwatches.h"
#include "ui/widgets/Confirmation.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Painting.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace velaro {

namespace {

constexpr int kNameWidth = 200;
constexpr int kRoleWidth = 170;
constexpr int kAvatarSide = 30;
constexpr int kGap = 8;

// QLineEdit::setText moves the cursor to the end and clears the field's own undo history. Skipping
// equal text lets someone type in the middle of a word while the record is shown again.
void showText(QLineEdit* field, const QString& text) {
    if (field->text() != text) {
        field->setText(text);
    }
}

} // namespace

PersonRow::PersonRow(AppStore& store, const Person& person, QWidget* parent)
    : QWidget(parent), m_store(store), m_id(person.id) {
    setObjectName(QStringLiteral("person:") + person.id);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* row = new QHBoxLayout;
    row->setSpacing(kGap);
    m_avatar = new Avatar(person.name, person.color, this);
    m_avatar->setLarge(true);
    m_name = addField(QStringLiteral("personName"), tr("Nome"), QStringLiteral("name"));
    m_name->setFixedWidth(kNameWidth);
    m_role = addField(QStringLiteral("personRole"), tr("Ruolo"), QStringLiteral("role"));
    m_role->setFixedWidth(kRoleWidth);
    m_email = addField(QStringLiteral("personEmail"), tr("Email"), QStringLiteral("email"));
    m_me = new QCheckBox(tr("Sono io"), this);
    m_me->setObjectName(QStringLiteral("personIsMe"));
    m_me->setFont(uiFont(13));
    styleCheckBox(m_me);
    // clicked comes only from the user; toggled would also fire when present() sets the box, and
    // would write the record back.
    connect(m_me, &QCheckBox::clicked, this, [this](bool checked) {
        updatePerson(m_store, m_id, {{QStringLiteral("isMe"), checked}});
    });
    m_bin = new QToolButton(this);
    m_bin->setObjectName(QStringLiteral("personRemove"));
    m_bin->setAutoRaise(true);
    m_bin->setCursor(Qt::PointingHandCursor);
    m_bin->setIcon(lineIcon(LineIcon::Trash, ThemeColor::Danger));
    m_bin->setToolTip(tr("Rimuovi"));
    m_bin->setAccessibleName(tr("Rimuovi"));
    m_bin->setFixedSize(30, 30);
    connect(m_bin, &QToolButton::clicked, this, &PersonRow::confirmRemoval);
    row->addWidget(m_avatar);
    row->addWidget(m_name);
    row->addWidget(m_role);
    row->addWidget(m_email, 1);
    row->addWidget(m_me);
    row->addWidget(m_bin);
    column->addLayout(row);

    m_swatches = new ColorSwatches(this);
    m_swatches->setObjectName(QStringLiteral("personColor"));
    connect(m_swatches, &ColorSwatches::colorPicked, this, [this](const QString& color) {
        updatePerson(m_store, m_id, {{QStringLiteral("color"), color}});
    });
    auto* under = new QHBoxLayout;
    // Under the fields, past the avatar.
    under->setContentsMargins(kAvatarSide + kGap, 0, 0, 0);
    under->addWidget(m_swatches);
    under->addStretch(1);
    column->addLayout(under);
    // Last, because present() writes into the fields, box, swatches and avatar created above.
    present(person);
}

// The member is the key of the record that the field edits. It is captured by value because the
// handler outlives this call. One update is sent for each change typed.
QLineEdit* PersonRow::addField(const QString& objectName, const QString& placeholder, const QString& member) {
    auto* field = new QLineEdit(this);
    field->setObjectName(objectName);
    field->setPlaceholderText(placeholder);
    field->setAccessibleName(placeholder);
    styleField(field);
    connect(field, &QLineEdit::textEdited, this, [this, member](const QString& text) {
        updatePerson(m_store, m_id, {{member, text}});
    });
    return field;
}

void PersonRow::present(const Person& person) {
    m_shownName = person.name;
    m_avatar->setPerson(person.name, person.color);
    showText(m_name, person.name);
    showText(m_role, person.role);
    showText(m_email, person.email);
    // isMe is optional in the record; an absent value shows as unchecked.
    m_me->setChecked(person.isMe.value_or(false));
    m_swatches->setChosen(person.color);
}

// The question names the person as last shown. The row is the continuation's context, since the
// page may delete the row while the question is open.
void PersonRow::confirmRemoval() {
    confirm(tr("Rimuovere %1?").arg(m_shownName), tr("Verrà tolto come owner da card, workstream e iniziative."),
            tr("Rimuovi"), true)
        .then(this, [this](bool yes) {
            if (yes) {
                // Keep this last: removing the record can lead the page to delete this row.
                deletePerson(m_store, m_id);
            }
        });
}

} // namespace velaro
