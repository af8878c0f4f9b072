/*
 * Finds a "/" query in the text before the caret, picks the commands that fit it and paints them
 * as a list with one highlighted row. The pieces chain: slashQuery yields the typed word,
 * matchingSlashCommands turns it into pointers into a fixed table, and setEntries sizes the widget
 * to them. The widget runs no command itself; a press on a row only emits its index, which counts
 * in the narrowed list and not in the table. Painting and mouse handling share entryRect, so what
 * is drawn and what reacts stay aligned.
 */
#include "ui/richtext/SlashMenu.h"

#include "core/util/Dates.h"
#include "ui/richtext/RichTextEditor.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Theme.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTextCursor>

#include <array>

namespace velaro {

namespace {

// Counts the "/" itself, so a query can have at most 39 characters; one more pushes the "/" out of
// the window and the match ends.
constexpr int kTriggerWindow = 40;

void insertToday(RichTextEditor& editor) {
    editor.textCursor().insertText(formatIt(QDate::currentDate(), QStringLiteral("EEEE d MMMM yyyy")).toLower() +
                                   QLatin1Char(' '));
}

// Only the weight differs between the two formats, so italic or a highlight at the caret carries
// over. The plain blank after the time keeps the text typed next from being bold.
void insertTime(RichTextEditor& editor) {
    QTextCursor cursor = editor.textCursor();
    QTextCharFormat bold = cursor.charFormat();
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat plain = bold;
    plain.setFontWeight(QFont::Normal);
    cursor.insertText(QTime::currentTime().toString(QStringLiteral("HH:mm")), bold);
    cursor.insertText(QStringLiteral(" "), plain);
    // textCursor() returned a copy; handing it back makes the editor go on from the position and
    // format after the blank.
    editor.setTextCursor(cursor);
}

// Keywords must be lower-case, because only the query is lowered before the comparison. The labels
// are merely marked for translation here and looked up at each use, under the same context name.
const std::array<SlashCommand, 12> kCommands{{
    {"p", QT_TRANSLATE_NOOP("velaro::SlashMenu", "Testo"), QT_TRANSLATE_NOOP("velaro::SlashMenu", "Paragrafo semplice"),
     "testo paragrafo text", LineIcon::Text, nullptr, [](RichTextEditor& e) { e.setParagraph(); }},
    {"h1", QT_TRANSLATE_NOOP("velaro::SlashMenu", "Titolo 1"), "#", "titolo heading h1", LineIcon::Text, "H1",
     [](RichTextEditor& e) { e.toggleHeading(1); }},
    {"h2", QT_TRANSLATE_NOOP("velaro::SlashMenu", "Titolo 2"), "##", "titolo heading h2 sezione", LineIcon::Text, "H2",
     [](RichTextEditor& e) { e.toggleHeading(2); }},
    {"h3", QT_TRANSLATE_NOOP("velaro::SlashMenu", "Titolo 3"), "###", "titolo heading h3", LineIcon::Text, "H3",
     [](RichTextEditor& e) { e.toggleHeading(3); }},
    {"todo", QT_TRANSLATE_NOOP("velaro::SlashMenu", "Lista di cose da fare"), "[ ]",
     "todo task checkbox action item azione azioni cose da fare", LineIcon::CheckSquare, nullptr,
     [](RichTextEditor& e) { e.toggleList(QStringLiteral("task")); }},
    {"ul", QT_TRANSLATE_NOOP("velaro::SlashMenu", "Elenco puntato"), "-", "elenco puntato bullet lista", LineIcon::List,
     nullptr, [](RichTextEditor& e) { e.toggleList(QStringLiteral("ul")); }},
    {"ol", QT_TRANSLATE_NOOP("velaro::SlashMenu", "Elenco numerato"), "1.", "elenco numerato ordered lista",
     LineIcon::ListOrdered, nullptr, [](RichTextEditor& e) { e.toggleList(QStringLiteral("ol")); }},
    {"quote", QT_TRANSLATE_NOOP("velaro::SlashMenu", "Citazione"), ">", "citazione quote", LineIcon::Quote, nullptr,
     [](RichTextEditor& e) { e.toggleQuote(); }},
    {"code", QT_TRANSLATE_NOOP("velaro::SlashMenu", "Blocco di codice"), "```", "codice code", LineIcon::Code, nullptr,
     [](RichTextEditor& e) { e.toggleCodeBlock(); }},
    {"hr", QT_TRANSLATE_NOOP("velaro::SlashMenu", "Divisore"), "---", "divisore linea separatore hr", LineIcon::Minus,
     nullptr, [](RichTextEditor& e) { e.insertRule(); }},
    {"date", QT_TRANSLATE_NOOP("velaro::SlashMenu", "Data di oggi"), "", "data oggi date", LineIcon::Calendar, nullptr,
     insertToday},
    {"time", QT_TRANSLATE_NOOP("velaro::SlashMenu", "Ora attuale"), "", "ora tempo time timestamp", LineIcon::Clock,
     nullptr, insertTime},
}};

QString labelOf(const SlashCommand& command) {
    return QCoreApplication::translate("velaro::SlashMenu", command.label);
}

} // namespace

std::span<const SlashCommand> slashCommands() {
    return kCommands;
}

// For "vedi /tit" the result is position 5 and "tit". "e/o" gives nothing because a letter
// precedes the "/", and "/lista di" gives nothing because a blank ends the query.
std::optional<SlashQuery> slashQuery(const QString& textBeforeCaret) {
    const qsizetype windowStart = std::max<qsizetype>(0, textBeforeCaret.size() - kTriggerWindow);
    const QString window = textBeforeCaret.mid(windowStart);
    static const QRegularExpression pattern(QStringLiteral("/([\\p{L}\\p{N}]*)$"));
    const QRegularExpressionMatch match = pattern.match(window);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // The match counts from the window's start, so it is shifted back to the block: with 60
    // characters the window starts at 20, and a match at 35 means position 55.
    const qsizetype slash = windowStart + match.capturedStart(0);
    // Looks at the whole text rather than the window, so a "/" that is the window's first
    // character still has its predecessor checked.
    if (slash > 0 && !textBeforeCaret[slash - 1].isSpace()) {
        return std::nullopt;
    }
    return SlashQuery{int(slash), match.captured(1)};
}

// Matches anywhere inside a word, not just at its start. With the Italian labels "lista" finds
// three entries: the task list by its label, the bullet and numbered lists by their keywords. The
// pointers stay valid, as the table is never rebuilt.
QList<const SlashCommand*> matchingSlashCommands(const QString& query) {
    const QString wanted = query.toLower();
    QList<const SlashCommand*> matches;
    for (const SlashCommand& command : kCommands) {
        if (wanted.isEmpty() || labelOf(command).toLower().contains(wanted) ||
            QString::fromUtf8(command.keywords).contains(wanted)) {
            matches.append(&command);
        }
    }
    return matches;
}

SlashMenu::SlashMenu(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("slashMenu"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, move events arrive only while a button is held, and hovering would not
    // move the highlight.
    setMouseTracking(true);
    hide();
    repaintOnThemeChange(this);
}

void SlashMenu::setEntries(const QList<const SlashCommand*>& entries) {
    m_entries = entries;
    // The highlight keeps its row number, not its command: row 5 becomes row 2 when three entries
    // remain. With no entries it is 0, so check the list before using it as an index.
    m_highlighted = std::clamp(m_highlighted, 0, std::max(0, int(entries.size()) - 1));
    resize(kWidth, kHeadingHeight + int(entries.size()) * kRowHeight + 8);
    update();
}

void SlashMenu::setHighlighted(int index) {
    m_highlighted = std::clamp(index, 0, std::max(0, int(m_entries.size()) - 1));
    update();
}

void SlashMenu::moveHighlight(int step) {
    const int count = int(m_entries.size());
    if (count > 0) {
        // The remainder of a negative number is negative in C++, hence the added count: from row 0
        // of 12, a step of -1 gives -1, then 11.
        m_highlighted = ((m_highlighted + step) % count + count) % count;
        update();
    }
}

QRect SlashMenu::entryRect(int index) const {
    return QRect(4, kHeadingHeight + index * kRowHeight, width() - 8, kRowHeight);
}

void SlashMenu::mouseMoveEvent(QMouseEvent* event) {
    for (int i = 0; i < m_entries.size(); ++i) {
        // Rows do not overlap, so at most one matches. Over the heading or the margins the
        // highlight stays where it was.
        if (entryRect(i).contains(event->position().toPoint()) && i != m_highlighted) {
            setHighlighted(i);
        }
    }
}

void SlashMenu::mousePressEvent(QMouseEvent* event) {
    // Pressing does not move the focus away from the text (the menu takes none); the entry runs at once.
    for (int i = 0; i < m_entries.size(); ++i) {
        if (entryRect(i).contains(event->position().toPoint())) {
            Q_EMIT entryChosen(i);
            // Leaves right after the signal, since a connected slot may have replaced the entries
            // the loop runs over.
            return;
        }
    }
}

void SlashMenu::paintEvent(QPaintEvent*) {
    const Theme& t = theme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so the one-pixel border falls on whole pixels and is not cut off at
    // the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(t.color(ThemeColor::Line), 1));
    painter.setBrush(t.color(ThemeColor::BgRaised));
    painter.drawRoundedRect(box, Theme::RadiusMd, Theme::RadiusMd);

    painter.setFont(uiFont(11, QFont::DemiBold));
    painter.setPen(t.color(ThemeColor::Ink3));
    painter.drawText(QRect(14, 0, width() - 28, kHeadingHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     tr("Blocchi").toUpper());
    for (int i = 0; i < m_entries.size(); ++i) {
        const SlashCommand& command = *m_entries[i];
        const QRect row = entryRect(i);
        if (i == m_highlighted) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(t.color(ThemeColor::BgActive));
            painter.drawRoundedRect(QRectF(row), Theme::RadiusSm, Theme::RadiusSm);
        }
        const QRectF icon(row.left() + 10, row.center().y() - 11, 22, 22);
        painter.setPen(QPen(t.color(ThemeColor::Line), 1));
        painter.setBrush(t.color(ThemeColor::BgSurface));
        painter.drawRoundedRect(icon, Theme::RadiusXs, Theme::RadiusXs);
        if (command.glyph) {
            painter.setFont(uiFont(10, QFont::Bold));
            painter.setPen(t.color(ThemeColor::Ink2));
            painter.drawText(icon, Qt::AlignCenter, QString::fromLatin1(command.glyph));
        } else {
            paintLineIcon(painter, command.icon, icon.adjusted(4, 4, -4, -4), t.color(ThemeColor::Ink2));
        }
        // Right limit of the label. A hint is painted first and moves it left by the returned
        // amount plus a gap of 6, so a long label is elided before the key cap.
        qreal right = row.right() - 8;
        const QString hint = QCoreApplication::translate("velaro::SlashMenu", command.hint);
        if (!hint.isEmpty()) {
            right -= paintKeyCap(painter, right, row.center().y(), hint) + 6;
        }
        // Set again for each row because the glyph branch changes the font, and the eliding below
        // measures with the painter's current one.
        painter.setFont(uiFont(13));
        painter.setPen(t.color(ThemeColor::Ink));
        const QRectF label(icon.right() + 10, row.top(), right - icon.right() - 10, row.height());
        painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(labelOf(command), Qt::ElideRight, int(label.width())));
    }
}

} // namespace velaro
