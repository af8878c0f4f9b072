/*
 * Builds the whole shortcut sheet once, in its constructor. The texts are first gathered into
 * groups, the global keys from globalKeyRows() and the rest written out here, and one loop then
 * turns each group into a title and a two-column grid. The same loop records every line as plain
 * text in m_lines, so lines() matches what is drawn.
 */
#include "ui/shell/ShortcutSheet.h"

#include "ui/shell/GlobalKeys.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Theme.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velaro {

namespace {

struct SheetLine {
    QString keys;
    QString meaning;
};

struct SheetGroup {
    QString title;
    QList<SheetLine> lines;
};

QLabel* keyCap(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("shortcutKeys"));
    label->setFont(theme().monoFont());
    label->setContentsMargins(6, 2, 6, 2);
    // The style is handed over as a function, so the colour is looked up when the function runs
    // and not fixed at this point.
    setThemedStyleSheet(label, [] {
        return QStringLiteral("QLabel { background: %1; border-radius: %2px; font-size: 11px; }")
            .arg(theme().color(ThemeColor::BgSunken).name(QColor::HexArgb))
            .arg(int(Theme::RadiusXs));
    });
    setTextColor(label, ThemeColor::Ink2);
    return label;
}

} // namespace

ShortcutSheet::ShortcutSheet(QWidget* owner) : Modal(owner) {
    setObjectName(QStringLiteral("shortcutSheet"));
    setTitle(tr("Scorciatoie"));
    setMaxWidth(720);

    const QString mod = modifierKey();
    QList<SheetGroup> groups;
    SheetGroup everywhere{tr("Ovunque"), {}};
    for (const GlobalKeyRow& row : globalKeyRows()) {
        // The key text carries a {mod} mark in place of the modifier: with "Ctrl+" as modifier,
        // "{mod}K" becomes "Ctrl+K". The meaning is source text and is translated here.
        everywhere.lines.append({QString::fromUtf8(row.keysText).replace(QStringLiteral("{mod}"), mod),
                                 QCoreApplication::translate("velaro::ShortcutSheet", row.meaning)});
    }
    groups.append(everywhere);
    groups.append({tr("Editor (note e descrizioni)"),
                   {{QStringLiteral("/"), tr("Menu blocchi: titoli, liste, action item, data, ora")},
                    {QStringLiteral("[ ]  oppure  - [ ]"), tr("Lista di action item")},
                    {QStringLiteral("#  ##  ###"), tr("Titoli")},
                    {QStringLiteral("-  oppure  1."), tr("Elenchi")},
                    {tr("Seleziona testo"), tr("Trasforma in Todo o Card")},
                    {mod + QStringLiteral(" B / I"), tr("Grassetto / corsivo")}}});
    groups.append({tr("Board"),
                   {{tr("Trascina"), tr("Sposta card tra colonne, sprint e giorni")},
                    {tr("Tasto destro"), tr("Menu rapido della card")},
                    {tr("Doppio clic sul tab"), tr("Rinomina la vista")},
                    {tr("Doppio clic in roadmap"), tr("Crea un’iniziativa in quel giorno")}}});
    groups.append({tr("Todo veloci"),
                   {{QStringLiteral("oggi · domani · lun…dom · 12/11"), tr("Scadenza")},
                    {QStringLiteral("!alta · !media · !bassa"), tr("Priorità")},
                    {QStringLiteral("#lista"), tr("Lista di destinazione")}}});

    auto* body = new QWidget;
    auto* columns = new QHBoxLayout(body);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(28);
    // The two halves have no parent until they join the columns after the loop, which is why the
    // labels are given body as their parent explicitly.
    QVBoxLayout* halves[2] = {new QVBoxLayout, new QVBoxLayout};
    for (qsizetype index = 0; index < groups.size(); ++index) {
        const SheetGroup& group = groups[index];
        // The long first group alone on the left, the others on the right.
        QVBoxLayout* half = halves[index == 0 ? 0 : 1];
        auto* title = new QLabel(group.title, body);
        title->setFont(uiFont(12, QFont::DemiBold));
        setTextColor(title, ThemeColor::Ink3);
        half->addWidget(title);
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(6);
        for (qsizetype line = 0; line < group.lines.size(); ++line) {
            const SheetLine& entry = group.lines[line];
            auto* meaning = new QLabel(entry.meaning, body);
            meaning->setFont(uiFont(13));
            meaning->setWordWrap(true);
            setTextColor(meaning, ThemeColor::Ink);
            grid->addWidget(keyCap(entry.keys, body), int(line), 0, Qt::AlignLeft | Qt::AlignTop);
            grid->addWidget(meaning, int(line), 1);
            // Lines follow the order of the groups, for example "#lista — Lista di destinazione"
            // as the last one.
            m_lines.append(entry.keys + QStringLiteral(" — ") + entry.meaning);
        }
        // The meanings take the spare width and wrap in it, while the key caps keep their natural
        // width.
        grid->setColumnStretch(1, 1);
        half->addLayout(grid);
        half->addSpacing(14);
    }
    for (QVBoxLayout* half : halves) {
        // The stretch takes up the spare height at the bottom, so the shorter half stays aligned
        // to the top. Both halves get the same share of the width.
        half->addStretch(1);
        columns->addLayout(half, 1);
    }
    setBody(body);
}

} // namespace velaro
