/*
 * Checks option matching and the rule for offering creation as plain functions, then the picker
 * widget through key presses, clicks and signal spies. In the widget, options go in, the query
 * narrows and ranks them, and a key or a click ends in a signal that carries an option's id or the
 * new name. The picker reports a choice and the caller sets the selection, which decides the
 * ticks. Search field and rows are found by object name, so renaming those objects breaks the
 * tests.
 */
#include "ui/widgets/Popover.h"
#include "ui/widgets/SearchablePicker.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace velaro;

namespace {

QList<PickerOption> optionsNamed(const QStringList& labels) {
    QList<PickerOption> options;
    for (const QString& label : labels) {
        // Deriving the id from the label lets a test write the expected id by hand, such as
        // id-Marta, and still notice a label reported in place of an id. Labels must be unique
        // within a list.
        options.append(PickerOption{QStringLiteral("id-") + label, label, {}, {}, {}});
    }
    return options;
}

QStringList labelsOf(const QList<PickerOption>& options) {
    QStringList labels;
    for (const PickerOption& option : options) {
        labels.append(option.label);
    }
    return labels;
}

QList<QAbstractButton*> rows(const SearchablePicker& picker, const QString& name) {
    QList<QAbstractButton*> result;
    for (QAbstractButton* row : picker.findChildren<QAbstractButton*>(name)) {
        // findChildren() also returns hidden buttons. isVisibleTo() tells whether a row would
        // appear if the picker were shown, whereas isVisible() would be false throughout, as the
        // tests that use this helper don't show the picker.
        if (row->isVisibleTo(&picker)) {
            result.append(row);
        }
    }
    return result;
}

// Searches the row's labels at any depth for one that reads exactly ✓. A hidden label counts too,
// so an unticked row must not keep a tick that is merely hidden.
bool isTicked(const QAbstractButton* row) {
    const QList<QLabel*> labels = row->findChildren<QLabel*>();
    return std::any_of(labels.begin(), labels.end(), [](const QLabel* label) { return label->text() == u"✓"; });
}

} // namespace

class TestSearchablePicker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void matching_data();
    void matching();
    void creationIgnoresLetterCase_data();
    void creationIgnoresLetterCase();
    void searchFieldAppearsWhenNeeded_data();
    void searchFieldAppearsWhenNeeded();
    void keysMoveTheHighlightWithinTheList();
    void enterPicksTheFirstOptionUntilMoved();
    void enterCreatesWhenNothingIsListed();
    void existingLabelInOtherCaseOffersNoCreation();
    void noneEntryOnlyWithoutQuery();
    void nothingFoundSaysSo();
    void clickReportsAndTicksSelected();
    void searchTakesTheFocusInAPopover();
};

void TestSearchablePicker::matching_data() {
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected");
    const QStringList labels{QStringLiteral("Sprint review"), QStringLiteral("Roadmap"), QStringLiteral("Bug report"),
                             QStringLiteral("Release")};
    QTest::newRow("no query lists all in order") << labels << QString() << labels;
    QTest::newRow("blank query lists all") << labels << QStringLiteral("  ") << labels;
    // Release begins with "re"; Bug report has it at index 4 and Sprint review at index 7, while
    // Roadmap has no e and drops out. The expected order is the reverse of the input, so a filter
    // that doesn't rank would fail.
    QTest::newRow("best score first") << labels << QStringLiteral("re")
                                      << QStringList{QStringLiteral("Release"), QStringLiteral("Bug report"),
                                                     QStringLiteral("Sprint review")};
    // The letters r, d, m and p occur in this order in Roadmap, with gaps between them; no other
    // label has a d.
    QTest::newRow("subsequence matches count")
        << labels << QStringLiteral("rdmp") << QStringList{QStringLiteral("Roadmap")};
    // The exact label Alfa scores no higher than Alfa due, which merely starts with the query.
    // Sorting must therefore be stable to keep Alfa due first.
    QTest::newRow("equal scores keep their order")
        << QStringList{QStringLiteral("Alfa due"), QStringLiteral("Beta"), QStringLiteral("Alfa")}
        << QStringLiteral("alfa") << QStringList{QStringLiteral("Alfa due"), QStringLiteral("Alfa")};
    QTest::newRow("accents are folded") << QStringList{QStringLiteral("Perché no"), QStringLiteral("Altro")}
                                        << QStringLiteral("perche") << QStringList{QStringLiteral("Perché no")};
    QTest::newRow("no match lists nothing") << labels << QStringLiteral("xyz") << QStringList();
}

