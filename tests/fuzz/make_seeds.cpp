// velaro-fuzz-seeds DIR: writes the fuzzers' seed corpora, one folder per target, from our own documents: the
// starting and sample workspaces, the sample's notes and descriptions, quick entry lines, the cards' CSV export,
// transcripts of every kind the reader knows, pushes of the sample's records and request bodies for the server, and
// messages of the live channel for the client. tests/fuzz/corpus holds what it wrote.

#include "core/document/DocumentJson.h"
#include "core/sample/SampleWorkspace.h"
#include "core/sample/StartingWorkspace.h"
#include "tests/support/ZipContainer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cstdio>

using namespace velaro;

namespace {

// Files are named by their content, as libFuzzer names the inputs it adds to a corpus.
bool writeSeed(const QString& folder, const QByteArray& bytes) {
    const QString name = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    QFile file(folder + '/' + name);
    return QDir().mkpath(folder) && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The transcript fuzzer reads its first byte as the kind of file.
enum TranscriptKind : char { Docx = 0, Vtt = 1, Srt = 2, Text = 3 };

QByteArray transcript(TranscriptKind kind, const QByteArray& content) {
    return QByteArray(1, kind) + content;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velaro-fuzz-seeds DIR\n");
        return 2;
    }
    const QString dir = QFile::decodeName(argv[1]);
    const ManualClock clock(1799049600000);
    const WorkspaceDocument sample = sampleWorkspace(QStringLiteral("Giulia"), clock);
    bool ok = true;

    const QString documents = dir + QStringLiteral("/document");
    ok &= writeSeed(documents, serializeDocument(createEmptyDocument()));
    ok &= writeSeed(documents, serializeDocument(startingWorkspace(QStringLiteral("Giulia"), clock)));
    ok &= writeSeed(documents, serializeDocument(sample, JsonStyle::Indented));

    QSet<QString> texts;
    for (const Ptr<Note>& note : sample.notes) {
        texts.insert(note->content);
    }
    for (const Ptr<Card>& card : sample.cards) {
        texts.insert(card->description);
    }
    texts.remove(QString());
    for (const QString& html : std::as_const(texts)) {
        ok &= writeSeed(dir + QStringLiteral("/richtext"), html.toUtf8());
    }

    for (const char* line : {"Chiamare Marco domani !alta #lavoro", "Spesa ven !! #pers", "Report 12/11 !bassa",
                             "Rivedere la bozza lunedì prossimo #città", "!media #Personale 3/4/2027 fine"}) {
        ok &= writeSeed(dir + QStringLiteral("/quicktodo"), QByteArray(line));
    }

    const QString transcripts = dir + QStringLiteral("/transcript");
    ok &= writeSeed(transcripts, transcript(Vtt, "WEBVTT\n\nNOTE prova\n\n1\n00:00:01.000 --> 00:00:04.000\n"
                                                 "<v Giulia Rossi>Partiamo dal rilascio.</v>\n\n"
                                                 "00:00:05.000 --> 00:00:07.500\nMarco: Va bene.\n"));
    ok &= writeSeed(transcripts, transcript(Srt, "1\n00:00:01,000 --> 00:00:03,000\nGiulia: Ciao a tutti.\n\n"
                                                 "2\n00:00:03,500 --> 00:00:06,000\nMarco: Iniziamo.\n"));
    ok &= writeSeed(transcripts, transcript(Text, "Giulia: chiudiamo lo sprint venerdì.\nMarco: d'accordo.\n"));
    ok &= writeSeed(
        transcripts,
        transcript(Docx, test::makeZip({{QStringLiteral("[Content_Types].xml"), QByteArrayLiteral("<Types/>")},
                                        {QStringLiteral("word/document.xml"),
                                         R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                                         R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/)"
                                         R"(2006/main"><w:body><w:p><w:r><w:t>Giulia Rossi 0:05</w:t></w:r></w:p>)"
                                         R"(<w:p><w:r><w:t xml:space="preserve">Partiamo dal </w:t></w:r>)"
                                         R"(<w:r><w:t>rilascio.</w:t></w:r></w:p></w:body></w:document>)"}})));
    // The CSV export: a column label, then title and description of each card, split at 0x01.
    QByteArray csv = QByteArrayLiteral("Titolo; \"breve\"");
    for (const Ptr<Card>& card : sample.cards) {
        csv += '\x01' + card->title.toUtf8() + '\x01' + card->description.toUtf8();
    }
    ok &= writeSeed(dir + QStringLiteral("/csv"), csv);
    ok &= writeSeed(dir + QStringLiteral("/csv"),
                    QByteArrayLiteral("Titolo\x01Riga\r\ncon a capo, e \"virgolette\"\x01<p>Uno</p><p>Due; tre</p>"));

    // Pushes of the live channel made of the sample's records, and request bodies.
    const QString server = dir + QStringLiteral("/server");
    auto op = [](const QString& kind, const QString& id, const QJsonObject& data) {
        return QJsonObject{{QStringLiteral("kind"), kind}, {QStringLiteral("id"), id}, {QStringLiteral("data"), data}};
    };
    QJsonObject privateNote = recordToJson(*sample.notes.first());
    privateNote.insert(QStringLiteral("private"), true);
    const QJsonArray ops = {
        op(QStringLiteral("card"), sample.cards.first()->id, recordToJson(*sample.cards.first())),
        op(QStringLiteral("board"), sample.boards.first()->id, recordToJson(*sample.boards.first())),
        op(QStringLiteral("note"), sample.notes.first()->id, privateNote),
        op(QStringLiteral("todo"), sample.todos.first()->id, recordToJson(*sample.todos.first())),
        QJsonObject{{QStringLiteral("kind"), QStringLiteral("person")},
                    {QStringLiteral("id"), sample.people.first()->id},
                    {QStringLiteral("deleted"), true}}};
    for (const QJsonArray& push : {ops, QJsonArray{ops.first()}}) {
        const QJsonObject message{{QStringLiteral("type"), QStringLiteral("push")},
                                  {QStringLiteral("reqId"), QStringLiteral("r1")},
                                  {QStringLiteral("ops"), push}};
        ok &= writeSeed(server, QJsonDocument(message).toJson(QJsonDocument::Compact));
    }
    ok &= writeSeed(server, R"({"email":"giulia@example.com","password":"una password lunga","name":"Giulia"})");
    ok &= writeSeed(server, R"({"name":"Squadra","inviteCode":"ABCD-1234"})");

    // Messages of the live channel as the desktop client reads them, one per line: a catch-up page with the
    // sample's records, an acknowledgement, presence, a server error and an end of access.
    QJsonArray changes;
    for (const QJsonValue& value : ops) {
        changes.append(value);
    }
    const QList<QJsonObject> channel = {
        QJsonObject{{QStringLiteral("type"), QStringLiteral("changes")},
                    {QStringLiteral("changes"), changes},
                    {QStringLiteral("version"), 7},
                    {QStringLiteral("hasMore"), false}},
        QJsonObject{
            {QStringLiteral("type"), QStringLiteral("ack")},
            {QStringLiteral("reqId"), QStringLiteral("r1")},
            {QStringLiteral("rejected"), QJsonArray{QJsonObject{{QStringLiteral("reason"), QStringLiteral("x")}}}}},
        QJsonObject{
            {QStringLiteral("type"), QStringLiteral("presence")},
            {QStringLiteral("users"), QJsonArray{QJsonObject{{QStringLiteral("userId"), QStringLiteral("u2")},
                                                             {QStringLiteral("name"), QStringLiteral("Marco")}}}}},
        QJsonObject{{QStringLiteral("type"), QStringLiteral("error")},
                    {QStringLiteral("message"), QStringLiteral("no")}},
        QJsonObject{{QStringLiteral("type"), QStringLiteral("kicked")}}};
    QByteArray lines;
    for (const QJsonObject& message : channel) {
        const QByteArray line = QJsonDocument(message).toJson(QJsonDocument::Compact);
        ok &= writeSeed(dir + QStringLiteral("/sync"), line);
        lines += line + '\n';
    }
    ok &= writeSeed(dir + QStringLiteral("/sync"), lines);

    if (!ok) {
        std::fprintf(stderr, "velaro-fuzz-seeds: could not write the seeds into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
