/*
 * Keeps the global shortcuts in one static table and searches it from top to bottom for a key
 * press. The lookup expects its caller to have checked the modifier already; it compares only the
 * key and the Shift state, then decides whether the row applies while typing. Row order matters
 * only where two entries could match the same press.
 */
#include "ui/shell/GlobalKeys.h"

#include <QCoreApplication>

namespace velaro {

namespace {

// The list is built on first use and never changes afterwards, so the span given out by
// globalKeyRows stays valid until the program ends.
const QList<GlobalKeyRow>& rows() {
    static const QList<GlobalKeyRow> table{
        {{{Qt::Key_K, ShiftRule::Either, GlobalCommand::TogglePalette}},
         "{mod} K",
         QT_TRANSLATE_NOOP("velaro::ShortcutSheet", "Cerca ed esegui comandi"),
         true},
        {{{Qt::Key_N, ShiftRule::With, GlobalCommand::NewCallNote}},
         "{mod} ⇧ N",
         QT_TRANSLATE_NOOP("velaro::ShortcutSheet", "Nuova nota di call (cattura veloce)"),
         true},
        {{{Qt::Key_T, ShiftRule::With, GlobalCommand::QuickTodo}},
         "{mod} ⇧ T",
         QT_TRANSLATE_NOOP("velaro::ShortcutSheet", "Nuovo todo"),
         true},
        {{{Qt::Key_N, ShiftRule::Without, GlobalCommand::NewInContext}},
         "{mod} N",
         QT_TRANSLATE_NOOP("velaro::ShortcutSheet", "Nuovo elemento nella pagina (card, nota, todo)"),
         true},
        {{{Qt::Key_1, ShiftRule::Either, GlobalCommand::OpenPage, PageId::Home},
          {Qt::Key_2, ShiftRule::Either, GlobalCommand::OpenPage, PageId::Todo},
          {Qt::Key_3, ShiftRule::Either, GlobalCommand::OpenPage, PageId::Notes}},
         "{mod} 1 / 2 / 3",
         QT_TRANSLATE_NOOP("velaro::ShortcutSheet", "Oggi · Todo · Note"),
         true},
        {{{Qt::Key_Comma, ShiftRule::Either, GlobalCommand::OpenPage, PageId::Settings}},
         "{mod} ,",
         QT_TRANSLATE_NOOP("velaro::ShortcutSheet", "Impostazioni"),
         true},
        {{{Qt::Key_BracketLeft, ShiftRule::Either, GlobalCommand::Back}},
         "{mod} [",
         QT_TRANSLATE_NOOP("velaro::ShortcutSheet", "Indietro"),
         true},
        {{{Qt::Key_Z, ShiftRule::Without, GlobalCommand::Undo}, {Qt::Key_Z, ShiftRule::With, GlobalCommand::Redo}},
         "{mod} Z  /  {mod} ⇧ Z",
         QT_TRANSLATE_NOOP("velaro::ShortcutSheet", "Annulla / Ripristina"),
         false},
        {{{Qt::Key_Y, ShiftRule::Either, GlobalCommand::Redo}},
         "{mod} Y",
         QT_TRANSLATE_NOOP("velaro::ShortcutSheet", "Ripristina"),
         false},
        // Many keyboards type "/" with Shift.
        {{{Qt::Key_Slash, ShiftRule::Either, GlobalCommand::ToggleShortcuts}},
         "{mod} /",
         QT_TRANSLATE_NOOP("velaro::ShortcutSheet", "Questo pannello"),
         true},
    };
    return table;
}

// Either ignores Shift; otherwise rule and state must agree. Without and no Shift compares false
// == false and matches, which is how the two N rows are told apart.
bool shiftMatches(ShiftRule rule, bool shift) {
    return rule == ShiftRule::Either || (rule == ShiftRule::With) == shift;
}

} // namespace

std::span<const GlobalKeyRow> globalKeyRows() {
    return {rows().constData(), std::size_t(rows().size())};
}

std::optional<GlobalKey> findGlobalKey(int key, bool shift, bool inTextField) {
    for (const GlobalKeyRow& row : rows()) {
        for (const GlobalKey& each : row.keys) {
            if (each.key == key && shiftMatches(each.shift, shift)) {
                // The first match ends the search even if its row is off in text fields: Z while
                // typing gives no command, and the key is left to the field.
                if (inTextField && !row.inTextFields) {
                    return std::nullopt; // the field's own meaning of the key
                }
                return each;
            }
        }
    }
    return std::nullopt;
}

} // namespace velaro