void TestSearchablePicker::matching() {
    QFETCH(QStringList, labels);
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    QCOMPARE(labelsOf(matchPickerOptions(optionsNamed(labels), query)), expected);
}

void TestSearchablePicker::creationIgnoresLetterCase_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("offered");
    QTest::newRow("same label in other case") << QStringLiteral("design") << false;
    // Blanks around the query are cut before the comparison, so this is DESIGN against Design.
    QTest::newRow("same label with blanks around") << QStringLiteral("  DESIGN ") << false;
    // Whole labels are compared: Design being the start of Designer does not prevent creation.
    QTest::newRow("a longer label") << QStringLiteral("Designer") << true;
    QTest::newRow("a new label") << QStringLiteral("Frontend") << true;
    // Nothing is left after trimming, so there would be no name to create.
    QTest::newRow("only blanks") << QStringLiteral("   ") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestSearchablePicker::creationIgnoresLetterCase() {
    QFETCH(QString, query);
    QFETCH(bool, offered);
    const auto options = optionsNamed({QStringLiteral("Design"), QStringLiteral("Backend")});
    QCOMPARE(pickerOffersCreation(options, query), offered);
}

void TestSearchablePicker::searchFieldAppearsWhenNeeded_data() {
    QTest::addColumn<int>("optionCount");
    QTest::addColumn<bool>("creatable");
    QTest::addColumn<QString>("placeholder"); // given to the picker; empty: none given
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("shownPlaceholder");
    // The limit lies between 6 and 7 options. The placeholder is expected even here, where the
    // field exists but stays hidden.
    QTest::newRow("6 options need no search") << 6 << false << QString() << false << QStringLiteral("Cerca…");
    QTest::newRow("7 options are searchable") << 7 << false << QString() << true << QStringLiteral("Cerca…");
    QTest::newRow("a given placeholder") << 7 << false << QStringLiteral("Cerca persone…") << true
                                         << QStringLiteral("Cerca persone…");
    // Creation overrides both the limit and the caller's placeholder. The test body sets the
    // placeholder after setCreatable(), so the later call must not displace the creation text.
    QTest::newRow("creation shows it even for few options")
        << 2 << true << QStringLiteral("Cerca persone…") << true << QStringLiteral("Cerca o crea…");
}

void TestSearchablePicker::searchFieldAppearsWhenNeeded() {
    QFETCH(int, optionCount);
    QFETCH(bool, creatable);
    QFETCH(QString, placeholder);
    QFETCH(bool, shown);
    QFETCH(QString, shownPlaceholder);
    QStringList labels;
    for (int i = 0; i < optionCount; ++i) {
        labels.append(QStringLiteral("Opzione %1").arg(i));
    }
    SearchablePicker picker;
    picker.setOptions(optionsNamed(labels));
    picker.setCreatable(creatable);
    if (!placeholder.isEmpty()) {
        picker.setPlaceholder(placeholder);
    }
    auto* search = picker.findChild<QLineEdit*>(QStringLiteral("pickerSearch"));
    QCOMPARE(picker.isSearchShown(), shown);
    QCOMPARE(search->isVisibleTo(&picker), shown);
    QCOMPARE(search->placeholderText(), shownPlaceholder);
}

void TestSearchablePicker::keysMoveTheHighlightWithinTheList() {
    SearchablePicker picker;
    picker.setOptions(optionsNamed(
        {QStringLiteral("Tag uno"), QStringLiteral("Tag due"), QStringLiteral("Tag tre"), QStringLiteral("Altro")}));
    // Creation also brings in the search field, which four options alone would not show.
    picker.setCreatable(true);
    auto* search = picker.findChild<QLineEdit*>(QStringLiteral("pickerSearch"));
    QSignalSpy picked(&picker, &SearchablePicker::picked);

    QTest::keyClicks(search, QStringLiteral("tag"));
    QCOMPARE(picker.listed().size(), 3);
    // With three options listed the highlight ranges from 0 to 2 and does not wrap: Up at 0 stays
    // at 0, and five Downs stop at 2. Creation is on and no label equals "tag", yet the highlight
    // does not move on to a create row.
    QTest::keyClick(search, Qt::Key_Up);
    QCOMPARE(picker.highlight(), 0);
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(search, Qt::Key_Down);
    }
    QCOMPARE(picker.highlight(), 2);
    QTest::keyClick(search, Qt::Key_Up);
    QCOMPARE(picker.highlight(), 1);

    // Typing starts again from the top.
    QTest::keyClick(search, Qt::Key_Space);
    QCOMPARE(picker.highlight(), 0);
    QTest::keyClick(search, Qt::Key_Down);
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.first().first().toString(), picker.listed().at(1).id);
}

