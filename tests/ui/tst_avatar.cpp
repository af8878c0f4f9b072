/*
 * Checks how an avatar turns a name into initials and how its size, tooltip and painted background
 * follow from its settings. Each test function runs once for each row of its _data partner,
 * fetching the columns by name. The drawing is checked by grabbing the widget into an image, so no
 * window has to be shown.
 */
#include "ui/widgets/Avatar.h"
#include "ui/widgets/Theme.h"

#include <QTest>

using namespace velaro;

class TestAvatar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initials_data();
    void initials();
    void sizeToolTipAndTone_data();
    void sizeToolTipAndTone();
};

void TestAvatar::initials_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two words") << QStringLiteral("Anna Rossi") << QStringLiteral("AR");
    // The second initial comes from the second word, not the last: "giulia de santis" gives GD,
    // not GS.
    QTest::newRow("three words with blanks before, between and after")
        << QStringLiteral("   giulia    de  santis  ") << QStringLiteral("GD");
    QTest::newRow("tabs and line breaks are blanks too") << QStringLiteral("\tmarco\n bianchi") << QStringLiteral("MB");
    QTest::newRow("one word") << QStringLiteral("luca") << QStringLiteral("L");
    QTest::newRow("accented letters") << QStringLiteral("élodie ørsted") << QStringLiteral("ÉØ");
    // This first letter takes two QChars in UTF-16, so cutting the name after one QChar would
    // leave half a character.
    QTest::newRow("a letter outside the basic plane stays whole")
        << QStringLiteral("𝒜lba rosa") << QStringLiteral("𝒜R");
    QTest::newRow("empty") << QString() << QStringLiteral("?");
    QTest::newRow("only blanks") << QStringLiteral("   ") << QStringLiteral("?");
}

void TestAvatar::initials() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(avatarInitials(name), expected);
}

void TestAvatar::sizeToolTipAndTone_data() {
    QTest::addColumn<bool>("large");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("toolTip");
    // The title is empty here, so the tooltip has to fall back on the name given to the
    // constructor.
    QTest::newRow("small, tooltip is the name") << false << QString() << 22 << QStringLiteral("Anna Rossi");
    QTest::newRow("large with a title") << true << QStringLiteral("Anna Rossi · Owner") << 30
                                        << QStringLiteral("Anna Rossi · Owner");
}

void TestAvatar::sizeToolTipAndTone() {
    QFETCH(bool, large);
    QFETCH(QString, title);
    QFETCH(int, side);
    QFETCH(QString, toolTip);
    Avatar avatar(QStringLiteral("Anna Rossi"), QStringLiteral("teal"));
    avatar.setLarge(large);
    avatar.setTitle(title);
    QCOMPARE(avatar.sizeHint(), QSize(side, side));
    QCOMPARE(avatar.toolTip(), toolTip);
    // The avatar sits in no layout, so it is given its hinted size by hand before being painted;
    // the sample point below is computed from that side, for example (11, 3) for a side of 22.
    avatar.resize(avatar.sizeHint());
    const QImage image = avatar.grab().toImage();
    // Inside the circle, above the initials: the tone's background.
    QCOMPARE(image.pixelColor(side / 2, 3), theme().tone(u"teal").background);
}

QTEST_MAIN(TestAvatar)
#include "tst_avatar.moc"
