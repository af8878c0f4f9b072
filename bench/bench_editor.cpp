// velaro-bench-editor: the rich-text editor over a long meeting note (5,000 words, 200 task items among paragraphs,
// headings and bullet lists). Figures: loading the note into the editor to its first painted frame, and a keystroke
// in the middle of the note to the repainted text, including the stored HTML written for the change.

#include "bench/TimedRuns.h"
#include "ui/richtext/RichTextEditor.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

#include <cstdio>

using namespace velaro;
using velaro::bench::measure;
using velaro::bench::median;

namespace {

// Each measurement makes 21 calls, the first untimed as the warm-up. With 20 kept times, the
// median is the mean of the 10th and 11th in order.
constexpr int kRuns = 20;

// Builds the same note on every run. Each section counts 8 × 28 words in paragraphs, 16 in bullets
// and 60 in tasks, 300 in all, so 20 sections give 6,000 words and 200 tasks; the words of the
// headings are not counted.
QString longNote(int* wordCount, int* taskCount) {
    const QStringList words = QStringLiteral("preventivo listino sconto cliente rilascio sprint verifica configuratore "
                                             "riunione decisione prossimo passo portale integrazione dati report stima")
                                  .split(QLatin1Char(' '));
    int w = 0;
    const auto sentence = [&](int length) {
        QStringList out;
        for (int i = 0; i < length; ++i) {
            // w runs on across sentences while i restarts, so within a sentence the index steps by
            // 8 through the 17 words: the first sentence takes 0, 8, 16, 7. As 8 and 17 share no
            // factor, no word repeats within 17.
            out.append(words[(w++ * 7 + i) % words.size()]);
        }
        return out.join(QLatin1Char(' '));
    };
    QString html;
    int tasks = 0;
    for (int section = 0; section < 20; ++section) {
        html += QStringLiteral("<h2>Punto %1</h2>").arg(section + 1);
        for (int p = 0; p < 8; ++p) {
            html += QStringLiteral("<p>") + sentence(20) + QStringLiteral(" <strong>") + sentence(3) +
                    QStringLiteral("</strong> ") + sentence(5) + QStringLiteral("</p>");
        }
        html += QStringLiteral("<ul><li><p>") + sentence(8) + QStringLiteral("</p></li><li><p>") + sentence(8) +
                QStringLiteral("</p></li></ul>");
        html += QStringLiteral("<ul data-type=\"taskList\">");
        for (int t = 0; t < 10; ++t, ++tasks) {
            // Items 0, 3, 6 and 9 of each ten are checked, so both states of the box are loaded
            // and painted.
            const bool done = t % 3 == 0;
            html += QStringLiteral("<li data-type=\"taskItem\" data-checked=\"%1\"><label><input "
                                   "type=\"checkbox\"%2><span></span></label><div><p>")
                        .arg(done ? u"true" : u"false", done ? u" checked=\"checked\"" : u"") +
                    sentence(6) + QStringLiteral("</p></div></li>");
        }
        html += QStringLiteral("</ul>");
    }
    html += QStringLiteral("<p></p>");
    *wordCount = w;
    *taskCount = tasks;
    return html;
}

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin when QApplication is constructed, so the default has to be set
    // before that; a platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    int words = 0;
    int tasks = 0;
    const QString note = longNote(&words, &tasks);

    RichTextEditor editor;
    editor.resize(820, 860);
    editor.show();
    if (!QTest::qWaitForWindowExposed(&editor)) {
        return 1;
    }
    // An outside value is taken only while the person is not typing in the editor.
    editor.setFocusPolicy(Qt::NoFocus);
    // The new policy does not take away focus the editor already got when shown.
    editor.clearFocus();
    // Emptying the editor untimed makes every timed call load the whole note. The last step is a
    // load, so the note is still in place for the comparison below.
    const QList<double> load = measure(
        kRuns,
        [&] {
            editor.setValue(note);
            editor.viewport()->repaint();
        },
        [&] { editor.setValue(QString()); });
    // The times count only if the editor took in the whole note, so its value must equal the input
    // character for character. On a mismatch, the text around the first difference is printed.
    if (editor.value() != note) {
        const QString back = editor.value();
        qsizetype at = 0;
        while (at < back.size() && at < note.size() && back[at] == note[at]) {
            ++at;
        }
        std::fprintf(stderr, "velaro-bench-editor: the note did not come back as it went in, at %lld:\n%s\n%s\n",
                     qlonglong(at), qPrintable(note.mid(std::max<qsizetype>(0, at - 80), 200)),
                     qPrintable(back.mid(std::max<qsizetype>(0, at - 80), 200)));
        return 1;
    }

    // Typing in the middle of the note, in view; every change writes the stored HTML.
    QString stored;
    // Connected after the loads, so only changes from here on can fill the string.
    QObject::connect(&editor, &RichTextEditor::changed, [&](const QString& html) { stored = html; });
    editor.setFocusPolicy(Qt::StrongFocus);
    editor.activateWindow();
    editor.setFocus();
    QTextCursor middle(editor.document()->findBlockByNumber(editor.document()->blockCount() / 2));
    middle.movePosition(QTextCursor::EndOfBlock);
    editor.setTextCursor(middle);
    editor.ensureCursorVisible();
    int flip = 0;
    // Odd calls type a letter and even ones delete it, so the note never grows by more than one
    // character.
    const QList<double> keystroke = measure(kRuns, [&] {
        QTest::keyClick(&editor, ++flip % 2 ? Qt::Key_A : Qt::Key_Backspace);
        editor.viewport()->repaint();
    });
    // Still empty means no change was reported with its HTML, and the keystroke times would not
    // include that work.
    if (stored.isEmpty()) {
        return 1;
    }

    std::printf("editor over a note of %d words, %d task items, %d blocks; median of %d runs (ms)\n", words, tasks,
                editor.document()->blockCount(), kRuns);
    std::printf("  loading to the first painted frame:  %.2f\n", median(load));
    std::printf("  keystroke to the repainted text:     %.2f\n", median(keystroke));
    return 0;
}