void TestSearchablePicker::enterPicksTheFirstOptionUntilMoved() {
    SearchablePicker picker;
    picker.setOptions(optionsNamed({QStringLiteral("Marta"), QStringLiteral("Marco"), QStringLiteral("Luca")}));
    picker.setCreatable(true);
    auto* search = picker.findChild<QLineEdit*>(QStringLiteral("pickerSearch"));
    QSignalSpy picked(&picker, &SearchablePicker::picked);
    QSignalSpy created(&picker, &SearchablePicker::createRequested);

    // Marta and Marco both match, and "mar" could also be created since no label equals it. The
    // first listed option still wins, and createRequested stays silent.
    QTest::keyClicks(search, QStringLiteral("mar"));
    // Key_Enter is the keypad key; the other tests press Key_Return, and both have to work.
    QTest::keyClick(search, Qt::Key_Enter);
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.first().first().toString(), QStringLiteral("id-Marta"));
    QCOMPARE(created.count(), 0);
}

void TestSearchablePicker::enterCreatesWhenNothingIsListed() {
    SearchablePicker picker;
    picker.setOptions(optionsNamed({QStringLiteral("Design"), QStringLiteral("Backend")}));
    picker.setCreatable(true);
    auto* search = picker.findChild<QLineEdit*>(QStringLiteral("pickerSearch"));
    QSignalSpy picked(&picker, &SearchablePicker::picked);
    QSignalSpy created(&picker, &SearchablePicker::createRequested);

    // The blanks are typed on purpose: the create row's name and the emitted text must both be the
    // trimmed "Urgente".
    QTest::keyClicks(search, QStringLiteral("  Urgente "));
    QVERIFY(picker.listed().isEmpty());
    QVERIFY(picker.offersCreation());
    const QList<QAbstractButton*> createRows = rows(picker, QStringLiteral("pickerCreate"));
    QCOMPARE(createRows.size(), 1);
    QCOMPARE(createRows.first()->accessibleName(), QStringLiteral("Crea “Urgente”"));

    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(created.count(), 1);
    QCOMPARE(created.first().first().toString(), QStringLiteral("Urgente"));
    QCOMPARE(picked.count(), 0);
    // Creating clears the query, so the picker goes back to its full list.
    QCOMPARE(picker.query(), QString());
}

void TestSearchablePicker::existingLabelInOtherCaseOffersNoCreation() {
    SearchablePicker picker;
    picker.setOptions(optionsNamed({QStringLiteral("Design"), QStringLiteral("Backend")}));
    picker.setCreatable(true);
    QSignalSpy created(&picker, &SearchablePicker::createRequested);
    picker.setQuery(QStringLiteral("DESIGN"));
    QVERIFY(!picker.offersCreation());
    QVERIFY(rows(picker, QStringLiteral("pickerCreate")).isEmpty());

    // Enter picks the existing option instead of creating a twin.
    QSignalSpy picked(&picker, &SearchablePicker::picked);
    QTest::keyClick(picker.findChild<QLineEdit*>(QStringLiteral("pickerSearch")), Qt::Key_Return);
    QCOMPARE(created.count(), 0);
    QCOMPARE(picked.first().first().toString(), QStringLiteral("id-Design"));
}

void TestSearchablePicker::noneEntryOnlyWithoutQuery() {
    SearchablePicker picker;
    picker.setOptions(optionsNamed({QStringLiteral("Anna"), QStringLiteral("Bruno")}));
    picker.setNoneEntry(true, QStringLiteral("Nessun assegnatario"));
    QSignalSpy none(&picker, &SearchablePicker::pickedNone);

    QList<QAbstractButton*> noneRows = rows(picker, QStringLiteral("pickerNone"));
    QCOMPARE(noneRows.size(), 1);
    QCOMPARE(noneRows.first()->accessibleName(), QStringLiteral("Nessun assegnatario"));
    // With nothing selected in single choice, the none entry is the current choice and carries the
    // tick.
    QVERIFY(isTicked(noneRows.first()));
    QTest::mouseClick(noneRows.first(), Qt::LeftButton);
    QCOMPARE(none.count(), 1);

    picker.setSelectedIds({QStringLiteral("id-Bruno")});
    // Rows are looked up again after each change, so the test doesn't depend on the picker reusing
    // its buttons.
    QVERIFY(!isTicked(rows(picker, QStringLiteral("pickerNone")).first()));
    // The selection is emptied first, so only multiple choice can explain the missing tick.
    picker.setSelectedIds({});
    picker.setMultiple(true);
    QVERIFY(!isTicked(rows(picker, QStringLiteral("pickerNone")).first()));

    // The query matches Anna, so the none entry disappears because there is a query, not because
    // the list is empty.
    picker.setQuery(QStringLiteral("an"));
    QVERIFY(rows(picker, QStringLiteral("pickerNone")).isEmpty());
}

void TestSearchablePicker::nothingFoundSaysSo() {
    SearchablePicker picker;
    // Seven options are enough to show the search field without creation.
    picker.setOptions(
        optionsNamed({QStringLiteral("Uno"), QStringLiteral("Due"), QStringLiteral("Tre"), QStringLiteral("Quattro"),
                      QStringLiteral("Cinque"), QStringLiteral("Sei"), QStringLiteral("Sette")}));
    picker.setQuery(QStringLiteral("zzz"));
    auto* empty = picker.findChild<QLabel*>(QStringLiteral("pickerEmpty"));
    QVERIFY(empty);
    QCOMPARE(empty->text(), QStringLiteral("Nessun risultato"));

    picker.setCreatable(true);
    // Once creation is on, the create row takes the place of the message. Whether the label is
    // deleted or just hidden is left to the picker.
    QVERIFY(!picker.findChild<QLabel*>(QStringLiteral("pickerEmpty")) ||
            !picker.findChild<QLabel*>(QStringLiteral("pickerEmpty"))->isVisibleTo(&picker));
    QCOMPARE(rows(picker, QStringLiteral("pickerCreate")).size(), 1);
}

void TestSearchablePicker::clickReportsAndTicksSelected() {
    SearchablePicker picker;
    QList<PickerOption> options = optionsNamed({QStringLiteral("Bug"), QStringLiteral("Task")});
    options[0].color = QStringLiteral("rose");
    options[0].hint = QStringLiteral("3");
    picker.setOptions(options);
    picker.setMultiple(true);
    picker.setSelectedIds({QStringLiteral("id-Task")});
    QSignalSpy picked(&picker, &SearchablePicker::picked);

    const QList<QAbstractButton*> optionRows = rows(picker, QStringLiteral("pickerOption"));
    QCOMPARE(optionRows.size(), 2);
    QVERIFY(!isTicked(optionRows[0]));
    QVERIFY(isTicked(optionRows[1]));
    QTest::mouseClick(optionRows[0], Qt::LeftButton);
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.first().first().toString(), QStringLiteral("id-Bug"));

    // The caller answers a pick by changing the selection while the click is still being delivered.
    connect(&picker, &SearchablePicker::picked, &picker, [&picker](const QString& id) { picker.setSelectedIds({id}); });
    // The handler changes the selection inside the click. If the picker rebuilds its rows for
    // that, the clicked button must outlive its own event. Setting {id} also replaces id-Task, so
    // the tick moves to Bug.
    QTest::mouseClick(rows(picker, QStringLiteral("pickerOption"))[0], Qt::LeftButton);
    QVERIFY(isTicked(rows(picker, QStringLiteral("pickerOption"))[0]));
}

void TestSearchablePicker::searchTakesTheFocusInAPopover() {
    QWidget window;
    window.resize(800, 600);
    auto* anchor = new QWidget(&window);
    anchor->setGeometry(50, 50, 100, 30);
    window.show();
    // QApplication::focusWidget() needs an active window, so the popover is opened only after
    // activation.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* popover = new Popover(&window);
    auto* picker = new SearchablePicker;
    picker->setOptions(optionsNamed({QStringLiteral("Uno")}));
    // Without creation a single option would show no search field, and there would be nothing to
    // focus.
    picker->setCreatable(true);
    popover->setContent(picker);
    popover->open(PopoverAnchor::at(anchor));
    QTRY_COMPARE(QApplication::focusWidget(), picker->findChild<QLineEdit*>(QStringLiteral("pickerSearch")));
}

QTEST_MAIN(TestSearchablePicker)
#include "tst_searchablepicker.moc"
